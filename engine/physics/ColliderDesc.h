// Description of a collider: a shape with a pose, attached to a body or standing alone as static
// geometry.
//
// - With a body the collider joins the body's compound; its pose (position, rotation) is relative
//   to the body origin and `center` offsets the shape inside that pose (like a collider component on
//   a child object). Adding, removing, enabling or disabling a solid collider recomputes the body's
//   inertia (and its centre of mass when that is automatic); the body's mass stays as set.
// - Without a body the pose is the world pose and the collider never moves unless SetColliderPose
//   is called. Triangle meshes can only be static: they are built once into a bounding volume tree
//   and are the way to build tracks (a very large box breaks ray casts in single precision).
//   They collide from the front of each triangle (counter-clockwise winding seen from the front):
//   a contact found behind a triangle is pushed back out of its front, so something that sinks
//   into a track comes back up instead of falling through. Ray casts hit both sides.
// - A trigger reports overlaps as trigger events and never pushes anything.
//
// Failure modes: a mesh with an index out of range, a non-multiple-of-3 index count or non-finite
// vertices is rejected (CreateCollider returns a null id and logs an error). Negative sizes are
// taken as their absolute value and tiny ones raised to a millimetre.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandles.h"

#include <cstdint>
#include <span>

namespace eng {

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, TriangleMesh };

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    BodyId body; ///< null = static collider

    Vec3 position; ///< pose: relative to the body origin, or world when static
    Quat rotation;
    Vec3 center; ///< shape centre inside the pose

    Vec3 size{1, 1, 1};  ///< Box: full extents
    float radius = 0.5f; ///< Sphere, Capsule
    float height = 2.0f; ///< Capsule: total height including both caps (a sphere when <= 2 * radius)
    int direction = 1;   ///< Capsule: axis 0 = x, 1 = y, 2 = z

    /// TriangleMesh: copied at creation, so the spans only need to live for the call.
    std::span<const Vec3> vertices;
    std::span<const uint32_t> indices; ///< three per triangle

    bool isTrigger = false;
    bool enabled = true;    ///< disabled = not in the world at all
    float friction = 0.6f;  ///< combined with the other collider's by averaging
    float bounciness = 0.0f; ///< 0..1, combined by averaging
    int layer = 0;           ///< 0..31, see PhysicsWorld::SetLayerCollision
    uint64_t userData = 0;
};

} // namespace eng
