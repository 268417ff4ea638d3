#include "engine/physics/bullet/WorldImpl.h"

#include "engine/physics/bullet/Convert.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng::physics_detail {

namespace {

class OverlapFilter final : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorld::Impl &inImpl) : mImpl(inImpl) {}
    bool needBroadphaseCollision(btBroadphaseProxy *inA, btBroadphaseProxy *inB) const override {
        auto *a = static_cast<const btCollisionObject *>(inA->m_clientObject);
        auto *b = static_cast<const btCollisionObject *>(inB->m_clientObject);
        return mImpl.ShouldPair(mImpl.Describe(a), mImpl.Describe(b));
    }

private:
    const PhysicsWorld::Impl &mImpl;
};

} // namespace

btTransform ColliderRec::LocalShapeTransform() const {
    return btTransform(ToBt(rotation), ToBt(position + rotation * center));
}

void DynamicsWorld::predictUnconstraintMotion(btScalar inTimeStep) {
    mImpl.ApplyDrag(inTimeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody *body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject()) body->predictIntegratedTransform(inTimeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo &ioInfo) {
    mImpl.PrepareManifolds();
    btDiscreteDynamicsWorld::solveConstraints(ioInfo);
}

void DynamicsWorld::integrateTransforms(btScalar inTimeStep) {
    mImpl.LimitAngularVelocities();
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody *body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        body->predictIntegratedTransform(inTimeStep, predicted);
        btScalar threshold = body->getCcdSquareMotionThreshold();
        if (threshold > 0 && (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2() > threshold) {
            btScalar fraction = mImpl.SweepFraction(*body, predicted.getOrigin());
            if (fraction < 1.0f) {
                // Stop at the first hit; the contact there is resolved in the next step.
                body->setHitFraction(fraction);
                body->predictIntegratedTransform(inTimeStep * fraction, predicted);
                body->setHitFraction(0.0f);
            }
        }
        body->proceedToTransform(predicted);
    }
}

} // namespace eng::physics_detail

