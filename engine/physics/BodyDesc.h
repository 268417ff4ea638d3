// Description of a rigid body: everything PhysicsWorld::CreateBody needs, with working defaults.
//
// A body is a moving frame with mass; its shape comes from the colliders attached to it afterwards
// (several colliders form one compound). Static geometry needs no body at all: create the collider
// with a null body. The fields map one to one onto the game's rigid body component.
//
// Units: metres, kilograms, seconds; angular velocities in radians per second (world axes);
// rotations as quaternions. Drag uses the Unity meaning: every step v *= clamp(1 - drag * dt, 0, 1).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace eng {

enum class BodyMotion : uint8_t {
    Dynamic,   ///< moved by forces, gravity and contacts
    Kinematic, ///< moved only by MovePosition/MoveRotation (or teleports); pushes dynamic bodies
};

/// Bits of BodyDesc::constraints. Position locks are about WORLD axes; rotation locks are about the
/// body's OWN axes, so a body turned to face +x with rotation y and z frozen may still pitch about its
/// own x axis (which points along world -z), i.e. rotate in the x-y plane.
namespace BodyConstraints {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t FreezePositionX = 2;
inline constexpr uint32_t FreezePositionY = 4;
inline constexpr uint32_t FreezePositionZ = 8;
inline constexpr uint32_t FreezePosition = 14;
inline constexpr uint32_t FreezeRotationX = 16;
inline constexpr uint32_t FreezeRotationY = 32;
inline constexpr uint32_t FreezeRotationZ = 64;
inline constexpr uint32_t FreezeRotation = 112;
inline constexpr uint32_t FreezeAll = 126;
/// What the bike rides with: stay in the z = 0 plane, pitch only.
inline constexpr uint32_t RideInPlane = FreezePositionZ | FreezeRotationY | FreezeRotationZ; // 104
} // namespace BodyConstraints

struct BodyDesc {
    BodyMotion motion = BodyMotion::Dynamic;
    float mass = 1.0f; ///< kg; clamped to at least 1e-7 for dynamic bodies
    Vec3 position;     ///< world position of the body's origin (not of its centre of mass)
    Quat rotation;
    Vec3 velocity;        ///< initial linear velocity of the centre of mass, m/s
    Vec3 angularVelocity; ///< initial angular velocity, rad/s, world axes
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// When true the centre of mass is the volume-weighted centre of the solid colliders and follows
    /// collider changes; SetCenterOfMass switches it off, ResetCenterOfMass back on.
    bool autoCenterOfMass = true;
    Vec3 centerOfMass; ///< local offset from the body origin, used when autoCenterOfMass is false
    uint32_t constraints = BodyConstraints::None;
    /// Off: the body's colliders touch nothing (no contacts, no triggers, no ray hits) but the body
    /// still moves under gravity, forces and joints.
    bool detectCollisions = true;
    /// Swept collision against fast motion (tunnelling through thin track geometry). Costs a convex
    /// sweep per step when the body moves more than a fraction of its size.
    bool continuousCollision = false;
    /// Angular speed limit in rad/s, applied every step; keeps violent crashes from spinning up
    /// without bound.
    float maxAngularVelocity = 50.0f;
    uint64_t userData = 0; ///< owner tag handed back in events and ray hits
};

} // namespace eng
