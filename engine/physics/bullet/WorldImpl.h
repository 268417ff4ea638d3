// Bullet backend of PhysicsWorld: the records behind the handles and the Bullet world they live in.
//
// Mapping:
// - A body is one btRigidBody whose shape is a btCompoundShape of its enabled solid colliders, in
//   collider creation order. Bullet's body frame is the centre-of-mass frame; the body origin is
//   derived from it and the local centre of mass. Its inertia is diagonal in the body's own axes, so
//   rotation locks about own axes are zeroed inverse-inertia components.
// - A static collider, and a trigger collider on a body, is its own btCollisionObject. Triggers on a
//   body follow it (re-posed before and after every simulation step and on every teleport).
// - Every Bullet object carries (user index = slot, user index 2 = kind) so broadphase filtering,
//   contacts and ray hits find their records without pointers.
// - Drag, the angular speed limit, per-collider friction and bounciness, per-collider layer
//   filtering inside compounds and one-sided triangle meshes are applied by the DynamicsWorld hooks.
//   Triangle meshes collide from the side their triangles face (counter-clockwise winding seen from
//   the front); ray casts still hit both sides.
#pragma once

#include "engine/core/SlotPool.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ShapeMath.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace eng::physics_detail {

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };
/// Solid pairs count as touching within this distance, so resting contacts do not flicker.
inline constexpr float kContactOffset = 0.01f;

struct MeshStorage {
    std::vector<float> vertices; // xyz
    std::vector<int> indices;
    std::vector<btVector4> planes; // per triangle: unit front normal (xyz), offset (w) in mesh space
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderRec {
    ShapeGeometry geometry;
    Vec3 position, center;
    Quat rotation;
    uint32_t body = kNoSlot;
    bool isTrigger = false;
    bool enabled = true;
    float friction = 0.6f, bounciness = 0.0f;
    int layer = 0;
    uint64_t userData = 0;
    uint64_t serial = 0;
    std::unique_ptr<MeshStorage> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; ///< static collider or a body's trigger
    bool objectInWorld = false;
    int childIndex = -1; ///< position in the body's compound while it is a solid part of it

    bool IsSolidPart() const { return body != kNoSlot && enabled && !isTrigger; }
    /// Shape centre relative to the pose's parent (body origin, or world when static).
    btTransform LocalShapeTransform() const;
};

struct BodyRec {
    BodyMotion motion = BodyMotion::Dynamic;
    float mass = 1.0f;
    float linearDrag = 0.0f, angularDrag = 0.05f;
    bool useGravity = true;
    uint32_t constraints = 0;
    bool detectCollisions = true;
    bool continuous = false;
    float maxAngularVelocity = 50.0f;
    uint64_t userData = 0;
    bool autoCom = true;
    Vec3 com;     ///< local centre of mass
    Vec3 inertia; ///< principal moments along own axes, about com
    uint32_t solidLayerBits = 0;
    Vec3 pendingAngularAcceleration;
    Vec3 preStepVelocity;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigidBody;
    std::vector<uint32_t> colliders; ///< attached collider slots, creation order
    std::vector<uint32_t> children;  ///< compound child index -> collider slot
    std::vector<uint32_t> wheels;    ///< wheel slots on this body
    std::vector<uint32_t> joints;    ///< joint slots touching this body
};

struct JointRec {
    std::unique_ptr<btTypedConstraint> constraint;
    uint32_t bodyA = kNoSlot, bodyB = kNoSlot;
    float breakForce = 0.0f;
    bool breakable = false;
    bool broken = false;
};

/// Sort key of a touching pair: kind (0 collision, 1 trigger), then the two collider ids.
struct PairKey {
    uint8_t kind = 0;
    ColliderId a, b;
    bool operator==(const PairKey &) const = default;
    bool operator<(const PairKey &o) const {
        if (kind != o.kind) return kind < o.kind;
        if (!(a == o.a)) return a < o.a;
        return b < o.b;
    }
};

struct RawContact {
    PairKey key;
    uint32_t sequence;
    uint32_t slotA, slotB;
    ContactPoint point;
};

struct PairRecord {
    PairKey key;
    ContactPair pair;
    uint32_t firstRaw = 0, rawCount = 0;
};

class DynamicsWorld;

} // namespace eng::physics_detail

namespace eng {

struct PhysicsWorld::Impl {
    using MeshStorage = physics_detail::MeshStorage;
    using ColliderRec = physics_detail::ColliderRec;
    using BodyRec = physics_detail::BodyRec;
    using JointRec = physics_detail::JointRec;

    explicit Impl(const PhysicsWorldDesc &inDesc);
    ~Impl();

    // Records
    BodyRec *Body(BodyId inId) { return mBodies.Get(inId); }
    const BodyRec *Body(BodyId inId) const { return mBodies.Get(inId); }
    ColliderRec *Collider(ColliderId inId) { return mColliders.Get(inId); }
    const ColliderRec *Collider(ColliderId inId) const { return mColliders.Get(inId); }
    BodyId BodyHandle(uint32_t inSlot) const {
        return inSlot == physics_detail::kNoSlot ? BodyId{} : mBodies.HandleOf(inSlot);
    }
    ColliderId ColliderHandle(uint32_t inSlot) const { return mColliders.HandleOf(inSlot); }

