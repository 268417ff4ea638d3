// PhysicsWorld: turning Bullet's contact manifolds into Enter / Stay / Exit events.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>

namespace eng {

using namespace physics_detail;

namespace {

// Sorting brings a pair's points together even when they come from different manifolds. The
// sequence number breaks ties, so the order is fixed although std::sort is not stable.
bool RawLess(const RawContact &inA, const RawContact &inB) {
    if (!(inA.key == inB.key)) return inA.key < inB.key;
    return inA.sequence < inB.sequence;
}

} // namespace

// Runs at the end of Step and replaces the previous step's results. Spans handed out by the event
// getters view these vectors, so they are good until the next Step.
void PhysicsWorld::Impl::GatherContacts() {
    mRaw.clear();
    mPairs.clear();
    mCollisionEvents.clear();
    mTriggerEvents.clear();
    mPoints.clear();

    // 1. Every touching point, tagged with its canonical collider pair.
    uint32_t sequence = 0;
    int count = mDispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold *m = mDispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject *o0 = m->getBody0();
        const btCollisionObject *o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint &pt = m->getContactPoint(j);
            // A body's colliders share one Bullet object, so the point's child index is needed as
            // well to find the collider that was touched.
            uint32_t s0 = ResolveCollider(o0, pt.m_index0), s1 = ResolveCollider(o1, pt.m_index1);
            if (s0 == kNoSlot || s1 == kNoSlot) continue;
            const ColliderRec &c0 = mColliders.At(s0);
            const ColliderRec &c1 = mColliders.At(s1);
            bool trigger = c0.isTrigger || c1.isTrigger;
            // Distance is negative when overlapping. Solid pairs count up to kContactOffset apart,
            // while a trigger needs real contact: a gap of 0.001 is dropped for it.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            if (!LayersCollide(c0.layer, c1.layer)) continue;
            // Bullet's normal points from body 1 toward body 0.
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBt(pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            cp.impulse = pt.getAppliedImpulse();
            RawContact raw;
            raw.key.kind = trigger ? 1 : 0;
            raw.key.a = ColliderHandle(s0);
            raw.key.b = ColliderHandle(s1);
            raw.slotA = s0;
            raw.slotB = s1;
            // The smaller handle becomes A, so a pair has the same key whichever order Bullet
            // reports it in. Slots and normal must turn with it, which keeps the normal pointing
            // from B toward A.
            if (raw.key.b < raw.key.a) {
                std::swap(raw.key.a, raw.key.b);
                std::swap(raw.slotA, raw.slotB);
                cp.normal = -cp.normal;
            }
            raw.sequence = sequence++;
            raw.point = cp;
            mRaw.push_back(raw);
        }
    }
    std::sort(mRaw.begin(), mRaw.end(), RawLess);

    // 2. Group into pairs, with what an Exit will need once the colliders are gone.
    for (uint32_t i = 0; i < mRaw.size();) {
        // If entries 0 to 2 share a key and entry 3 differs, the pair gets firstRaw 0 and rawCount
        // 3, and the scan goes on at 3.
        uint32_t end = i + 1;
        while (end < mRaw.size() && mRaw[end].key == mRaw[i].key) ++end;
        const RawContact &r = mRaw[i];
        const ColliderRec &ca = mColliders.At(r.slotA);
        const ColliderRec &cb = mColliders.At(r.slotB);
        PairRecord p;
        p.key = r.key;
        p.pair.colliderA = r.key.a;
        p.pair.colliderB = r.key.b;
        p.pair.bodyA = BodyHandle(ca.body);
        p.pair.bodyB = BodyHandle(cb.body);
        p.pair.colliderUserDataA = ca.userData;
        p.pair.colliderUserDataB = cb.userData;
        p.pair.bodyUserDataA = ca.body != kNoSlot ? mBodies.At(ca.body).userData : 0;
        p.pair.bodyUserDataB = cb.body != kNoSlot ? mBodies.At(cb.body).userData : 0;
        p.firstRaw = i;
        p.rawCount = end - i;
        mPairs.push_back(p);
        i = end;
    }

