// WheelCollider: a ray-cast wheel on the Rigidbody above it (suspension, tyre grip, motor and brake
// torque in newton-metres). The wheel's top is the object's position plus `center`; the suspension
// runs down the body's -y. It is simulated inside each physics step (engine/physics/WheelSim.h);
// GetWorldPose gives the visual wheel's pose with its spin. The tyre meets only the layers its body's
// layer collides with (set the layer rules before the wheel is made). Fields written after the wheel
// exists (an upgrade's grip, a softer spring) reach it before the next physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/WheelSim.h"

namespace eng {

class Collider;
class Rigidbody;

struct JointSpring {
    static void Reflect(RecordBuilder<JointSpring> &r);
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

struct WheelFrictionCurveData {
    static void Reflect(RecordBuilder<WheelFrictionCurveData> &r);
    float extremumSlip = 0.4f, extremumValue = 1.0f, asymptoteSlip = 0.8f, asymptoteValue = 0.5f, stiffness = 1.0f;
};

class WheelCollider : public Component {
    ENG_COMPONENT(WheelCollider, Component)
public:
    static void Reflect(TypeBuilder<WheelCollider> &t);
    WheelCollider();

    float mass = 20.0f;
    float radius = 0.5f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;
    Vec3 center;
    JointSpring suspensionSpring;
    WheelFrictionCurveData forwardFriction;
    WheelFrictionCurveData sidewaysFriction;

    float motorTorque() const;
    void SetMotorTorque(float inNm);
    float brakeTorque() const;
    void SetBrakeTorque(float inNm);
    bool isGrounded() const;
    bool GetGroundHit(WheelHit &outHit) const;
    /// The collider the tyre stands on, or null in the air.
    Collider *groundCollider() const;
    /// World pose of the wheel (centre at the current suspension, rotation with spin). Before the
    /// wheel exists it is the object's pose.
    void GetWorldPose(Vec3 &outPos, Quat &outRot) const;
    float rpm() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    /// Makes the wheel once its body exists; afterwards hands it the fields written since.
    bool TryCreate();
    WheelDesc BuildDesc(const Rigidbody &inBody) const;
    /// The reflected fields, all floats, as the wheel last heard of them (compared bit for bit).
    struct Fields {
        float mass, radius, wheelDampingRate, suspensionDistance, forceAppPointDistance;
        Vec3 center;
        JointSpring suspensionSpring;
        WheelFrictionCurveData forwardFriction, sidewaysFriction;
    };
    Fields CurrentFields() const;
    WheelSim *Sim() const;
    WheelId mWheel;
    Fields mApplied{};
    float mMotor = 0.0f, mBrake = 0.0f;
};

} // namespace eng
