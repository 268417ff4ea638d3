// PhysicsSystem: the physics world of a run and the bridge between it and the game objects.
//
// Each physics step: transforms moved by game code are pushed to their bodies and colliders, joints
// and wheels waiting for their bodies are made, the world steps, body poses are written back to the
// transforms (parents first), then contact and trigger events go to the behaviours of both sides:
// collisions to the objects of the two bodies (or colliders), triggers to the objects of both
// colliders and their bodies. Like the engine this imitates, disabled behaviours on active objects
// hear them too. Events are delivered from arrays that are reused, so a steady step allocates nothing.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/GroundProbe.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace eng {

class Component;
class Rigidbody;
class Collider;
class WheelCollider;
class Joint;

class PhysicsSystem : public EngineSystem, public GroundProbe {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    static PhysicsSystem *Current();

    PhysicsWorld &world() { return mWorld; }
    void FixedStep(float inDelta) override;

    /// Closest non-trigger hit along a ray, as game code asks for it.
    bool Raycast(const Vec3 &inOrigin, const Vec3 &inDirection, float inMaxDistance, RayHit &outHit,
                 uint32_t inLayerMask = 0xFFFFFFFFu) const;
    /// The ground below a point: the closest non-trigger hit of a ray straight down, every layer.
    bool FindGround(const Vec3 &inFrom, float inReach, GroundHit &outHit) const override;
    static Collider *ColliderOf(uint64_t inUserData);
    static Rigidbody *BodyOf(uint64_t inUserData);

    // Registration by the components.
    void Add(Rigidbody *inBody);
    void Remove(Rigidbody *inBody);
    void Add(Collider *inCollider);
    void Remove(Collider *inCollider);
    void Add(WheelCollider *inWheel);
    void Remove(WheelCollider *inWheel);
    void Add(Joint *inJoint);
    void Remove(Joint *inJoint);

private:
    void PushMovedTransforms();
    void WriteBack();
    void Dispatch();

    PhysicsWorld mWorld;
    std::vector<Rigidbody *> mBodies;
    std::vector<Collider *> mStaticColliders;
    std::vector<WheelCollider *> mPendingWheels;
    std::vector<Joint *> mPendingJoints;
    std::vector<Ref<Component>> mScratch;
};

uint64_t PackUserData(const Object *inObject);

} // namespace eng