namespace eng {

using namespace physics_detail;

PhysicsWorld::Impl::Impl(const PhysicsWorldDesc &inDesc) {
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, set up (and so
    // touched, some 4 MB) when the world is made: several milliseconds of every start and of every
    // level checked. A level keeps at most a handful (4 manifolds over 2 pairs in the shipped levels:
    // the wheels ride on casts, the overlap filter drops the rest; a crashed rider's limbs add a few
    // more); 64 leaves room, and Bullet takes any beyond from the heap rather than failing, with the
    // same results. (256 of each were still a quarter of a megabyte written at every start.)
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 64;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    mConfig = std::make_unique<btDefaultCollisionConfiguration>(pools);
    mDispatcher = std::make_unique<btCollisionDispatcher>(mConfig.get());
    mBroadphase = std::make_unique<btDbvtBroadphase>();
    mSolver = std::make_unique<btSequentialImpulseConstraintSolver>();
    mFilter = std::make_unique<OverlapFilter>(*this);
    mWorld = std::make_unique<DynamicsWorld>(*this, mDispatcher.get(), mBroadphase.get(), mSolver.get(), mConfig.get());
    // Static geometry never moves by itself (its pose setter refreshes its bounds), so each step only
    // the active objects need their bounds recomputed: a level's hundreds of static pieces cost nothing.
    mWorld->setForceUpdateAllAabbs(false);
    mWorld->getPairCache()->setOverlapFilterCallback(mFilter.get());
    mWorld->setGravity(ToBt(inDesc.gravity));
    mWorld->getSolverInfo().m_numIterations = std::max(1, inDesc.solverIterations);
    // Each island is solved on its own. Bullet batches small islands into one solver call by default,
    // and bodies batched together move a little differently from bodies solved alone: a bike riding
    // one prop shook a bridge of planks a hundred metres away, and a prop's motion came to depend on
    // what else happened to be moving.
    mWorld->getSolverInfo().m_minimumSolverBatchSize = 1;
    for (uint32_t &row : mLayerMatrix) row = 0xFFFFFFFFu;
    mRaw.reserve(64);
    mPairs.reserve(32);
    mPreviousPairs.reserve(32);
    mCollisionEvents.reserve(32);
    mTriggerEvents.reserve(16);
    mPoints.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world walks its objects when it dies, and constraints point at bodies: take everything
    // out of it first, while all records are alive.
    for (uint32_t i = 0; i < mJoints.Capacity(); ++i)
        if (mJoints.IsAlive(i) && mJoints.At(i).constraint) mWorld->removeConstraint(mJoints.At(i).constraint.get());
    for (uint32_t i = 0; i < mColliders.Capacity(); ++i)
        if (mColliders.IsAlive(i) && mColliders.At(i).objectInWorld) mWorld->removeCollisionObject(mColliders.At(i).object.get());
    for (uint32_t i = 0; i < mBodies.Capacity(); ++i)
        if (mBodies.IsAlive(i)) RemoveBodyFromWorld(mBodies.At(i));
    mWorld.reset();
}

// --- Body frames -------------------------------------------------------------------------------------

btTransform PhysicsWorld::Impl::OriginTransform(const BodyRec &inBody) const {
    const btTransform &t = inBody.rigidBody->getWorldTransform();
    return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * ToBt(inBody.com));
}

void PhysicsWorld::Impl::SetOriginTransform(BodyRec &inBody, const btTransform &inOrigin, bool inTeleport) {
    btRigidBody &rb = *inBody.rigidBody;
    btTransform com(inOrigin.getBasis(), inOrigin * ToBt(inBody.com));
    rb.setWorldTransform(com);
    // A kinematic body derives its step velocity from the last interpolation pose, so only a
    // teleport may move that one.
    if (inTeleport || inBody.motion == BodyMotion::Dynamic) rb.setInterpolationWorldTransform(com);
    rb.updateInertiaTensor();
    if (rb.getBroadphaseHandle()) mWorld->updateSingleAabb(&rb);
    SyncFollowers(inBody);
}

Vec3 PhysicsWorld::Impl::ProjectLinear(const BodyRec &inBody, const Vec3 &inV) const {
    uint32_t c = inBody.constraints;
    return {(c & BodyConstraints::FreezePositionX) ? 0.0f : inV.x, (c & BodyConstraints::FreezePositionY) ? 0.0f : inV.y,
            (c & BodyConstraints::FreezePositionZ) ? 0.0f : inV.z};
}

Vec3 PhysicsWorld::Impl::ProjectAngular(const BodyRec &inBody, const Vec3 &inW) const {
    uint32_t locks = inBody.constraints & BodyConstraints::FreezeRotation;
    if (locks == 0) return inW;
    if (locks == BodyConstraints::FreezeRotation) return {};
    Quat q = FromBt(inBody.rigidBody->getWorldTransform().getRotation());
    Vec3 l = q.Conjugate() * inW;
    if (locks & BodyConstraints::FreezeRotationX) l.x = 0;
    if (locks & BodyConstraints::FreezeRotationY) l.y = 0;
    if (locks & BodyConstraints::FreezeRotationZ) l.z = 0;
    return q * l;
}

// --- Structure ---------------------------------------------------------------------------------------

Vec3 PhysicsWorld::Impl::AutoCenterOfMass(const BodyRec &inBody) const {
    float total = 0;
    Vec3 sum;
    for (uint32_t slot : inBody.colliders) {
        const ColliderRec &c = mColliders.At(slot);
        if (!c.IsSolidPart()) continue;
        float v = Volume(c.geometry);
        total += v;
        sum += (c.position + c.rotation * c.center) * v;
    }
    return total > 0 ? sum / total : Vec3{};
}

Vec3 PhysicsWorld::Impl::ComputeInertia(const BodyRec &inBody, const Vec3 &inCom) const {
    float mass = std::max(inBody.mass, 1e-7f);
    float total = 0;
    for (uint32_t slot : inBody.colliders) {
        const ColliderRec &c = mColliders.At(slot);
        if (c.IsSolidPart()) total += Volume(c.geometry);
    }
    // Without solid colliders the body reads as a 0.5 m radius ball, so forces still make sense.
    if (total <= 0) return Vec3::One() * (0.1f * mass);
    Mat3 sum = Mat3::Diagonal({});
    for (uint32_t slot : inBody.colliders) {
        const ColliderRec &c = mColliders.At(slot);
        if (!c.IsSolidPart()) continue;
        float m = mass * Volume(c.geometry) / total;
        Vec3 centre = c.position + c.rotation * c.center;
        sum = sum + ShiftedInertia(c.geometry, m, c.rotation, centre - inCom);
    }
    // Products of inertia are dropped: rotation locks act on the body's own axes, which needs the
    // tensor diagonal in that frame. Moments are kept above a sliver of the largest so a needle-thin
    // body cannot spin up without bound.
    Vec3 d{sum.row[0].x, sum.row[1].y, sum.row[2].z};
    float floor = std::max(std::max(d.x, std::max(d.y, d.z)) * 1e-3f, 1e-9f);
    return {std::max(d.x, floor), std::max(d.y, floor), std::max(d.z, floor)};
}

void PhysicsWorld::Impl::ApplyMassAndLocks(BodyRec &inBody) {
    btRigidBody &rb = *inBody.rigidBody;
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (inBody.motion == BodyMotion::Kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setLinearFactor(btVector3(1, 1, 1));
        rb.updateInertiaTensor();
    } else {
        rb.setCollisionFlags(flags);
        rb.setMassProps(std::max(inBody.mass, 1e-7f), ToBt(inBody.inertia));
        uint32_t c = inBody.constraints;
        rb.setLinearFactor(btVector3((c & BodyConstraints::FreezePositionX) ? 0 : 1, (c & BodyConstraints::FreezePositionY) ? 0 : 1,
                                     (c & BodyConstraints::FreezePositionZ) ? 0 : 1));
        const Vec3 &i = inBody.inertia;
        rb.setInvInertiaDiagLocal(btVector3((c & BodyConstraints::FreezeRotationX) ? 0 : 1.0f / i.x,
                                            (c & BodyConstraints::FreezeRotationY) ? 0 : 1.0f / i.y,
                                            (c & BodyConstraints::FreezeRotationZ) ? 0 : 1.0f / i.z));
        rb.updateInertiaTensor();
        rb.setLinearVelocity(ToBt(ProjectLinear(inBody, FromBt(rb.getLinearVelocity()))));
        rb.setAngularVelocity(ToBt(ProjectAngular(inBody, FromBt(rb.getAngularVelocity()))));
    }
    // Gyroscopic terms off (they fight the own-axis locks and the engine this imitates has none).
    rb.setFlags(inBody.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(inBody.useGravity && inBody.motion == BodyMotion::Dynamic ? mWorld->getGravity() : btVector3(0, 0, 0));
    if (inBody.continuous && inBody.motion == BodyMotion::Dynamic) {
        // Sweep a sphere a bit smaller than the thinnest solid part when the body moves more than
        // half that part's size in a step.
        float thin = 0.0f;
        for (uint32_t slot : inBody.colliders) {
            const ColliderRec &col = mColliders.At(slot);
            if (!col.IsSolidPart()) continue;
            const ShapeGeometry &g = col.geometry;
            float s = g.shape == ColliderShape::Box ? std::min(g.halfExtents.x, std::min(g.halfExtents.y, g.halfExtents.z)) : g.radius;
            thin = thin == 0.0f ? s : std::min(thin, s);
        }
        rb.setCcdMotionThreshold(thin > 0 ? thin : 0.0f);
        rb.setCcdSweptSphereRadius(thin * 0.9f);
    } else {
        rb.setCcdMotionThreshold(0);
    }
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyRec &inBody) {
    if (inBody.rigidBody->getBroadphaseHandle()) return;
    mWorld->addRigidBody(inBody.rigidBody.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // addRigidBody re-applies the world's gravity to bodies that use it; keep kinematic ones clean.
    if (inBody.motion == BodyMotion::Kinematic) inBody.rigidBody->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRec &inBody) {
    if (inBody.rigidBody && inBody.rigidBody->getBroadphaseHandle()) mWorld->removeRigidBody(inBody.rigidBody.get());
}

void PhysicsWorld::Impl::RebuildBody(uint32_t inSlot) {
    BodyRec &b = mBodies.At(inSlot);
    btRigidBody &rb = *b.rigidBody;
    btTransform origin = OriginTransform(b);
    Vec3 newCom = b.autoCom ? AutoCenterOfMass(b) : b.com;

    RemoveBodyFromWorld(b);
    int solidCount = 0;
    for (uint32_t slot : b.colliders) solidCount += mColliders.At(slot).IsSolidPart() ? 1 : 0;
    auto compound = std::make_unique<btCompoundShape>(true, solidCount);
    b.children.clear();
    b.solidLayerBits = 0;
    btTransform toCom(btQuaternion::getIdentity(), ToBt(-newCom));
    for (uint32_t slot : b.colliders) {
        ColliderRec &c = mColliders.At(slot);
        c.childIndex = -1;
        if (!c.IsSolidPart()) continue;
        compound->addChildShape(toCom * c.LocalShapeTransform(), c.shape.get());
        c.childIndex = static_cast<int>(b.children.size());
        b.children.push_back(slot);
        b.solidLayerBits |= 1u << c.layer;
    }
    rb.setCollisionShape(compound.get());
    b.compound = std::move(compound);

    if (b.motion == BodyMotion::Dynamic && !(newCom == b.com)) {
        // Keep the motion: the new centre of mass moves as that point of the body did.
        btVector3 r = origin.getBasis() * ToBt(newCom - b.com);
        rb.setLinearVelocity(rb.getLinearVelocity() + rb.getAngularVelocity().cross(r));
    }
    b.com = newCom;
    b.inertia = ComputeInertia(b, newCom);
    ApplyMassAndLocks(b);
    AddBodyToWorld(b);
    SetOriginTransform(b, origin, true);
}

void PhysicsWorld::Impl::ShiftCenterOfMass(BodyRec &inBody, const Vec3 &inNewCom) {
    if (inNewCom == inBody.com) return;
    btRigidBody &rb = *inBody.rigidBody;
    btTransform origin = OriginTransform(inBody);
    btTransform toCom(btQuaternion::getIdentity(), ToBt(-inNewCom));
    for (size_t i = 0; i < inBody.children.size(); ++i)
        inBody.compound->updateChildTransform(static_cast<int>(i), toCom * mColliders.At(inBody.children[i]).LocalShapeTransform(), false);
    inBody.compound->recalculateLocalAabb();
    if (inBody.motion == BodyMotion::Dynamic) {
        btVector3 r = origin.getBasis() * ToBt(inNewCom - inBody.com);
        rb.setLinearVelocity(rb.getLinearVelocity() + rb.getAngularVelocity().cross(r));
    }
    inBody.com = inNewCom;
    inBody.inertia = ComputeInertia(inBody, inNewCom);
    ApplyMassAndLocks(inBody);
    SetOriginTransform(inBody, origin, true);
}

void PhysicsWorld::Impl::AttachCollider(uint32_t inSlot) {
    ColliderRec &c = mColliders.At(inSlot);
    if (!c.enabled || c.objectInWorld) return;
    if (c.IsSolidPart()) {
        RebuildBody(c.body);
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserIndex(static_cast<int>(inSlot));
        c.object->setUserIndex2(kColliderObject);
    }
    btCollisionObject &o = *c.object;
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.body == kNoSlot) {
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        o.setActivationState(ISLAND_SLEEPING);
        o.setWorldTransform(c.LocalShapeTransform());
    } else {
        // A trigger riding on a body: a kinematic-flagged object re-posed to follow the body.
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
        o.setWorldTransform(OriginTransform(mBodies.At(c.body)) * c.LocalShapeTransform());
    }
    o.setInterpolationWorldTransform(o.getWorldTransform());
    mWorld->addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    c.objectInWorld = true;
}

void PhysicsWorld::Impl::DetachCollider(uint32_t inSlot) {
    ColliderRec &c = mColliders.At(inSlot);
    if (c.objectInWorld) {
        mWorld->removeCollisionObject(c.object.get());
        c.objectInWorld = false;
    }
}

void PhysicsWorld::Impl::ReattachCollider(uint32_t inSlot) {
    ColliderRec &c = mColliders.At(inSlot);
    bool wasChild = c.childIndex >= 0;
    DetachCollider(inSlot);
    if (c.body != kNoSlot && (wasChild || c.IsSolidPart())) RebuildBody(c.body);
    if (c.enabled && !c.IsSolidPart()) AttachCollider(inSlot);
}

void PhysicsWorld::Impl::SyncFollowers(const BodyRec &inBody) {
    bool any = false;
    btTransform origin;
    for (uint32_t slot : inBody.colliders) {
        ColliderRec &c = mColliders.At(slot);
        if (!c.objectInWorld) continue;
        if (!any) origin = OriginTransform(inBody), any = true;
        btTransform t = origin * c.LocalShapeTransform();
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
        mWorld->updateSingleAabb(c.object.get());
    }
}

void PhysicsWorld::Impl::SyncAllFollowers() {
    for (uint32_t i = 0; i < mBodies.Capacity(); ++i)
        if (mBodies.IsAlive(i)) SyncFollowers(mBodies.At(i));
}

void PhysicsWorld::Impl::RefreshAllPairs() {
    // The broadphase only asks the filter when a pair first overlaps; re-registering the objects
    // makes it ask again.
    for (uint32_t i = 0; i < mBodies.Capacity(); ++i) {
        if (!mBodies.IsAlive(i)) continue;
        RemoveBodyFromWorld(mBodies.At(i));
        AddBodyToWorld(mBodies.At(i));
    }
    for (uint32_t i = 0; i < mColliders.Capacity(); ++i) {
        if (!mColliders.IsAlive(i) || !mColliders.At(i).objectInWorld) continue;
        btCollisionObject *o = mColliders.At(i).object.get();
        mWorld->removeCollisionObject(o);
        mWorld->addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
}

// --- Filtering ---------------------------------------------------------------------------------------

PhysicsWorld::Impl::ObjectInfo PhysicsWorld::Impl::Describe(const btCollisionObject *inObject) const {
    ObjectInfo info;
    uint32_t index = static_cast<uint32_t>(inObject->getUserIndex());
    if (inObject->getUserIndex2() == kBodyObject) {
        const BodyRec &b = mBodies.At(index);
        info.body = index;
        info.dynamic = b.motion == BodyMotion::Dynamic;
        info.detect = b.detectCollisions;
        info.layerBits = b.solidLayerBits;
        return info;
    }
    const ColliderRec &c = mColliders.At(index);
    info.trigger = c.isTrigger;
    info.layerBits = 1u << c.layer;
    if (c.body != kNoSlot) {
        const BodyRec &b = mBodies.At(c.body);
        info.body = c.body;
        info.dynamic = b.motion == BodyMotion::Dynamic;
        info.detect = b.detectCollisions;
    }
    return info;
}

bool PhysicsWorld::Impl::ShouldPair(const ObjectInfo &inA, const ObjectInfo &inB) const {
    if (inA.body != kNoSlot && inA.body == inB.body) return false;
    if (!inA.detect || !inB.detect) return false;
    if (inA.body == kNoSlot && inB.body == kNoSlot) return false;
    if (!inA.trigger && !inB.trigger && !inA.dynamic && !inB.dynamic) return false;
    return LayerBitsCollide(inA.layerBits, inB.layerBits);
}

bool PhysicsWorld::Impl::LayerBitsCollide(uint32_t inBitsA, uint32_t inBitsB) const {
    for (uint32_t bits = inBitsA; bits; bits &= bits - 1)
        if (mLayerMatrix[std::countr_zero(bits)] & inBitsB) return true;
    return false;
}

uint32_t PhysicsWorld::Impl::ResolveCollider(const btCollisionObject *inObject, int inChildIndex) const {
    uint32_t index = static_cast<uint32_t>(inObject->getUserIndex());
    if (inObject->getUserIndex2() != kBodyObject) return index;
    const BodyRec &b = mBodies.At(index);
    if (inChildIndex >= 0 && static_cast<size_t>(inChildIndex) < b.children.size()) return b.children[inChildIndex];
    return b.children.size() == 1 ? b.children[0] : kNoSlot;
}

// --- Step hooks --------------------------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyDrag(float inDt) {
    auto &bodies = mWorld->MovingBodies();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody *rb = bodies[i];
        if (rb->isStaticOrKinematicObject()) continue;
        const BodyRec &b = mBodies.At(static_cast<uint32_t>(rb->getUserIndex()));
        if (b.linearDrag != 0.0f) rb->setLinearVelocity(rb->getLinearVelocity() * Clamp01(1.0f - b.linearDrag * inDt));
        if (b.angularDrag != 0.0f) rb->setAngularVelocity(rb->getAngularVelocity() * Clamp01(1.0f - b.angularDrag * inDt));
    }
}

void PhysicsWorld::Impl::PrepareManifolds() {
    int count = mDispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold *m = mDispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject *o0 = m->getBody0();
        const btCollisionObject *o1 = m->getBody1();
        for (int j = m->getNumContacts() - 1; j >= 0; --j) {
            btManifoldPoint &pt = m->getContactPoint(j);
            uint32_t s0 = ResolveCollider(o0, pt.m_index0), s1 = ResolveCollider(o1, pt.m_index1);
            if (s0 == kNoSlot || s1 == kNoSlot) continue;
            const ColliderRec &c0 = mColliders.At(s0);
            const ColliderRec &c1 = mColliders.At(s1);
            // The broadphase filters whole bodies; a compound mixing layers is filtered per part here.
            if (!LayersCollide(c0.layer, c1.layer)) {
                m->removeContactPoint(j);
                continue;
            }
            if (c0.mesh) KeepInFrontOfMesh(pt, *o0, *c0.mesh, true, *o1, c1);
            if (c1.mesh) KeepInFrontOfMesh(pt, *o1, *c1.mesh, false, *o0, c0);
            pt.m_combinedFriction = 0.5f * (c0.friction + c1.friction);
            pt.m_combinedRestitution = 0.5f * (c0.bounciness + c1.bounciness);
        }
    }
}

