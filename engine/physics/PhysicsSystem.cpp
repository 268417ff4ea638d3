/*
 * Moves poses between transforms and the physics world around each fixed step, then hands the
 * step's contacts to behaviours. Version counters decide the direction: a transform whose Version
 * differs from the component's mSyncedVersion was moved by other code, so its pose is pushed
 * before the step, and the versions are recorded again after write-back so the system's own writes
 * are not taken for moves. Components register as raw pointers and must be removed before they
 * die, while events carry object ids that are resolved at dispatch.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>

namespace eng {

static PhysicsSystem *sCurrent = nullptr;

PhysicsSystem::PhysicsSystem() {
    sCurrent = this;
    mBodies.reserve(64);
    mStaticColliders.reserve(256);
    mScratch.reserve(16);
}

PhysicsSystem::~PhysicsSystem() {
    // A newer system may have taken over sCurrent, and destroying an older one must not clear it.
    if (sCurrent == this) sCurrent = nullptr;
}

PhysicsSystem *PhysicsSystem::Current() { return sCurrent; }

template <class T> static void AddUnique(std::vector<T *> &ioList, T *inItem) {
    if (std::find(ioList.begin(), ioList.end(), inItem) == ioList.end()) ioList.push_back(inItem);
}
// Keeps the order of the remaining items, which the depth order of mBodies relies on; an absent
// item changes nothing.
template <class T> static void RemoveItem(std::vector<T *> &ioList, T *inItem) {
    ioList.erase(std::remove(ioList.begin(), ioList.end(), inItem), ioList.end());
}

// mDepth must be set before the call, since the sort reads it here. With depths 0 and 2 listed, a
// new body of depth 1 lands between them; equal depths keep their order of arrival.
void PhysicsSystem::Add(Rigidbody *b) {
    AddUnique(mBodies, b);
    // Parents before children, so write-back leaves every child at its own simulated pose.
    std::stable_sort(mBodies.begin(), mBodies.end(), [](Rigidbody *a, Rigidbody *c) { return a->mDepth < c->mDepth; });
}
void PhysicsSystem::Remove(Rigidbody *b) { RemoveItem(mBodies, b); }
void PhysicsSystem::Add(Collider *c) { AddUnique(mStaticColliders, c); }
void PhysicsSystem::Remove(Collider *c) { RemoveItem(mStaticColliders, c); }
void PhysicsSystem::Add(WheelCollider *w) { AddUnique(mPendingWheels, w); }
void PhysicsSystem::Remove(WheelCollider *w) { RemoveItem(mPendingWheels, w); }
void PhysicsSystem::Add(Joint *j) { AddUnique(mPendingJoints, j); }
void PhysicsSystem::Remove(Joint *j) { RemoveItem(mPendingJoints, j); }

bool PhysicsSystem::Raycast(const Vec3 &inOrigin, const Vec3 &inDirection, float inMaxDistance, RayHit &outHit,
                            uint32_t inLayerMask) const {
    RayFilter f;
    f.layerMask = inLayerMask;
    return mWorld.RayCast(inOrigin, inDirection, inMaxDistance, f, outHit);
}

// Body and collider user data is the component's object id, so a contact with a component destroyed
// meanwhile resolves to nothing instead of a dangling pointer.
uint64_t PackUserData(const Object *inObject) {
    ObjectId id = inObject->GetId();
    // Index 3 with generation 7 packs to 0x0000000300000007; Unpack must mirror this layout.
    return (uint64_t(id.index) << 32) | id.generation;
}

static Object *Unpack(uint64_t inData) { return ObjectTable::Resolve({uint32_t(inData >> 32), uint32_t(inData & 0xffffffffu)}); }
Collider *PhysicsSystem::ColliderOf(uint64_t inData) { return dynamic_cast<Collider *>(Unpack(inData)); }
Rigidbody *PhysicsSystem::BodyOf(uint64_t inData) { return dynamic_cast<Rigidbody *>(Unpack(inData)); }

bool PhysicsSystem::FindGround(const Vec3 &inFrom, float inReach, GroundHit &outHit) const {
    RayHit hit;
    if (!Raycast(inFrom, Vec3(0, -1, 0), inReach, hit)) return false;
    outHit = {hit.point, hit.normal, hit.distance};
    return true;
}

void PhysicsSystem::PushMovedTransforms() {
    for (Rigidbody *b : mBodies) {
        // Comes before the version test so that a direct write to isKinematic reaches the world
        // before the branch below picks a way to move the body.
        b->ApplyFieldWrites();
        Transform *t = b->transform();
        if (t->Version() == b->mSyncedVersion) continue;
        Vec3 p = t->position();
        Quat q = t->rotation();
        if (b->isKinematic) {
            mWorld.MovePosition(b->mBody, p);
            mWorld.MoveRotation(b->mBody, q);
        } else {
            mWorld.SetPosition(b->mBody, p);
            mWorld.SetRotation(b->mBody, q);
            // WriteBack copies mCurrPos into mPrevPos, so without this a teleport from x 0 to 10
            // would be drawn sweeping through about 5 halfway between steps.
            b->mPrevPos = b->mCurrPos = p;
            b->mPrevRot = b->mCurrRot = q;
        }
        b->mSyncedVersion = t->Version();
    }
    for (Collider *c : mStaticColliders) {
        Transform *t = c->transform();
        if (t->Version() == c->mSyncedVersion) continue;
        mWorld.SetColliderPose(c->mId, t->position(), t->rotation());
        c->mSyncedVersion = t->Version();
    }
    // Wheels and joints whose bodies were (re)made since the last step.
    for (WheelCollider *w : mPendingWheels) w->TryCreate();
    for (Joint *j : mPendingJoints) j->TryCreate();
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody *b : mBodies) {
        b->mPrevPos = b->mCurrPos;
        b->mPrevRot = b->mCurrRot;
        b->mCurrPos = mWorld.GetPosition(b->mBody);
        b->mCurrRot = mWorld.GetRotation(b->mBody);
        // A kinematic body takes its pose from the transform, so its transform is not written.
        if (!b->isKinematic) b->transform()->SetPositionAndRotation(b->mCurrPos, b->mCurrRot);
    }
    // Only now: writing a parent moved its children's transforms too.
    for (Rigidbody *b : mBodies) b->mSyncedVersion = b->transform()->Version();
}

namespace {

/// Behaviours on an object, disabled ones included, for contact messages. Collected as handles
/// first: a handler may destroy or deactivate anything.
void CollectReceivers(GameObject *inObject, std::vector<Ref<Component>> &outList) {
    if (!inObject || !inObject->activeInHierarchy()) return;
    for (auto &c : inObject->Components())
        if (c->GetType().isBehaviour) outList.emplace_back(c.get());
}

GameObject *OwnerOf(Collider *inCollider, Rigidbody *inBody) {
    if (inBody) return inBody->gameObject();
    return inCollider ? inCollider->gameObject() : nullptr;
}

} // namespace

void PhysicsSystem::Dispatch() {
    for (const CollisionEvent &e : mWorld.GetCollisionEvents()) {
        Collider *ca = ColliderOf(e.pair.colliderUserDataA);
        Collider *cb = ColliderOf(e.pair.colliderUserDataB);
        // A pair with a destroyed collider is dropped for both sides, its Exit included.
        if (!ca || !cb) continue;
        Rigidbody *ra = ca->attachedRigidbody(), *rb = cb->attachedRigidbody();
        Ref<Collider> refA(ca), refB(cb);
        Ref<Rigidbody> refRa(ra), refRb(rb);
        std::span<const ContactPoint> points = mWorld.GetContactPoints(e);
        for (int side = 0; side < 2; ++side) {
            Collider *self = side == 0 ? refA.Get() : refB.Get();
            Collider *other = side == 0 ? refB.Get() : refA.Get();
            Rigidbody *selfBody = side == 0 ? refRa.Get() : refRb.Get();
            Rigidbody *otherBody = side == 0 ? refRb.Get() : refRa.Get();
            // The handles are read again for each side, since a handler on the first side may have
            // destroyed a collider; the second side then hears nothing.
            if (!self || !other) break;
            Collision c;
            c.collider = other;
            c.rigidbody = otherBody;
            c.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
            // The event's values are seen from side A, so B gets them negated: (0, -3, 0) for A
            // becomes (0, 3, 0) for B.
            c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
            c.impulse = side == 0 ? e.impulse : -e.impulse;
            c.contacts = points;
            mScratch.clear();
            CollectReceivers(OwnerOf(self, selfBody), mScratch);
            // A collider on a child of the body's object also informs that child; the test keeps a
            // shared object from being told twice.
            if (selfBody && self->gameObject() != selfBody->gameObject()) CollectReceivers(self->gameObject(), mScratch);
            for (auto &r : mScratch) {
                // The cast holds because CollectReceivers admits only types flagged isBehaviour.
                // mScratch is shared and being walked here, so a handler must not start another
                // FixedStep.
                auto *b = static_cast<Behaviour *>(r.Get());
                if (!b) continue;
                switch (e.phase) {
                case ContactPhase::Enter: b->OnCollisionEnter(c); break;
                case ContactPhase::Stay: b->OnCollisionStay(c); break;
                case ContactPhase::Exit: b->OnCollisionExit(c); break;
                }
            }
        }
    }
    for (const TriggerEvent &e : mWorld.GetTriggerEvents()) {
        Ref<Collider> refA(ColliderOf(e.pair.colliderUserDataA)), refB(ColliderOf(e.pair.colliderUserDataB));
        for (int side = 0; side < 2; ++side) {
            Collider *self = side == 0 ? refA.Get() : refB.Get();
            Collider *other = side == 0 ? refB.Get() : refA.Get();
            if (!self || !other) break;
            mScratch.clear();
            CollectReceivers(self->gameObject(), mScratch);
            if (Rigidbody *body = self->attachedRigidbody(); body && body->gameObject() != self->gameObject())
                CollectReceivers(body->gameObject(), mScratch);
            for (auto &r : mScratch) {
                auto *b = static_cast<Behaviour *>(r.Get());
                // Read again for each receiver, as an earlier handler may have destroyed the other
                // collider.
                Collider *o = side == 0 ? refB.Get() : refA.Get();
                if (!b || !o) continue;
                switch (e.phase) {
                case ContactPhase::Enter: b->OnTriggerEnter(o); break;
                case ContactPhase::Stay: b->OnTriggerStay(o); break;
                case ContactPhase::Exit: b->OnTriggerExit(o); break;
                }
            }
        }
    }
}

// Dispatch comes last so handlers see the poses of this step, and transforms they move are caught
// by the version test of the next one.
void PhysicsSystem::FixedStep(float inDelta) {
    PushMovedTransforms();
    mWorld.Step(inDelta);
    WriteBack();
    Dispatch();
}

} // namespace eng
