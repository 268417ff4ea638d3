// The physics world: rigid bodies, colliders, contacts and triggers, ray casts, joints and ray-cast
// wheels, behind plain handles and descriptors. Game-object components wrap this layer; it knows
// nothing of them (user data fields carry an owner tag through).
//
// Stepping: Step(dt) advances exactly one fixed step of dt, no sub-stepping and no interpolation. In
// order it runs the wheels (WheelSim.h), applies pending angular accelerations, simulates (drag,
// forces and gravity, contacts and joints, integration), then rebuilds the contact and trigger event
// arrays (ContactEvents.h). The step is deterministic: two worlds given the same calls in the same
// order reach bit-identical states, whatever their history in memory.
//
// Handles: every call taking a stale or null handle is a no-op; getters then return defaults (zero
// vectors, identity rotation, false). Nothing is logged for that, because a stale handle is a normal
// consequence of destruction elsewhere. Non-finite inputs (NaN, infinity) are programmer errors and
// trip ENG_ASSERT.
//
// Bodies never sleep. Changing a body's collider set, motion kind or collision detection, or the
// layer matrix, re-registers the affected objects with the broadphase: cheap, but persistent contact
// data of those objects starts afresh (Enter/Stay bookkeeping is unaffected).
//
// Threading: none. All calls come from the thread that steps the world; event arrays and wheel
// pointers are valid until the next Step or destruction of the referenced object.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyDynamics.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/RayCast.h"
#include "engine/physics/WheelSim.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace eng {

