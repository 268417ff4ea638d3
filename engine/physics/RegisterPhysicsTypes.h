// RegisterPhysicsTypes: adds the physics components (Rigidbody, the colliders, WheelCollider, the
// joints, CollisionLayers) and the core types to the TypeRegistry. Call it at start-up; safe to call
// more than once.
#pragma once

namespace eng {
void RegisterPhysicsTypes();
} // namespace eng
