// Handles for everything the physics world owns: bodies, colliders, joints and wheels.
//
// Each is a Handle (engine/core/Handle.h): a slot of the world's pool plus the generation the slot
// had when the object was made. Destroying an object moves its slot's generation on, so an old handle
// no longer matches and every world call given it is a documented no-op (getters return defaults);
// PhysicsWorld::IsValid tells a live handle. A default handle is null. Handles are only meaningful
// for the world that issued them.
#pragma once

#include "engine/core/Handle.h"

namespace eng {

using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using JointId = Handle<struct JointTag>;
using WheelId = Handle<struct WheelTag>;

} // namespace eng