    // Body frames
    btTransform OriginTransform(const BodyRec &inBody) const;
    void SetOriginTransform(BodyRec &inBody, const btTransform &inOrigin, bool inTeleport);
    Vec3 ProjectAngular(const BodyRec &inBody, const Vec3 &inW) const;
    Vec3 ProjectLinear(const BodyRec &inBody, const Vec3 &inV) const;

    // Structure
    void RebuildBody(uint32_t inSlot);
    void ShiftCenterOfMass(BodyRec &inBody, const Vec3 &inNewCom);
    Vec3 ComputeInertia(const BodyRec &inBody, const Vec3 &inCom) const;
    Vec3 AutoCenterOfMass(const BodyRec &inBody) const;
    void ApplyMassAndLocks(BodyRec &inBody);
    void AddBodyToWorld(BodyRec &inBody);
    void RemoveBodyFromWorld(BodyRec &inBody);
    void AttachCollider(uint32_t inSlot);
    void DetachCollider(uint32_t inSlot);
    void ReattachCollider(uint32_t inSlot);
    void SyncFollowers(const BodyRec &inBody);
    void SyncAllFollowers();
    void RefreshAllPairs();

    // Filtering
    struct ObjectInfo {
        uint32_t body = physics_detail::kNoSlot;
        bool dynamic = false;
        bool trigger = false;
        bool detect = true;
        uint32_t layerBits = 0;
    };
    ObjectInfo Describe(const btCollisionObject *inObject) const;
    bool ShouldPair(const ObjectInfo &inA, const ObjectInfo &inB) const;
    bool LayerBitsCollide(uint32_t inBitsA, uint32_t inBitsB) const;
    bool LayersCollide(int inA, int inB) const { return (mLayerMatrix[inA] >> inB) & 1u; }
    uint32_t ResolveCollider(const btCollisionObject *inObject, int inChildIndex) const;

    // Step hooks (called from DynamicsWorld)
    void ApplyDrag(float inDt);
    void PrepareManifolds();
    void KeepInFrontOfMesh(btManifoldPoint &ioPoint, const btCollisionObject &inMesh, const MeshStorage &inStorage,
                           bool inMeshIsA, const btCollisionObject &inOther, const ColliderRec &inOtherCollider) const;
    void LimitAngularVelocities();
    /// Fraction of the motion of a continuous body's centre toward `inTarget` that is free.
    btScalar SweepFraction(const btRigidBody &inBody, const btVector3 &inTarget) const;

    // Events
    void GatherContacts();
    void DestroyJointSlot(uint32_t inSlot);

    PhysicsWorld *mOwner = nullptr;

    // Bullet infrastructure; the world is declared last so it goes first.
    std::unique_ptr<btDefaultCollisionConfiguration> mConfig;
    std::unique_ptr<btCollisionDispatcher> mDispatcher;
    std::unique_ptr<btDbvtBroadphase> mBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
    std::unique_ptr<btOverlapFilterCallback> mFilter;

    SlotPool<BodyRec, BodyId> mBodies;
    SlotPool<ColliderRec, ColliderId> mColliders;
    SlotPool<JointRec, JointId> mJoints;
    SlotPool<std::unique_ptr<WheelSim>, WheelId> mWheels;
    std::vector<uint32_t> mWheelOrder; ///< wheel slots in creation order

    uint32_t mLayerMatrix[kLayerCount];
    uint64_t mSerial = 0;
    uint64_t mStepCount = 0;
    float mLastDt = 0.02f;

    std::vector<physics_detail::RawContact> mRaw;
    std::vector<physics_detail::PairRecord> mPairs, mPreviousPairs;
    std::vector<CollisionEvent> mCollisionEvents;
    std::vector<TriggerEvent> mTriggerEvents;
    std::vector<ContactPoint> mPoints;
    std::vector<JointId> mBrokenJoints;

    std::unique_ptr<physics_detail::DynamicsWorld> mWorld;
};

} // namespace eng

namespace eng::physics_detail {

/// The Bullet world with the step hooks this engine needs.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(PhysicsWorld::Impl &inImpl, btDispatcher *inDispatcher, btBroadphaseInterface *inBroadphase,
                  btConstraintSolver *inSolver, btCollisionConfiguration *inConfig)
        : btDiscreteDynamicsWorld(inDispatcher, inBroadphase, inSolver, inConfig), mImpl(inImpl) {}

    btAlignedObjectArray<btRigidBody *> &MovingBodies() { return m_nonStaticRigidBodies; }

protected:
    // Unity-style drag replaces Bullet's exponential damping (which is set to zero on every body).
    void predictUnconstraintMotion(btScalar inTimeStep) override;
    // Per-collider materials and layer filtering inside compounds, before the solver sees contacts.
    void solveConstraints(btContactSolverInfo &ioInfo) override;
    // The angular speed limit, then integration with swept motion clamping for continuous bodies.
    // Bullet's own clamping only handles convex bodies; ours are compounds.
    void integrateTransforms(btScalar inTimeStep) override;

private:
    PhysicsWorld::Impl &mImpl;
};

} // namespace eng::physics_detail
