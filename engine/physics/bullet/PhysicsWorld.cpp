// PhysicsWorld: the world itself, stepping, bodies and forces.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace eng {

using namespace physics_detail;

namespace {
bool Finite(float inV) { return std::isfinite(inV); }
bool Finite(const Vec3 &inV) { return std::isfinite(inV.x) && std::isfinite(inV.y) && std::isfinite(inV.z); }
bool Finite(const Quat &inQ) {
    return std::isfinite(inQ.x) && std::isfinite(inQ.y) && std::isfinite(inQ.z) && std::isfinite(inQ.w);
}
// Overloads of Finite let the one macro take floats, vectors and quaternions. NaN and infinity
// both fail the check.
#define ENG_ASSERT_FINITE(v) ENG_ASSERT(Finite(v), "physics input must be finite")
} // namespace

// mOwner is set after Impl has been constructed, so Impl's constructor cannot use it.
PhysicsWorld::PhysicsWorld(const PhysicsWorldDesc &inDesc) : mImpl(std::make_unique<Impl>(inDesc)) { mImpl->mOwner = this; }

// Defined here because destroying mImpl needs the complete Impl type, which the public header does
// not have to provide.
PhysicsWorld::~PhysicsWorld() = default;

// --- World -------------------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vec3 &inGravity) {
    ENG_ASSERT_FINITE(inGravity);
    mImpl->mWorld->setGravity(ToBt(inGravity));
    // Bullet only updates bodies it considers active and not opted out; be explicit.
    for (uint32_t i = 0; i < mImpl->mBodies.Capacity(); ++i)
        if (mImpl->mBodies.IsAlive(i)) mImpl->ApplyMassAndLocks(mImpl->mBodies.At(i));
}

Vec3 PhysicsWorld::GetGravity() const { return FromBt(mImpl->mWorld->getGravity()); }

uint64_t PhysicsWorld::GetStepCount() const { return mImpl->mStepCount; }

void PhysicsWorld::SetLayerCollision(int inLayerA, int inLayerB, bool inCollide) {
    // Layers outside the range are ignored without a log, unlike collider layers, which are
    // clamped.
    if (inLayerA < 0 || inLayerA >= kLayerCount || inLayerB < 0 || inLayerB >= kLayerCount) return;
    uint32_t *m = mImpl->mLayerMatrix;
    // The matrix is kept symmetric, so one side tells the state. For layers 2 and 5, row 2 holds
    // bit 5 and row 5 holds bit 2.
    bool before = (m[inLayerA] >> inLayerB) & 1u;
    if (before == inCollide) return;
    if (inCollide) {
        m[inLayerA] |= 1u << inLayerB;
        m[inLayerB] |= 1u << inLayerA;
    } else {
        m[inLayerA] &= ~(1u << inLayerB);
        m[inLayerB] &= ~(1u << inLayerA);
    }
    // Pairs that already exist were filtered under the old matrix, so they are refreshed; the
    // early return above spares this work when nothing changed.
    mImpl->RefreshAllPairs();
}

bool PhysicsWorld::GetLayerCollision(int inLayerA, int inLayerB) const {
    if (inLayerA < 0 || inLayerA >= kLayerCount || inLayerB < 0 || inLayerB >= kLayerCount) return false;
    return mImpl->LayersCollide(inLayerA, inLayerB);
}

