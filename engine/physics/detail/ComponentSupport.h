// Shared by the physics components (internal to engine/physics): the world of the running
// PhysicsSystem, and the body a collider, wheel or joint belongs to.
#pragma once

namespace eng {
class Component;
class PhysicsWorld;
class Rigidbody;
} // namespace eng

namespace eng::physics_detail {

/// The running PhysicsSystem's world, or null when there is none (components then do nothing).
PhysicsWorld *ActiveWorld();
/// The nearest Rigidbody at or above a component's object, if its body exists.
Rigidbody *NearestBody(const Component *inFrom);

} // namespace eng::physics_detail