namespace {

class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld::Impl &inImpl, const btRigidBody &inBody, const btVector3 &inFrom, const btVector3 &inTo)
        : ClosestConvexResultCallback(inFrom, inTo), mImpl(inImpl), mBody(inBody), mInfo(inImpl.Describe(&inBody)) {}

    bool needsCollision(btBroadphaseProxy *inProxy) const override {
        auto *o = static_cast<const btCollisionObject *>(inProxy->m_clientObject);
        if (o == &mBody || !o->hasContactResponse() || !mBody.checkCollideWith(o)) return false;
        return mImpl.ShouldPair(mInfo, mImpl.Describe(o));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult &inResult, bool inNormalInWorldSpace) override {
        btVector3 normal = inNormalInWorldSpace ? inResult.m_hitNormalLocal
                                                : inResult.m_hitCollisionObject->getWorldTransform().getBasis() * inResult.m_hitNormalLocal;
        // Moving away from (or along) what it touches is not a hit.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -mAllowedPenetration) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(inResult, inNormalInWorldSpace);
    }

    btScalar mAllowedPenetration = 0.0f;

private:
    const PhysicsWorld::Impl &mImpl;
    const btRigidBody &mBody;
    PhysicsWorld::Impl::ObjectInfo mInfo;
};

} // namespace