void PhysicsWorld::Step(float inDt) {
    // Written as a negation so that NaN is refused as well. A refused step changes nothing: the
    // count, the events and the broken joints remain those of the last real step.
    if (!(inDt > 0.0f) || !std::isfinite(inDt)) return;
    Impl &im = *mImpl;
    ++im.mStepCount;
    im.mLastDt = inDt;

    // Wheels first, all suspensions before any tyre, so every tyre sees the loads of this step.
    for (uint32_t slot : im.mWheelOrder) im.mWheels.At(slot)->UpdateSuspension(inDt);
    for (uint32_t slot : im.mWheelOrder) im.mWheels.At(slot)->UpdateTyre(inDt);

    for (uint32_t i = 0; i < im.mBodies.Capacity(); ++i) {
        if (!im.mBodies.IsAlive(i)) continue;
        BodyRec &b = im.mBodies.At(i);
        btRigidBody &rb = *b.rigidBody;
        if (b.motion == BodyMotion::Dynamic && !(b.pendingAngularAcceleration == Vec3{})) {
            // Angular acceleration becomes a velocity change once the step length is known: 2
            // rad/s² over 0.02 s adds 0.04 rad/s. ProjectAngular is applied as in the other
            // angular velocity writes.
            Vec3 w = FromBt(rb.getAngularVelocity()) + b.pendingAngularAcceleration * inDt;
            rb.setAngularVelocity(ToBt(im.ProjectAngular(b, w)));
        }
        // Cleared even for bodies that are not dynamic, so a request cannot linger and take effect
        // after a later change of motion.
        b.pendingAngularAcceleration = {};
        // Must come after the wheels and the pending acceleration but before the simulation:
        // GatherContacts reads it as the approach velocity.
        b.preStepVelocity = FromBt(rb.getLinearVelocity());
    }
    for (uint32_t i = 0; i < im.mJoints.Capacity(); ++i) {
        if (!im.mJoints.IsAlive(i)) continue;
        JointRec &j = im.mJoints.At(i);
        // Bullet breaks on impulse, so the force is multiplied by the step: 1000 at 0.02 s gives
        // 20. It is set again in each step because inDt may vary.
        if (j.breakable) j.constraint->setBreakingImpulseThreshold(j.breakForce * inDt);
    }

    // Followers are synced on both sides of the simulation: before it so that collision detection
    // sees where the bodies are, after it because the bodies have moved.
    im.SyncAllFollowers();
    // With zero substeps Bullet takes one step of exactly inDt, with no leftover time carried over
    // and no interpolation.
    im.mWorld->stepSimulation(inDt, 0, inDt);
    // Bullet refreshes bounding boxes before collision detection; refresh them after integration
    // too, so ray casts between steps see where bodies are now.
    im.mWorld->updateAabbs();
    im.SyncAllFollowers();

    im.mBrokenJoints.clear();
    for (uint32_t i = 0; i < im.mJoints.Capacity(); ++i) {
        if (!im.mJoints.IsAlive(i)) continue;
        JointRec &j = im.mJoints.At(i);
        // Bullet disables a constraint that exceeds its threshold. The broken flag makes sure this
        // is reported in a single step.
        if (j.breakable && !j.broken && !j.constraint->isEnabled()) {
            j.broken = true;
            im.mBrokenJoints.push_back(im.mJoints.HandleOf(i));
        }
    }
    // Runs last, as it reads the manifolds this step produced and the velocities saved before it.
    im.GatherContacts();
}

