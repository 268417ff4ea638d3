// Rigidbody: puts a GameObject under physics control.
//
// The body is created when the component is enabled (its object active) at the object's pose, and
// removed when the object is deactivated or destroyed. Colliders on the object and on children without
// a Rigidbody of their own join it. After each physics step the body's pose is written to the
// Transform (parents before children); a Transform moved by game code between steps teleports the body
// (and the bodies under it). A body created under a moving body starts with that body's velocity at its
// position, so a ragdoll shown mid-ride flies on instead of stopping dead.
//
// Constraints use the engine's mask values: freeze position x 2, y 4, z 8 (world axes), freeze rotation
// x 16, y 32, z 64 (the body's own axes); 104 keeps a bike in the x-y plane, 126 freezes everything.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsHandles.h"

#include <cstdint>

namespace eng {

class Rigidbody : public Component {
    ENG_COMPONENT(Rigidbody, Component)
public:
    static void Reflect(TypeBuilder<Rigidbody> &t);

    // Scene data: the body is created from these. A later write (`mass = 3`) reaches the body before
    // its next force, velocity or pose call and before the next physics step; the Set functions
    // below apply at once.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;
    bool detectCollisions = true;
    bool continuous = false;  ///< swept collision against tunnelling (fast bikes)

    // Properties (read the live body; writes apply at once).
    Vec3 velocity() const;
    void SetVelocity(const Vec3 &inVelocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3 &inAngularVelocity);
    Vec3 position() const;
    void SetPosition(const Vec3 &inPosition);
    Quat rotation() const;
    void SetRotation(const Quat &inRotation);
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3 &inLocal);
    void SetDrag(float inDrag);
    void SetAngularDrag(float inDrag);
    void SetMass(float inMass);
    void SetConstraints(int inMask);
    void SetDetectCollisions(bool inDetect);
    void SetKinematic(bool inKinematic);
    void SetUseGravity(bool inUseGravity);

    void AddForce(const Vec3 &inForce, ForceMode inMode = ForceMode::Force);
    void AddForceAtPosition(const Vec3 &inForce, const Vec3 &inWorldPoint, ForceMode inMode = ForceMode::Force);
    void AddTorque(const Vec3 &inTorque, ForceMode inMode = ForceMode::Force);
    void AddExplosionForce(float inForce, const Vec3 &inCentre, float inRadius, float inUpwardsModifier = 0.0f,
                           ForceMode inMode = ForceMode::Force);

    BodyId bodyId() const { return mBody; }
    /// Pose for drawing between two physics steps (`inAlpha` 0 = previous step, 1 = the last one).
    void InterpolatedPose(float inAlpha, Vec3 &outPos, Quat &outRot) const;
    /// The pose written by the last physics step.
    void LastStepPose(Vec3 &outPos, Quat &outRot) const {
        outPos = mCurrPos;
        outRot = mCurrRot;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void CreateBody();
    void DestroyBody();
    /// Hands the body every field written since it last heard of them.
    void ApplyFieldWrites();
    /// The field values the body has, to tell a written field from an unchanged one.
    struct AppliedFields {
        float mass = 0, drag = 0, angularDrag = 0;
        int constraints = 0;
        bool useGravity = false, isKinematic = false, detectCollisions = false;
    };
    void RememberApplied();
    BodyId mBody;
    AppliedFields mApplied;
    uint64_t mSyncedVersion = ~0ull;
    int mDepth = 0;
    Vec3 mPrevPos, mCurrPos;
    Quat mPrevRot, mCurrRot;
};

} // namespace eng