btScalar PhysicsWorld::Impl::SweepFraction(const btRigidBody &inBody, const btVector3 &inTarget) const {
    const btTransform &from = inBody.getWorldTransform();
    btTransform to(from.getBasis(), inTarget);
    SweepCallback callback(*this, inBody, from.getOrigin(), inTarget);
    callback.mAllowedPenetration = mWorld->getDispatchInfo().m_allowedCcdPenetration;
    btSphereShape sphere(inBody.getCcdSweptSphereRadius());
    mWorld->convexSweepTest(&sphere, from, to, callback);
    return callback.hasHit() ? callback.m_closestHitFraction : btScalar(1.0f);
}

void PhysicsWorld::Impl::KeepInFrontOfMesh(btManifoldPoint &ioPoint, const btCollisionObject &inMesh,
                                           const MeshStorage &inStorage, bool inMeshIsA, const btCollisionObject &inOther,
                                           const ColliderRec &inOtherCollider) const {
    // A track is a surface with a front. Something touching a triangle from behind has sunk into or
    // through it (a thin limb dragged down by a heavy joint chain, a teleport, a deep landing):
    // push it back out of the front, far enough to lift its lowest point onto the plane, instead of
    // on through.
    int triangle = inMeshIsA ? ioPoint.m_index0 : ioPoint.m_index1;
    if (triangle < 0 || static_cast<size_t>(triangle) >= inStorage.planes.size()) return;
    const btVector4 &plane = inStorage.planes[triangle];
    btVector3 localFront(plane.x(), plane.y(), plane.z());
    if (localFront.isZero() || inOtherCollider.geometry.shape == ColliderShape::TriangleMesh) return;
    const btTransform &t = inMesh.getWorldTransform();
    btVector3 front = t.getBasis() * localFront;
    // Bullet's normal points from B toward A; "away from the mesh" is that or its opposite.
    btVector3 away = inMeshIsA ? -ioPoint.m_normalWorldOnB : ioPoint.m_normalWorldOnB;
    if (away.dot(front) >= 0) return;
    // The other collider's deepest point against the front.
    btTransform shapeT = inOther.getWorldTransform();
    if (inOther.getUserIndex2() == kBodyObject && inOtherCollider.childIndex >= 0) {
        const BodyRec &b = mBodies.At(static_cast<uint32_t>(inOther.getUserIndex()));
        shapeT = shapeT * b.compound->getChildTransform(inOtherCollider.childIndex);
    }
    const auto *convex = static_cast<const btConvexShape *>(inOtherCollider.shape.get());
    btVector3 lowest = shapeT * convex->localGetSupportingVertex(shapeT.getBasis().transpose() * -front);
    btScalar depth = t.invXform(lowest).dot(localFront) - plane.w();
    ioPoint.m_distance1 = depth;
    if (inMeshIsA) {
        ioPoint.m_normalWorldOnB = -front;
        ioPoint.m_positionWorldOnB = lowest;
        ioPoint.m_positionWorldOnA = lowest - front * depth;
        ioPoint.m_localPointA = t.invXform(ioPoint.m_positionWorldOnA);
        ioPoint.m_localPointB = inOther.getWorldTransform().invXform(lowest);
    } else {
        ioPoint.m_normalWorldOnB = front;
        ioPoint.m_positionWorldOnA = lowest;
        ioPoint.m_positionWorldOnB = lowest - front * depth;
        ioPoint.m_localPointB = t.invXform(ioPoint.m_positionWorldOnB);
        ioPoint.m_localPointA = inOther.getWorldTransform().invXform(lowest);
    }
}

void PhysicsWorld::Impl::LimitAngularVelocities() {
    auto &bodies = mWorld->MovingBodies();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody *rb = bodies[i];
        if (rb->isStaticOrKinematicObject()) continue;
        const BodyRec &b = mBodies.At(static_cast<uint32_t>(rb->getUserIndex()));
        Vec3 w = FromBt(rb->getAngularVelocity());
        float l = w.Length();
        if (l > b.maxAngularVelocity) w = w * (b.maxAngularVelocity / l);
        rb->setAngularVelocity(ToBt(ProjectAngular(b, w)));
    }
}

void PhysicsWorld::Impl::DestroyJointSlot(uint32_t inSlot) {
    JointRec &j = mJoints.At(inSlot);
    if (j.constraint) mWorld->removeConstraint(j.constraint.get());
    for (uint32_t bodySlot : {j.bodyA, j.bodyB}) {
        if (bodySlot == kNoSlot || !mBodies.IsAlive(bodySlot)) continue;
        auto &list = mBodies.At(bodySlot).joints;
        list.erase(std::remove(list.begin(), list.end(), inSlot), list.end());
    }
    mJoints.RemoveAt(inSlot);
}

} // namespace eng
