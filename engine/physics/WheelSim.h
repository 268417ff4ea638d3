// A ray-cast wheel attached to a body, in the manner of Unity's WheelCollider.
//
// Lifecycle: made by PhysicsWorld::CreateWheel, owned by the world, destroyed with DestroyWheel or
// with its body. PhysicsWorld::GetWheel hands out a pointer for the duration of a call; hold the
// WheelId, not the pointer. Every PhysicsWorld::Step runs all wheels (in creation order) before the
// bodies integrate, in two passes: first every wheel casts and applies its suspension force, then
// every wheel applies tyre forces and integrates its spin. Inputs set before a Step are used by it.
//
// Model (per step dt):
// - Suspension: the tyre, a ball of the wheel's radius, swept down the wheel's local -y from two
//   radii above the wheel's top (`center` on the body, the axle at full compression) to the bottom
//   of its travel, ignoring the own body and triggers; the contact is where the tyre first touches,
//   wherever on its round, so a tilted wheel stands on the ground rather than in it. Extension x in
//   [0, suspensionDistance] is the axle's distance below the top at that touch; a touch above the
//   top (the ground inside the wheel) bottoms it out. Contacts whose normal is more than about 75
//   degrees off the suspension, or that do not face against gravity, do not carry the wheel. The spring pushes toward the rest extension
//   targetPosition * suspensionDistance (1 = rest fully extended, 0 = fully compressed), so a load m*g
//   compresses it m*g/spring past that point. Damper on the closing speed, never strong enough to
//   reverse it within one step; a bump stop cancels the closing speed when bottomed out and
//   pushes the wheel back out, at most 1 m/s. The force
//   never pulls, acts along the contact normal at the force application point (forceAppPointDistance
//   above the wheel base at rest).
// - Tyre: the ground contact is treated as a velocity constraint solved once per step. Along the
//   wheel's forward direction projected on the ground, the friction impulse that makes the tyre roll
//   without slip is applied, limited to the grip of the forward curve times the suspension load; the
//   same sideways with the sideways curve (a friction ellipse shares the grip). Brake torque first
//   tries to hold the wheel still; if it cannot, it slows the spin by brakeTorque without reversing
//   it. Spin inertia is 0.5 * mass * radius^2; wheelDampingRate slows the spin (N*m*s).
// - Slip (reported and used for the grip limit of the next step): forward = (spin speed - ground
//   speed) / max(|ground speed|, |spin speed|, 1 m/s); sideways = atan2(lateral speed,
//   max(|forward ground speed|, 1 m/s)).
// The ground is treated as immovable while solving (its velocity at the contact is used, its mass is
// not), but a dynamic ground body receives the opposite of the suspension force and of the tyre
// impulse at the contact point, so a wheel can tip a plank on a hinge or push a log. Static and
// kinematic ground takes no force.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/WheelFrictionCurve.h"

#include <cstdint>

namespace eng {

class PhysicsWorld;

struct WheelSuspensionSpring {
    float spring = 35000.0f;     ///< N/m
    float damper = 4500.0f;      ///< N*s/m
    float targetPosition = 0.5f; ///< rest extension as a fraction of suspensionDistance
};

struct WheelDesc {
    float mass = 20.0f;  ///< kg
    float radius = 0.5f; ///< m
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;   ///< m of travel
    float forceAppPointDistance = 0.0f; ///< m above the wheel base at rest
    Vec3 center;    ///< wheel top (fully compressed position) in the body's local frame
    Quat rotation;  ///< wheel frame in the body's frame: -y suspension, +z forward, +x axle
    WheelSuspensionSpring suspensionSpring;
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::DefaultSideways();
    uint32_t layerMask = 0xFFFFFFFFu; ///< layers the suspension ray can hit
};

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;  ///< tyre forward on the ground
    Vec3 sidewaysDir; ///< tyre right on the ground
    float force = 0.0f;        ///< suspension force, N
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    ColliderId collider;
    BodyId body;
};

class WheelSim {
public:
    WheelSim(const WheelSim &) = delete;
    WheelSim &operator=(const WheelSim &) = delete;

    const WheelDesc &GetDesc() const { return mDesc; }
    /// Parameters may change at any time; the spin and suspension state carry over.
    void SetDesc(const WheelDesc &inDesc);
    BodyId GetBody() const { return mBody; }

    void SetMotorTorque(float inNm) { mMotorTorque = inNm; }
    float GetMotorTorque() const { return mMotorTorque; }
    /// Negative values count as zero.
    void SetBrakeTorque(float inNm) { mBrakeTorque = inNm; }
    float GetBrakeTorque() const { return mBrakeTorque; }
    /// Degrees about the wheel's up axis.
    void SetSteerAngle(float inDegrees) { mSteerAngle = inDegrees; }
    float GetSteerAngle() const { return mSteerAngle; }

    bool IsGrounded() const { return mGrounded; }
    /// False (and outHit untouched) when the wheel is in the air.
    bool GetGroundHit(WheelHit &outHit) const;
    /// Wheel centre at the current suspension extension, placed on the body's current pose, and the
    /// wheel's rotation including steering and spin (about its local x).
    void GetWorldPose(Vec3 &outPos, Quat &outRot) const;

    float GetRpm() const;
    float GetAngularVelocity() const { return mAngularVelocity; } ///< rad/s, positive rolls forward
    float GetSpinAngle() const { return mSpinAngle; }             ///< radians in [0, 2pi)
    float GetSuspensionExtension() const { return mExtension; }   ///< m, 0 = fully compressed

private:
    friend class PhysicsWorld;
    WheelSim(PhysicsWorld &inWorld, BodyId inBody, const WheelDesc &inDesc);

    void UpdateSuspension(float inDt);
    void UpdateTyre(float inDt);
    void SpinFree(float inDt);
    void PushGround(const Vec3 &inForce);
    float Inertia() const;
    Quat SteeredRotation() const;

    PhysicsWorld *mWorld;
    BodyId mBody;
    WheelDesc mDesc;
    float mMotorTorque = 0.0f;
    float mBrakeTorque = 0.0f;
    float mSteerAngle = 0.0f;

    bool mGrounded = false;
    WheelHit mHit;
    Vec3 mAppPoint;
    Vec3 mGroundVelocity;
    float mExtension;
    float mAngularVelocity = 0.0f;
    float mSpinAngle = 0.0f;
};

} // namespace eng