// --- Bodies ------------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc &inDesc) {
    ENG_ASSERT_FINITE(inDesc.position);
    ENG_ASSERT_FINITE(inDesc.rotation);
    ENG_ASSERT_FINITE(inDesc.velocity);
    ENG_ASSERT_FINITE(inDesc.angularVelocity);
    ENG_ASSERT_FINITE(inDesc.centerOfMass);
    ENG_ASSERT(Finite(inDesc.mass) && Finite(inDesc.linearDrag) && Finite(inDesc.angularDrag), "physics input must be finite");
    Impl &im = *mImpl;
    BodyRec rec;
    rec.motion = inDesc.motion;
    // Keeps the mass above zero, so its inverse is finite and the body does not turn into a static
    // one, which is how Bullet reads zero mass.
    rec.mass = std::max(inDesc.mass, 1e-7f);
    rec.linearDrag = std::max(inDesc.linearDrag, 0.0f);
    rec.angularDrag = std::max(inDesc.angularDrag, 0.0f);
    rec.useGravity = inDesc.useGravity;
    rec.constraints = inDesc.constraints & BodyConstraints::FreezeAll;
    rec.detectCollisions = inDesc.detectCollisions;
    rec.continuous = inDesc.continuousCollision;
    rec.maxAngularVelocity = std::max(inDesc.maxAngularVelocity, 0.0f);
    rec.userData = inDesc.userData;
    rec.autoCom = inDesc.autoCenterOfMass;
    // With an automatic centre of mass there are no colliders to derive it from yet, so it starts
    // at the origin.
    rec.com = inDesc.autoCenterOfMass ? Vec3{} : inDesc.centerOfMass;
    // A starting inertia for a body without colliders, equal about the three axes: mass 10 gives 1
    // per axis.
    rec.inertia = Vec3::One() * (0.1f * rec.mass);
    rec.compound = std::make_unique<btCompoundShape>(true, 0);

    // No motion state is passed, so the rigid body's own world transform is the one source of its
    // pose.
    btRigidBody::btRigidBodyConstructionInfo info(rec.mass, nullptr, rec.compound.get(), ToBt(rec.inertia));
    // Drag stays in the record and Bullet's own damping is off, otherwise both could slow the
    // body.
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    rec.rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody &rb = *rec.rigidBody;
    // The second user index tells what kind of object this is, and the first, set below, which
    // slot. Together they lead from a Bullet object back to its record.
    rb.setUserIndex2(kBodyObject);
    // Bodies do not go to sleep, so a force or a new velocity needs no wake-up call.
    rb.forceActivationState(DISABLE_DEACTIVATION);

    BodyId id = im.mBodies.Add(std::move(rec));
    // rec has been moved from, so work continues on the stored record. The slot is not known
    // before Add returns.
    BodyRec &b = im.mBodies.At(id.Slot());
    b.rigidBody->setUserIndex(static_cast<int>(id.Slot()));
    Quat q = inDesc.rotation.Normalized();
    // Bullet's transform sits at the centre of mass: position (0,1,0) with com (0,0.5,0) and no
    // rotation puts it at (0,1.5,0).
    b.rigidBody->setWorldTransform(btTransform(ToBt(q), ToBt(inDesc.position + q * b.com)));
    b.rigidBody->setLinearVelocity(ToBt(inDesc.velocity));
    b.rigidBody->setAngularVelocity(ToBt(inDesc.angularVelocity));
    im.ApplyMassAndLocks(b);
    // A kinematic body moves by its pose, so the velocities asked for in the description are
    // dropped.
    if (b.motion == BodyMotion::Kinematic) {
        b.rigidBody->setLinearVelocity(btVector3(0, 0, 0));
        b.rigidBody->setAngularVelocity(btVector3(0, 0, 0));
    }
    im.AddBodyToWorld(b);
    im.SetOriginTransform(b, btTransform(ToBt(q), ToBt(inDesc.position)), true);
    return id;
}

void PhysicsWorld::DestroyBody(BodyId inBody) {
    Impl &im = *mImpl;
    BodyRec *b = im.Body(inBody);
    if (!b) return;
    // Loops over copies, since destroying a wheel or joint may edit the body's own list. Both go
    // first because they refer to the rigid body.
    for (uint32_t slot : std::vector<uint32_t>(b->wheels)) DestroyWheel(im.mWheels.HandleOf(slot));
    for (uint32_t slot : std::vector<uint32_t>(b->joints)) im.DestroyJointSlot(slot);
    // Out of the world before its parts go, so Bullet never meets a compound with dead children.
    im.RemoveBodyFromWorld(*b);
    // Slots are removed directly instead of through DestroyCollider, which would edit this list
    // during the loop and rebuild a body that is about to vanish.
    for (uint32_t slot : b->colliders) {
        im.DetachCollider(slot);
        im.mColliders.RemoveAt(slot);
    }
    im.mBodies.RemoveAt(inBody.Slot());
}

bool PhysicsWorld::IsValid(BodyId inBody) const { return mImpl->Body(inBody) != nullptr; }

size_t PhysicsWorld::GetBodyCount() const { return mImpl->mBodies.Count(); }

// A dead id reads as Dynamic; callers that care must ask IsValid first.
BodyMotion PhysicsWorld::GetMotion(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->motion : BodyMotion::Dynamic;
}