struct PhysicsWorldDesc {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 10; ///< contact and joint solver passes per step
};

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;

    explicit PhysicsWorld(const PhysicsWorldDesc &inDesc = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld &) = delete;
    PhysicsWorld &operator=(const PhysicsWorld &) = delete;

    // --- World -------------------------------------------------------------------------------------
    void SetGravity(const Vec3 &inGravity);
    Vec3 GetGravity() const;
    /// One fixed step. dt <= 0 does nothing (the events of the previous step stay).
    void Step(float inDt);
    uint64_t GetStepCount() const;
    /// Whether colliders on layers a and b touch (and trigger); every pair collides by default.
    void SetLayerCollision(int inLayerA, int inLayerB, bool inCollide);
    bool GetLayerCollision(int inLayerA, int inLayerB) const;

    // --- Bodies ------------------------------------------------------------------------------------
    BodyId CreateBody(const BodyDesc &inDesc);
    /// Destroys the body with its colliders, joints and wheels (their ids go stale).
    void DestroyBody(BodyId inBody);
    bool IsValid(BodyId inBody) const;
    size_t GetBodyCount() const;

    BodyMotion GetMotion(BodyId inBody) const;
    void SetMotion(BodyId inBody, BodyMotion inMotion);
    float GetMass(BodyId inBody) const;
    void SetMass(BodyId inBody, float inMass);

    /// Body origin (not centre of mass). Setting it teleports: velocities are kept.
    Vec3 GetPosition(BodyId inBody) const;
    void SetPosition(BodyId inBody, const Vec3 &inPosition);
    Quat GetRotation(BodyId inBody) const;
    void SetRotation(BodyId inBody, const Quat &inRotation);
    /// Kinematic bodies: reach this pose during the next step, pushing what is in the way (their
    /// velocity for that step is derived from the motion). Dynamic bodies: same as a teleport.
    void MovePosition(BodyId inBody, const Vec3 &inPosition);
    void MoveRotation(BodyId inBody, const Quat &inRotation);

    /// Centre-of-mass velocity, m/s. Setting drops components along frozen axes; ignored for
    /// kinematic bodies.
    Vec3 GetVelocity(BodyId inBody) const;
    void SetVelocity(BodyId inBody, const Vec3 &inVelocity);
    /// rad/s about world axes. Setting drops components about frozen own axes.
    Vec3 GetAngularVelocity(BodyId inBody) const;
    void SetAngularVelocity(BodyId inBody, const Vec3 &inAngularVelocity);
    Vec3 GetPointVelocity(BodyId inBody, const Vec3 &inWorldPoint) const;

    float GetLinearDrag(BodyId inBody) const;
    void SetLinearDrag(BodyId inBody, float inDrag);
    float GetAngularDrag(BodyId inBody) const;
    void SetAngularDrag(BodyId inBody, float inDrag);
    bool GetUseGravity(BodyId inBody) const;
    void SetUseGravity(BodyId inBody, bool inUseGravity);
    float GetMaxAngularVelocity(BodyId inBody) const;
    void SetMaxAngularVelocity(BodyId inBody, float inRadPerSecond);

    /// Local centre of mass. Setting an unchanged value costs a comparison; a new value keeps the
    /// body's pose and motion and recomputes the inertia about the new point.
    Vec3 GetCenterOfMass(BodyId inBody) const;
    void SetCenterOfMass(BodyId inBody, const Vec3 &inLocalPoint);
    /// Back to the automatic centre of mass (volume-weighted centre of the solid colliders).
    void ResetCenterOfMass(BodyId inBody);
    Vec3 GetWorldCenterOfMass(BodyId inBody) const;
    /// Principal moments about the centre of mass along the body's own axes (locks not applied).
    Vec3 GetInertiaTensor(BodyId inBody) const;

    uint32_t GetConstraints(BodyId inBody) const;
    void SetConstraints(BodyId inBody, uint32_t inMask);
    bool GetDetectCollisions(BodyId inBody) const;
    void SetDetectCollisions(BodyId inBody, bool inDetect);
    uint64_t GetBodyUserData(BodyId inBody) const;
    void SetBodyUserData(BodyId inBody, uint64_t inUserData);

    /// Forces on dynamic bodies (ignored for kinematic ones); see ForceMode.h for the modes.
    void AddForce(BodyId inBody, const Vec3 &inForce, ForceMode inMode = ForceMode::Force);
    void AddForceAtPosition(BodyId inBody, const Vec3 &inForce, const Vec3 &inWorldPoint,
                            ForceMode inMode = ForceMode::Force);
    void AddTorque(BodyId inBody, const Vec3 &inTorque, ForceMode inMode = ForceMode::Force);
    /// Explosion with Unity's semantics: the point of the body's solid colliders closest to the
    /// centre receives force * (1 - distance / radius) (full force when radius is 0; nothing when the
    /// point is farther than a positive radius), directed from the centre lowered by upwardsModifier
    /// toward that point. A centre inside the body with upwardsModifier 0 has no direction and does
    /// nothing. A body without solid colliders uses its centre of mass.
    void AddExplosionForce(BodyId inBody, float inForce, const Vec3 &inCentre, float inRadius,
                           float inUpwardsModifier = 0.0f, ForceMode inMode = ForceMode::Force);
    /// Snapshot for custom force models (see BodyDynamics.h).
    BodyDynamics GetDynamics(BodyId inBody) const;

    // --- Colliders ---------------------------------------------------------------------------------
    /// Null id when the description is unusable (logged): a stale body, a mesh on a body, a bad mesh.
    ColliderId CreateCollider(const ColliderDesc &inDesc);
    void DestroyCollider(ColliderId inCollider);
    bool IsValid(ColliderId inCollider) const;
    BodyId GetColliderBody(ColliderId inCollider) const;
    ColliderShape GetColliderShape(ColliderId inCollider) const;

    bool IsColliderEnabled(ColliderId inCollider) const;
    void SetColliderEnabled(ColliderId inCollider, bool inEnabled);
    bool IsColliderTrigger(ColliderId inCollider) const;
    void SetColliderTrigger(ColliderId inCollider, bool inTrigger);
    float GetColliderFriction(ColliderId inCollider) const;
    void SetColliderFriction(ColliderId inCollider, float inFriction);
    float GetColliderBounciness(ColliderId inCollider) const;
    void SetColliderBounciness(ColliderId inCollider, float inBounciness);
    int GetColliderLayer(ColliderId inCollider) const;
    void SetColliderLayer(ColliderId inCollider, int inLayer);
    uint64_t GetColliderUserData(ColliderId inCollider) const;
    void SetColliderUserData(ColliderId inCollider, uint64_t inUserData);
    /// Pose relative to the body (world for static colliders).
    void SetColliderPose(ColliderId inCollider, const Vec3 &inPosition, const Quat &inRotation);
    /// World pose of the collider's shape centre.
    void GetColliderWorldPose(ColliderId inCollider, Vec3 &outPosition, Quat &outRotation) const;

    // --- Events of the last step -------------------------------------------------------------------
    std::span<const CollisionEvent> GetCollisionEvents() const;
    std::span<const TriggerEvent> GetTriggerEvents() const;
    std::span<const ContactPoint> GetContactPoints(const CollisionEvent &inEvent) const;
    /// Joints that broke during the last step.
    std::span<const JointId> GetBrokenJoints() const;

    // --- Queries -----------------------------------------------------------------------------------
    /// Closest hit within maxDistance along a direction (need not be normalised; zero = no hit).
    /// Distances are capped at 100 km.
    bool RayCast(const Vec3 &inOrigin, const Vec3 &inDirection, float inMaxDistance, const RayFilter &inFilter,
                 RayHit &outHit) const;
    /// Closest hit of a sphere of `inRadius` swept from `inOrigin` along a direction, with the ray's
    /// filter. outHit.distance is how far the centre travelled to the first touch; point and normal
    /// are those of the contact (the normal facing the sphere). A collider the sphere already touches
    /// or overlaps at its start is not hit (sweep from where it is clear).
    bool SphereCast(const Vec3 &inOrigin, float inRadius, const Vec3 &inDirection, float inMaxDistance,
                    const RayFilter &inFilter, RayHit &outHit) const;

    // --- Joints ------------------------------------------------------------------------------------
    /// Null id when a body is stale, kinematic on both sides, or the two bodies are the same (logged).
    JointId CreateJoint(const JointDesc &inDesc);
    void DestroyJoint(JointId inJoint);
    bool IsValid(JointId inJoint) const;
    bool IsJointBroken(JointId inJoint) const;

    // --- Wheels ------------------------------------------------------------------------------------
    WheelId CreateWheel(BodyId inBody, const WheelDesc &inDesc);
    void DestroyWheel(WheelId inWheel);
    bool IsValid(WheelId inWheel) const;
    /// Null for a stale id. Valid until the wheel or its body is destroyed; do not keep it longer
    /// than the call that asked.
    WheelSim *GetWheel(WheelId inWheel);
    const WheelSim *GetWheel(WheelId inWheel) const;

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace eng
