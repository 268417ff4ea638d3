// PhysicsWorld: ray casts and sphere sweeps.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldImpl.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

namespace eng {

using namespace physics_detail;

namespace {

// Runs ray casts and sphere sweeps through Bullet with callbacks that keep the nearest hit a
// RayFilter lets through. Filtering takes two steps: whole objects are tested before the exact
// shape test, then the collider that was hit is tested, because one body can hold parts on several
// layers. The callbacks record a fraction of the path and a collider slot, which the PhysicsWorld
// methods turn into distance, point and handles. The result struct is written only when a query
// returns true.
constexpr float kMaxRayDistance = 100000.0f;

/// The body a query ignores, as a slot (kNoSlot when it names none that lives).
uint32_t IgnoredSlot(const PhysicsWorld::Impl &inImpl, const RayFilter &inFilter) {
    return inImpl.Body(inFilter.ignoreBody) ? inFilter.ignoreBody.Slot() : kNoSlot;
}

/// Whether a query with this filter looks at the object at all (the broadphase's question).
bool PassesFilter(const PhysicsWorld::Impl &inImpl, const RayFilter &inFilter, uint32_t inIgnoreSlot, const btBroadphaseProxy *inProxy) {
    auto *o = static_cast<const btCollisionObject *>(inProxy->m_clientObject);
    PhysicsWorld::Impl::ObjectInfo info = inImpl.Describe(o);
    // Colliders without a body also carry kNoSlot, so the first test keeps them in play when no
    // body is ignored. Triggers riding on the ignored body are skipped too, as Describe gives them
    // its slot.
    if (info.body != kNoSlot && info.body == inIgnoreSlot) return false;
    if (!info.detect) return false;
    if (info.trigger && inFilter.ignoreTriggers) return false;
    // A body's layerBits join the layers of all its solid parts. With parts on layers 2 and 5 the
    // bits are 0x24, so a mask of 0x20 passes the body here and HitSlot later refuses the layer 2
    // part.
    return (info.layerBits & inFilter.layerMask) != 0;
}

/// The collider slot a hit belongs to; false for a body's child collider that cannot be resolved or
/// lies on a layer the filter leaves out. Compound children report their index as the "triangle" of
/// the local shape info.
bool HitSlot(const PhysicsWorld::Impl &inImpl, const RayFilter &inFilter, const btCollisionObject *inObject,
             const btCollisionWorld::LocalShapeInfo *inShapeInfo, uint32_t &outSlot) {
    if (inObject->getUserIndex2() != kBodyObject) {
        // Such an object stands for one collider on one layer, which PassesFilter has already
        // checked in full.
        outSlot = static_cast<uint32_t>(inObject->getUserIndex());
        return true;
    }
    // With -1 ResolveCollider can still name the collider if the body has exactly one solid part;
    // otherwise it gives kNoSlot.
    const int child = inShapeInfo ? inShapeInfo->m_triangleIndex : -1;
    outSlot = inImpl.ResolveCollider(inObject, child);
    return outSlot != kNoSlot && ((inFilter.layerMask >> inImpl.mColliders.At(outSlot).layer) & 1u);
}

class ClosestFilteredRay final : public btCollisionWorld::RayResultCallback {
public:
    ClosestFilteredRay(const PhysicsWorld::Impl &inImpl, const RayFilter &inFilter) : mImpl(inImpl), mFilter(inFilter) {
        // GJK gives exact hits on spheres and capsules; the default sub-simplex cast is approximate.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        mIgnoreSlot = IgnoredSlot(mImpl, inFilter);
    }