void PhysicsWorld::SetMotion(BodyId inBody, BodyMotion inMotion) {
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->motion == inMotion) return;
    // The origin is saved before the body leaves the world and restored at the end, so the pose
    // survives the switch.
    btTransform origin = mImpl->OriginTransform(*b);
    // Bullet sorts bodies into static and moving when they are added, so the body is taken out and
    // added again under its new motion. Velocity is dropped on the way.
    mImpl->RemoveBodyFromWorld(*b);
    b->motion = inMotion;
    b->rigidBody->setLinearVelocity(btVector3(0, 0, 0));
    b->rigidBody->setAngularVelocity(btVector3(0, 0, 0));
    mImpl->ApplyMassAndLocks(*b);
    mImpl->AddBodyToWorld(*b);
    mImpl->SetOriginTransform(*b, origin, true);
}

float PhysicsWorld::GetMass(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId inBody, float inMass) {
    ENG_ASSERT_FINITE(inMass);
    BodyRec *b = mImpl->Body(inBody);
    if (!b) return;
    float m = std::max(inMass, 1e-7f);
    if (m == b->mass) return;
    // The mass is stored first because ComputeInertia takes it from the record. ApplyMassAndLocks
    // then hands both to Bullet.
    b->mass = m;
    b->inertia = mImpl->ComputeInertia(*b, b->com);
    mImpl->ApplyMassAndLocks(*b);
}

// Gives the body's origin, the point SetPosition sets; GetWorldCenterOfMass gives the other
// reference point.
Vec3 PhysicsWorld::GetPosition(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? FromBt(mImpl->OriginTransform(*b).getOrigin()) : Vec3{};
}

void PhysicsWorld::SetPosition(BodyId inBody, const Vec3 &inPosition) {
    ENG_ASSERT_FINITE(inPosition);
    BodyRec *b = mImpl->Body(inBody);
    if (!b) return;
    // Starts from the current origin transform so that the rotation is kept.
    btTransform origin = mImpl->OriginTransform(*b);
    origin.setOrigin(ToBt(inPosition));
    mImpl->SetOriginTransform(*b, origin, true);
}

