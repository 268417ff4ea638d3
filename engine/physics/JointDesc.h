// Description of a joint between two bodies (or a body and the world), for ragdolls and props.
//
// The joint's rest pose is the bodies' relative pose at creation: limits are measured from there.
// Anchors and axes are given in body A's local frame (relative to its origin); the matching anchor
// on the connected body is computed from the creation pose unless given explicitly.
//
//   Fixed      glues the two bodies.
//   Hinge      one rotation about `axis`, optional limits [minAngle, maxAngle] in degrees; the angle
//              is body A's rotation relative to the connected body, right-handed about `axis`.
//   ConeTwist  a ball joint: twist about `axis` within [lowTwistLimit, highTwistLimit], swing about
//              `swingAxis` within +-swing1Limit and about axis x swingAxis within +-swing2Limit
//              (degrees). Swing limits below 3 degrees lock that swing.
//
// A joint with a finite breakForce breaks when the constraint impulse of a step exceeds
// breakForce * dt: it stops acting and is listed in PhysicsWorld::GetBrokenJoints for that step.
// Destroying either body destroys the joint.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandles.h"

#include <cstdint>
#include <limits>

namespace eng {

enum class JointType : uint8_t { Fixed, Hinge, ConeTwist };

struct JointDesc {
    JointType type = JointType::ConeTwist;
    BodyId body;          ///< body A, required
    BodyId connectedBody; ///< null = anchored to the world

    Vec3 anchor;           ///< in A's local frame
    Vec3 axis{1, 0, 0};    ///< in A's local frame: hinge axis, twist axis
    Vec3 swingAxis{0, 1, 0}; ///< in A's local frame (ConeTwist)
    bool autoConfigureConnectedAnchor = true;
    Vec3 connectedAnchor; ///< in the connected body's local frame (world when none), if not automatic

    bool useLimits = false; ///< Hinge
    float minAngle = 0.0f;  ///< Hinge, degrees
    float maxAngle = 0.0f;  ///< Hinge, degrees

    float lowTwistLimit = -20.0f; ///< ConeTwist, degrees
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    float breakForce = std::numeric_limits<float>::infinity(); ///< N
    bool enableCollision = false; ///< whether the two joined bodies still collide with each other
    /// Solver passes for this joint (0: the world's). A chain of light bodies carrying a heavy one (a
    /// bridge of planks under a bike) stretches at the world's few passes; more for its joints keep
    /// it together without changing how anything else is solved.
    int solverIterations = 0;
};

} // namespace eng