    // 3. Compare with the previous step's pairs (both sorted by key).
    auto emit = [&](ContactPhase inPhase, const PairRecord &inPair, bool inHasPoints) {
        // Trigger events carry the phase and the pair but no points, velocity or impulse.
        if (inPair.key.kind == 1) {
            mTriggerEvents.push_back({inPhase, inPair.pair});
            return;
        }
        CollisionEvent e;
        e.phase = inPhase;
        e.pair = inPair.pair;
        // An Exit comes from the previous step's record, whose firstRaw refers to an mRaw that has
        // since been overwritten, so its points must not be read.
        if (inHasPoints) {
            auto velocity = [&](BodyId inBody) {
                // Uses the velocity saved before the solver ran, as the present one already
                // includes the bounce. A side without a live body counts as still: A at 5 and B at
                // -3 along x give 8.
                const BodyRec *b = Body(inBody);
                return b ? b->preStepVelocity : Vec3{};
            };
            e.relativeVelocity = velocity(inPair.pair.bodyA) - velocity(inPair.pair.bodyB);
            e.firstPoint = static_cast<uint32_t>(mPoints.size());
            e.pointCount = inPair.rawCount;
            Vec3 normal;
            for (uint32_t k = 0; k < inPair.rawCount; ++k) {
                const ContactPoint &cp = mRaw[inPair.firstRaw + k].point;
                mPoints.push_back(cp);
                // Normals are summed unweighted and normalized at the end: (1,0,0) and (0,1,0)
                // give about (0.71, 0.71, 0). Opposed normals can cancel to zero. Impulses add as
                // vectors along their own normals.
                normal += cp.normal;
                e.impulse += cp.normal * cp.impulse;
            }
            e.normal = normal.Normalized();
        }
        mCollisionEvents.push_back(e);
    };
    size_t a = 0, b = 0;
    // Merges two sorted lists. With current keys 2, 5 and previous keys 2, 3 it emits Stay 2, Exit
    // 3, Enter 5.
    while (a < mPairs.size() || b < mPreviousPairs.size()) {
        if (b == mPreviousPairs.size() || (a < mPairs.size() && mPairs[a].key < mPreviousPairs[b].key)) {
            emit(ContactPhase::Enter, mPairs[a++], true);
        } else if (a == mPairs.size() || mPreviousPairs[b].key < mPairs[a].key) {
            emit(ContactPhase::Exit, mPreviousPairs[b++], false);
        } else {
            emit(ContactPhase::Stay, mPairs[a++], true);
            ++b;
        }
    }
    // This step's pairs become the baseline for the next, still sorted. The old list, now in
    // mPairs, is cleared by the next call.
    std::swap(mPairs, mPreviousPairs);
}

std::span<const CollisionEvent> PhysicsWorld::GetCollisionEvents() const { return mImpl->mCollisionEvents; }

std::span<const TriggerEvent> PhysicsWorld::GetTriggerEvents() const { return mImpl->mTriggerEvents; }

// Takes an event from the latest Step, since firstPoint indexes the current mPoints. Events
// without points, such as an Exit, give an empty span.
std::span<const ContactPoint> PhysicsWorld::GetContactPoints(const CollisionEvent &inEvent) const {
    const auto &points = mImpl->mPoints;
    if (inEvent.pointCount == 0 || inEvent.firstPoint + inEvent.pointCount > points.size()) return {};
    return std::span<const ContactPoint>(points).subspan(inEvent.firstPoint, inEvent.pointCount);
}

// Refilled by Step with the joints that broke during it; a joint is reported once, and its id
// stays valid for IsJointBroken until it is destroyed.
std::span<const JointId> PhysicsWorld::GetBrokenJoints() const { return mImpl->mBrokenJoints; }

} // namespace eng