Quat PhysicsWorld::GetRotation(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    // The centre of mass offset shifts the frame without turning it, so Bullet's rotation is also
    // the origin's.
    return b ? FromBt(b->rigidBody->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::SetRotation(BodyId inBody, const Quat &inRotation) {
    ENG_ASSERT_FINITE(inRotation);
    BodyRec *b = mImpl->Body(inBody);
    if (!b) return;
    btTransform origin = mImpl->OriginTransform(*b);
    // The origin stays fixed, so the body turns about it and its centre of mass swings along when
    // the two differ.
    origin.setRotation(ToBt(inRotation.Normalized()));
    mImpl->SetOriginTransform(*b, origin, true);
}

void PhysicsWorld::MovePosition(BodyId inBody, const Vec3 &inPosition) {
    ENG_ASSERT_FINITE(inPosition);
    BodyRec *b = mImpl->Body(inBody);
    if (!b) return;
    btTransform origin = mImpl->OriginTransform(*b);
    origin.setOrigin(ToBt(inPosition));
    // For a dynamic body this does the same as SetPosition. Other bodies pass false, so the move
    // is not treated as the direct placement SetPosition makes.
    mImpl->SetOriginTransform(*b, origin, b->motion == BodyMotion::Dynamic);
}

void PhysicsWorld::MoveRotation(BodyId inBody, const Quat &inRotation) {
    ENG_ASSERT_FINITE(inRotation);
    BodyRec *b = mImpl->Body(inBody);
    if (!b) return;
    btTransform origin = mImpl->OriginTransform(*b);
    origin.setRotation(ToBt(inRotation.Normalized()));
    mImpl->SetOriginTransform(*b, origin, b->motion == BodyMotion::Dynamic);
}

Vec3 PhysicsWorld::GetVelocity(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? FromBt(b->rigidBody->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetVelocity(BodyId inBody, const Vec3 &inVelocity) {
    ENG_ASSERT_FINITE(inVelocity);
    BodyRec *b = mImpl->Body(inBody);
    // Ignored for bodies that are not dynamic. ProjectLinear is applied so that a frozen axis does
    // not pick up velocity.
    if (!b || b->motion != BodyMotion::Dynamic) return;
    b->rigidBody->setLinearVelocity(ToBt(mImpl->ProjectLinear(*b, inVelocity)));
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? FromBt(b->rigidBody->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId inBody, const Vec3 &inAngularVelocity) {
    ENG_ASSERT_FINITE(inAngularVelocity);
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->motion != BodyMotion::Dynamic) return;
    b->rigidBody->setAngularVelocity(ToBt(mImpl->ProjectAngular(*b, inAngularVelocity)));
}

Vec3 PhysicsWorld::GetPointVelocity(BodyId inBody, const Vec3 &inWorldPoint) const {
    const BodyRec *b = mImpl->Body(inBody);
    if (!b) return {};
    const btRigidBody &rb = *b->rigidBody;
    // Velocity of the centre of mass plus spin cross lever arm. With v=(1,0,0), spin (0,2,0) and a
    // point at (0,0,3) from the centre, the result is (7,0,0).
    return FromBt(rb.getVelocityInLocalPoint(ToBt(inWorldPoint) - rb.getWorldTransform().getOrigin()));
}

float PhysicsWorld::GetLinearDrag(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->linearDrag : 0.0f;
}

void PhysicsWorld::SetLinearDrag(BodyId inBody, float inDrag) {
    ENG_ASSERT_FINITE(inDrag);
    // Negative drag would add energy, so it is clamped to zero.
    if (BodyRec *b = mImpl->Body(inBody)) b->linearDrag = std::max(inDrag, 0.0f);
}

float PhysicsWorld::GetAngularDrag(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId inBody, float inDrag) {
    ENG_ASSERT_FINITE(inDrag);
    if (BodyRec *b = mImpl->Body(inBody)) b->angularDrag = std::max(inDrag, 0.0f);
}

bool PhysicsWorld::GetUseGravity(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b && b->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId inBody, bool inUseGravity) {
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->useGravity == inUseGravity) return;
    b->useGravity = inUseGravity;
    mImpl->ApplyMassAndLocks(*b);
}

float PhysicsWorld::GetMaxAngularVelocity(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->maxAngularVelocity : 0.0f;
}

void PhysicsWorld::SetMaxAngularVelocity(BodyId inBody, float inRadPerSecond) {
    ENG_ASSERT_FINITE(inRadPerSecond);
    // Changes the stored limit; a body already spinning faster is not slowed by this call.
    if (BodyRec *b = mImpl->Body(inBody)) b->maxAngularVelocity = std::max(inRadPerSecond, 0.0f);
}

Vec3 PhysicsWorld::GetCenterOfMass(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->com : Vec3{};
}

void PhysicsWorld::SetCenterOfMass(BodyId inBody, const Vec3 &inLocalPoint) {
    BodyRec *b = mImpl->Body(inBody);
    // The game sets the same point every step; that must stay a comparison.
    if (!b || (!b->autoCom && b->com == inLocalPoint)) return;
    ENG_ASSERT_FINITE(inLocalPoint);
    b->autoCom = false;
    mImpl->ShiftCenterOfMass(*b, inLocalPoint);
}

void PhysicsWorld::ResetCenterOfMass(BodyId inBody) {
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->autoCom) return;
    // From here on the centre follows the colliders again, starting with the value computed now.
    b->autoCom = true;
    mImpl->ShiftCenterOfMass(*b, mImpl->AutoCenterOfMass(*b));
}

Vec3 PhysicsWorld::GetWorldCenterOfMass(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? FromBt(b->rigidBody->getWorldTransform().getOrigin()) : Vec3{};
}

Vec3 PhysicsWorld::GetInertiaTensor(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->inertia : Vec3{};
}

uint32_t PhysicsWorld::GetConstraints(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->constraints : 0u;
}

void PhysicsWorld::SetConstraints(BodyId inBody, uint32_t inMask) {
    BodyRec *b = mImpl->Body(inBody);
    if (!b) return;
    // Unknown bits are dropped before comparing, so they cannot make an unchanged mask look new.
    uint32_t mask = inMask & BodyConstraints::FreezeAll;
    if (mask == b->constraints) return;
    b->constraints = mask;
    mImpl->ApplyMassAndLocks(*b);
}

bool PhysicsWorld::GetDetectCollisions(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b && b->detectCollisions;
}

void PhysicsWorld::SetDetectCollisions(BodyId inBody, bool inDetect) {
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->detectCollisions == inDetect) return;
    // Stored before the body is added again, since the filtering is decided at that moment.
    b->detectCollisions = inDetect;
    // Re-register the body and its triggers so the broadphase re-filters their pairs.
    mImpl->RemoveBodyFromWorld(*b);
    mImpl->AddBodyToWorld(*b);
    for (uint32_t slot : b->colliders) {
        // Colliders without an object of their own in the world came back with the body's compound
        // and need no second pass.
        if (!mImpl->mColliders.At(slot).objectInWorld) continue;
        mImpl->DetachCollider(slot);
        mImpl->AttachCollider(slot);
    }
}

uint64_t PhysicsWorld::GetBodyUserData(BodyId inBody) const {
    const BodyRec *b = mImpl->Body(inBody);
    return b ? b->userData : 0u;
}

void PhysicsWorld::SetBodyUserData(BodyId inBody, uint64_t inUserData) {
    if (BodyRec *b = mImpl->Body(inBody)) b->userData = inUserData;
}

// --- Forces ------------------------------------------------------------------------------------------

void PhysicsWorld::AddForce(BodyId inBody, const Vec3 &inForce, ForceMode inMode) {
    ENG_ASSERT_FINITE(inForce);
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->motion != BodyMotion::Dynamic) return;
    btRigidBody &rb = *b->rigidBody;
    switch (inMode) {
    case ForceMode::Force: rb.applyCentralForce(ToBt(inForce)); break;
    case ForceMode::Acceleration: rb.applyCentralForce(ToBt(inForce * b->mass)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(ToBt(inForce)); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(ToBt(inForce * b->mass)); break;
    }
}

void PhysicsWorld::AddForceAtPosition(BodyId inBody, const Vec3 &inForce, const Vec3 &inWorldPoint, ForceMode inMode) {
    ENG_ASSERT_FINITE(inForce);
    ENG_ASSERT_FINITE(inWorldPoint);
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->motion != BodyMotion::Dynamic) return;
    btRigidBody &rb = *b->rigidBody;
    // Bullet wants the lever arm from the centre of mass in world axes, not a world point. A point
    // at the centre gives no spin.
    btVector3 rel = ToBt(inWorldPoint) - rb.getWorldTransform().getOrigin();
    switch (inMode) {
    case ForceMode::Force: rb.applyForce(ToBt(inForce), rel); break;
    case ForceMode::Acceleration: rb.applyForce(ToBt(inForce * b->mass), rel); break;
    case ForceMode::Impulse: rb.applyImpulse(ToBt(inForce), rel); break;
    case ForceMode::VelocityChange: rb.applyImpulse(ToBt(inForce * b->mass), rel); break;
    }
}