    // Stands in for Bullet's group and mask test, which could not tell objects apart here: they
    // are all registered with AllFilter.
    bool needsCollision(btBroadphaseProxy *inProxy) const override { return PassesFilter(mImpl, mFilter, mIgnoreSlot, inProxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult &inResult, bool inNormalInWorldSpace) override {
        // On a tie the earlier hit stays.
        if (inResult.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btCollisionObject *o = inResult.m_collisionObject;
        uint32_t slot = kNoSlot;
        // A refused part must leave the fraction as it was, or it would hide colliders behind it.
        if (!HitSlot(mImpl, mFilter, o, inResult.m_localShapeInfo, slot)) return m_closestHitFraction;
        m_closestHitFraction = inResult.m_hitFraction;
        // The ray callback's hasHit() looks at this pointer, so an accepted hit has to set it.
        m_collisionObject = o;
        mSlot = slot;
        mNormal = inNormalInWorldSpace ? inResult.m_hitNormalLocal : o->getWorldTransform().getBasis() * inResult.m_hitNormalLocal;
        return inResult.m_hitFraction;
    }

    uint32_t mSlot = kNoSlot;
    btVector3 mNormal{0, 0, 0};

private:
    const PhysicsWorld::Impl &mImpl;
    // Held by reference, so the caller's filter must outlive the callback; both queries build
    // theirs on the stack for a single test.
    const RayFilter &mFilter;
    uint32_t mIgnoreSlot = kNoSlot;
};

/// The sweep's counterpart of ClosestFilteredRay: same filter, same resolution of compound children.
class ClosestFilteredSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    ClosestFilteredSweep(const PhysicsWorld::Impl &inImpl, const RayFilter &inFilter) : mImpl(inImpl), mFilter(inFilter) {
        mIgnoreSlot = IgnoredSlot(mImpl, inFilter);
    }

    bool needsCollision(btBroadphaseProxy *inProxy) const override { return PassesFilter(mImpl, mFilter, mIgnoreSlot, inProxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult &inResult, bool inNormalInWorldSpace) override {
        if (inResult.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btCollisionObject *o = inResult.m_hitCollisionObject;
        uint32_t slot = kNoSlot;
        if (!HitSlot(mImpl, mFilter, o, inResult.m_localShapeInfo, slot)) return m_closestHitFraction;
        // For sweeps hasHit() compares this fraction with 1, so no object pointer needs storing.
        m_closestHitFraction = inResult.m_hitFraction;
        mSlot = slot;
        mPoint = inResult.m_hitPointLocal;  // world space for sweeps, whatever the name says
        mNormal = inNormalInWorldSpace ? inResult.m_hitNormalLocal : o->getWorldTransform().getBasis() * inResult.m_hitNormalLocal;
        return inResult.m_hitFraction;
    }

    uint32_t mSlot = kNoSlot;
    btVector3 mPoint{0, 0, 0};
    btVector3 mNormal{0, 0, 0};

private:
    const PhysicsWorld::Impl &mImpl;
    const RayFilter &mFilter;
    uint32_t mIgnoreSlot = kNoSlot;
};

} // namespace

// Sweeps from inOrigin along the normalized direction; the length of inDirection has no effect on
// the reach.
bool PhysicsWorld::SphereCast(const Vec3 &inOrigin, float inRadius, const Vec3 &inDirection, float inMaxDistance,
                              const RayFilter &inFilter, RayHit &outHit) const {
    ENG_ASSERT(std::isfinite(inOrigin.x) && std::isfinite(inOrigin.y) && std::isfinite(inOrigin.z) &&
                   std::isfinite(inDirection.x) && std::isfinite(inDirection.y) && std::isfinite(inDirection.z) &&
                   std::isfinite(inRadius) && !std::isnan(inMaxDistance),
               "physics input must be finite");
    Vec3 dir = inDirection.Normalized();
    // An infinite distance is allowed and is cut here. Left infinite, it would turn a zero
    // component of dir into NaN in the end point.
    float length = std::min(inMaxDistance, kMaxRayDistance);
    // The negated comparisons also reject NaN, which a plain "<= 0" would let through when asserts
    // are compiled out.
    if (dir == Vec3{} || !(length > 0.0f) || !(inRadius > 0.0f)) return false;
    btSphereShape sphere(inRadius);
    btTransform from(btQuaternion::getIdentity(), ToBt(inOrigin));
    btTransform to(btQuaternion::getIdentity(), ToBt(inOrigin + dir * length));
    ClosestFilteredSweep sweep(*mImpl, inFilter);
    mImpl->mWorld->convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.hasHit() || sweep.mSlot == kNoSlot) return false;
    const ColliderRec &c = mImpl->mColliders.At(sweep.mSlot);
    Vec3 n = FromBt(sweep.mNormal).Normalized();
    // The normal faces the sphere: against the direction of travel.
    if (Dot(n, dir) > 0.0f) n = -n;
    // This is how far the sphere's centre travels, not the distance to the contact point: a
    // fraction of 0.25 over a length of 40 gives 10.
    outHit.distance = sweep.m_closestHitFraction * length;
    outHit.point = FromBt(sweep.mPoint);
    outHit.normal = n;
    outHit.collider = mImpl->ColliderHandle(sweep.mSlot);
    outHit.body = mImpl->BodyHandle(c.body);
    outHit.colliderUserData = c.userData;
    return true;
}

bool PhysicsWorld::RayCast(const Vec3 &inOrigin, const Vec3 &inDirection, float inMaxDistance, const RayFilter &inFilter,
                           RayHit &outHit) const {
    ENG_ASSERT(std::isfinite(inOrigin.x) && std::isfinite(inOrigin.y) && std::isfinite(inOrigin.z) &&
                   std::isfinite(inDirection.x) && std::isfinite(inDirection.y) && std::isfinite(inDirection.z) &&
                   !std::isnan(inMaxDistance),
               "physics input must be finite");
    Vec3 dir = inDirection.Normalized();
    float length = std::min(inMaxDistance, kMaxRayDistance);
    if (dir == Vec3{} || !(length > 0.0f)) return false;
    btVector3 from = ToBt(inOrigin), to = ToBt(inOrigin + dir * length);
    ClosestFilteredRay ray(*mImpl, inFilter);
    mImpl->mWorld->rayTest(from, to, ray);
    // The slot is checked as well because At() below needs a real one.
    if (!ray.hasHit() || ray.mSlot == kNoSlot) return false;
    const ColliderRec &c = mImpl->mColliders.At(ray.mSlot);
    outHit.distance = ray.m_closestHitFraction * length;
    // Rebuilt from the distance set just above, so that line has to come first.
    outHit.point = inOrigin + dir * outHit.distance;
    // Unlike in SphereCast, the normal keeps the side Bullet reported and is not turned against
    // the ray.
    outHit.normal = FromBt(ray.mNormal).Normalized();
    outHit.collider = mImpl->ColliderHandle(ray.mSlot);
    outHit.body = mImpl->BodyHandle(c.body);
    outHit.colliderUserData = c.userData;
    return true;
}

} // namespace eng
