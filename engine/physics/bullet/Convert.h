// Conversions between the engine's maths types and Bullet's. Both use the same quaternion
// convention (x, y, z, w; Hamilton product), so these are plain copies.
#pragma once

#include "engine/core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace eng::physics_detail {

inline btVector3 ToBt(const Vec3 &inV) { return {inV.x, inV.y, inV.z}; }
inline Vec3 FromBt(const btVector3 &inV) { return {inV.x(), inV.y(), inV.z()}; }
inline btQuaternion ToBt(const Quat &inQ) { return {inQ.x, inQ.y, inQ.z, inQ.w}; }
inline Quat FromBt(const btQuaternion &inQ) { return {inQ.x(), inQ.y(), inQ.z(), inQ.w()}; }
inline btTransform MakeTransform(const Vec3 &inPos, const Quat &inRot) { return btTransform(ToBt(inRot), ToBt(inPos)); }

} // namespace eng::physics_detail