void PhysicsWorld::AddTorque(BodyId inBody, const Vec3 &inTorque, ForceMode inMode) {
    ENG_ASSERT_FINITE(inTorque);
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->motion != BodyMotion::Dynamic) return;
    btRigidBody &rb = *b->rigidBody;
    switch (inMode) {
    case ForceMode::Force: rb.applyTorque(ToBt(inTorque)); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(ToBt(inTorque)); break;
    // Kept for Step, which knows the time step. Several calls before that Step add up, and no
    // inertia is involved.
    case ForceMode::Acceleration: b->pendingAngularAcceleration += inTorque; break;
    case ForceMode::VelocityChange:
        // Changes the spin directly, without going through the inertia, so a heavy and a light
        // body react alike.
        rb.setAngularVelocity(ToBt(mImpl->ProjectAngular(*b, FromBt(rb.getAngularVelocity()) + inTorque)));
        break;
    }
}

// Finds the body's point closest to the blast, scales the force by distance, and pushes there
// through AddForceAtPosition, so an off-centre hit also spins the body.
void PhysicsWorld::AddExplosionForce(BodyId inBody, float inForce, const Vec3 &inCentre, float inRadius,
                                     float inUpwardsModifier, ForceMode inMode) {
    ENG_ASSERT(Finite(inForce) && Finite(inRadius) && Finite(inUpwardsModifier), "physics input must be finite");
    ENG_ASSERT_FINITE(inCentre);
    BodyRec *b = mImpl->Body(inBody);
    if (!b || b->motion != BodyMotion::Dynamic) return;

    // The point of the body nearest the blast.
    btTransform origin = mImpl->OriginTransform(*b);
    // The centre of mass stands in when the body has no solid collider.
    Vec3 closest = FromBt(b->rigidBody->getWorldTransform().getOrigin());
    float best = (closest - inCentre).LengthSq();
    bool any = false;
    for (uint32_t slot : b->colliders) {
        const ColliderRec &c = mImpl->mColliders.At(slot);
        if (!c.IsSolidPart()) continue;
        btTransform shape = origin * c.LocalShapeTransform();
        // ClosestPoint works in the shape's own space, so the blast centre is taken there and the
        // result brought back to world space.
        Vec3 local = FromBt(shape.invXform(ToBt(inCentre)));
        Vec3 p = FromBt(shape * ToBt(ClosestPoint(c.geometry, local)));
        float d = (p - inCentre).LengthSq();
        // The first solid collider replaces the centre of mass even if it is farther away; after
        // that the nearer point wins.
        if (!any || d < best) closest = p, best = d, any = true;
    }
    float distance = std::sqrt(best);
    // A radius of zero or less means no limit and full force at any distance.
    if (inRadius > 0.0f && distance > inRadius) return;
    // Linear: with force 100, radius 10 and distance 4 the factor is 0.6, so 60 is applied. At the
    // radius itself it reaches 0.
    float falloff = inRadius > 0.0f ? 1.0f - distance / inRadius : 1.0f;
    // Lowering the centre tilts the push upward without changing the distance: a point at (3,0,0)
    // from the blast with modifier 4 is pushed along (0.6, 0.8, 0).
    Vec3 apparentCentre = inCentre - Vec3{0, inUpwardsModifier, 0};
    Vec3 dir = (closest - apparentCentre).Normalized();
    // If the point coincides with the lowered centre there is no direction to push in, so nothing
    // is applied.
    if (dir == Vec3{}) return;
    AddForceAtPosition(inBody, dir * (inForce * falloff), closest, inMode);
}

