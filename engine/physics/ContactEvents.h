// Contact and trigger events produced by PhysicsWorld::Step.
//
// After each step the world compares the set of touching collider pairs with the previous step's:
// a pair that is new raises Enter, one that persists raises Stay, one that is gone raises Exit. One
// event describes a pair for both sides; A is the collider with the smaller id, and vectors are seen
// from A (normal points from B toward A, relativeVelocity is A's minus B's, impulse is what B gave A;
// negate them for B's point of view).
//
// - Collision events: both colliders solid and at least one of them on a dynamic body. Touching means
//   a contact point within 1 cm of the surface (a contact offset, so resting contacts do not flicker).
// - Trigger events: at least one collider is a trigger and at least one of the two has a body
//   (dynamic or kinematic). Static-vs-static pairs never report. Overlap means actual penetration.
// - Disabling a collider, destroying it or destroying its body while it touches something produces
//   Exit events at the next step. The ids in such an Exit are stale; the user data is still given.
//
// The arrays are rebuilt every step (cleared, never freed, so no allocation after warm-up) and are
// sorted by (kind, collider A, collider B), so the order is deterministic. They stay valid until the
// next Step or the world's destruction.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandles.h"

#include <cstdint>

namespace eng {

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

struct ContactPoint {
    Vec3 point;       ///< world, midway between the two surfaces
    Vec3 normal;      ///< from B toward A
    float separation; ///< negative when penetrating
    float impulse;    ///< normal impulse applied this step (N*s)
};

/// The two sides of a pair, with what the owners need to find themselves again.
struct ContactPair {
    ColliderId colliderA, colliderB;
    BodyId bodyA, bodyB; ///< null for static colliders
    uint64_t colliderUserDataA = 0, colliderUserDataB = 0;
    uint64_t bodyUserDataA = 0, bodyUserDataB = 0;
};

struct CollisionEvent {
    ContactPhase phase = ContactPhase::Enter;
    ContactPair pair;
    Vec3 normal;           ///< average contact normal, from B toward A (zero for Exit)
    Vec3 relativeVelocity; ///< A's minus B's linear velocity at the start of the step
    Vec3 impulse;          ///< total impulse B applied to A during the step
    uint32_t firstPoint = 0; ///< into PhysicsWorld::GetContactPoints()
    uint32_t pointCount = 0; ///< 0 for Exit
};

struct TriggerEvent {
    ContactPhase phase = ContactPhase::Enter;
    ContactPair pair;
};

} // namespace eng
