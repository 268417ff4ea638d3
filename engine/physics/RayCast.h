// Ray cast filter and result for PhysicsWorld::RayCast (closest hit along a ray).
//
// Rays never hit colliders of bodies whose detectCollisions is off, nor disabled colliders. A ray
// that starts inside a convex collider does not hit that collider. Triangle meshes are hit from both
// sides; the returned normal faces the ray's origin.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandles.h"

#include <cstdint>

namespace eng {

struct RayFilter {
    bool ignoreTriggers = true;
    uint32_t layerMask = 0xFFFFFFFFu; ///< bit n set = layer n can be hit
    BodyId ignoreBody;                ///< e.g. a wheel's own bike
};

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
    ColliderId collider;
    BodyId body; ///< null for static colliders
    uint64_t colliderUserData = 0;
};

} // namespace eng