// A snapshot for code that predicts a body's motion. A dead id gives the defaults, and a body that
// is not dynamic reports just its centre of mass and velocities.
BodyDynamics PhysicsWorld::GetDynamics(BodyId inBody) const {
    BodyDynamics d;
    const BodyRec *b = mImpl->Body(inBody);
    if (!b) return d;
    const btRigidBody &rb = *b->rigidBody;
    d.centerOfMass = FromBt(rb.getWorldTransform().getOrigin());
    d.velocity = FromBt(rb.getLinearVelocity());
    d.angularVelocity = FromBt(rb.getAngularVelocity());
    if (b->motion != BodyMotion::Dynamic) return d;
    d.inverseMass = rb.getInvMass();
    d.linearFactor = FromBt(rb.getLinearFactor());
    const btMatrix3x3 &inv = rb.getInvInertiaTensorWorld();
    for (int i = 0; i < 3; ++i) d.inverseInertia[i] = FromBt(inv[i]);
    // Forces applied since the last step. Gravity is reported apart because Bullet adds it inside
    // the step.
    d.accumulatedForce = FromBt(rb.getTotalForce());
    d.accumulatedTorque = FromBt(rb.getTotalTorque());
    // The linear factor removes gravity along locked axes: (0,-9.81,0) with factor (1,0,1) becomes
    // zero.
    d.gravity = b->useGravity ? Scale(FromBt(mImpl->mWorld->getGravity()), d.linearFactor) : Vec3{};
    d.linearDrag = b->linearDrag;
    d.angularDrag = b->angularDrag;
    return d;
}

} // namespace eng
