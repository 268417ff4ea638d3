/*
 * Turns collider components into shapes in the physics world and keeps each shape's id and owning
 * body in step with the component. Rebuild is the central path: it drops the old shape, finds the
 * nearest Rigidbody, fills a ColliderDesc with pose and surface values, and lets the subclass's
 * Describe add scaled geometry before the shape is created. Enabling and disabling normally just
 * toggle the existing shape. Without a current physics system or world these steps do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ComponentSupport.h"

#include <algorithm>
#include <cmath>

namespace eng {

using physics_detail::ActiveWorld;
using physics_detail::NearestBody;

ENG_DEFINE_COMPONENT(Collider)
void Collider::Reflect(TypeBuilder<Collider> &t) {
    // Ranges: what a surface can be. Beyond them the contact solver gets values it cannot take.
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("friction", &Collider::friction).Range(0, 10)
        .Field("bounciness", &Collider::bounciness).Range(0, 1);
}

Rigidbody *Collider::attachedRigidbody() const { return mBody.Get(); }

// Stores the flag as well as passing it on, because Rebuild reads the field when it makes the next
// shape.
void Collider::SetTrigger(bool inTrigger) {
    isTrigger = inTrigger;
    if (auto *w = ActiveWorld()) w->SetColliderTrigger(mId, inTrigger);
}

void Collider::OnEnable() {
    PhysicsWorld *w = ActiveWorld();
    if (!w) return;
    // The shape's pose is relative to its body, so it can be reused only while the nearest body is
    // unchanged; null on both sides counts as unchanged for static geometry.
    if (w->IsValid(mId) && NearestBody(this) == mBody.Get())
        w->SetColliderEnabled(mId, true);
    else
        Rebuild();
}

void Collider::OnDisable() {
    // Keeps mId and mBody, which lets OnEnable switch the same shape back on.
    if (auto *w = ActiveWorld()) w->SetColliderEnabled(mId, false);
}

void Collider::OnDestroy() { DestroyShape(); }

void Collider::DestroyShape() {
    PhysicsSystem *sys = PhysicsSystem::Current();
    if (!sys) return;
    // Must run before mBody is cleared below: Rebuild registers only colliders without a body.
    if (!mBody) sys->Remove(this);
    sys->world().DestroyCollider(mId);
    mId = {};
    mBody = nullptr;
}

void Collider::Rebuild() {
    PhysicsSystem *sys = PhysicsSystem::Current();
    if (!sys) return;
    // Comes before the HasShape test, so a collider left with no geometry also loses its old
    // shape.
    DestroyShape();
    if (!HasShape()) return;
    Rigidbody *rb = NearestBody(this);
    Transform *t = transform();
    ColliderDesc d;
    if (rb) {
        Transform *bt = rb->transform();
        d.body = rb->bodyId();
        d.position = bt->InverseTransformPoint(t->position());
        d.rotation = (bt->rotation().Conjugate() * t->rotation()).Normalized();
    } else {
        d.position = t->position();
        d.rotation = t->rotation();
    }
    d.isTrigger = isTrigger;
    // A rebuild on a disabled collider still creates the shape, but out of the world.
    d.enabled = isActiveAndEnabled();
    d.friction = friction;
    d.bounciness = bounciness;
    d.layer = gameObject()->layer();
    d.userData = PackUserData(this);
    Describe(d, t->lossyScale());
    mId = sys->world().CreateCollider(d);
    mBody = rb;
    mSyncedVersion = t->Version();
    if (!rb) sys->Add(this);
}

ENG_DEFINE_COMPONENT(BoxCollider)
void BoxCollider::Reflect(TypeBuilder<BoxCollider> &t) {
    t.Field("center", &BoxCollider::center).Range(-1e4, 1e4).Field("size", &BoxCollider::size).Range(0, 1e4);
}
void BoxCollider::Describe(ColliderDesc &d, const Vec3 &s) const {
    d.shape = ColliderShape::Box;
    d.center = Scale(center, s);
    // A mirrored axis flips the centre but not the extent: x scale -2 turns centre 1 into -2 and
    // size 1 into 2.
    d.size = {std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)};
}

static float MaxAbs(const Vec3 &s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

ENG_DEFINE_COMPONENT(SphereCollider)
void SphereCollider::Reflect(TypeBuilder<SphereCollider> &t) {
    t.Field("center", &SphereCollider::center).Range(-1e4, 1e4).Field("radius", &SphereCollider::radius).Range(0, 1e4);
}
void SphereCollider::Describe(ColliderDesc &d, const Vec3 &s) const {
    d.shape = ColliderShape::Sphere;
    d.center = Scale(center, s);
    // A sphere cannot stretch, so the largest axis wins: scale (1, -3, 2) turns radius 0.5 into
    // 1.5.
    d.radius = radius * MaxAbs(s);
}

ENG_DEFINE_COMPONENT(CapsuleCollider)
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider> &t) {
    t.Field("center", &CapsuleCollider::center).Range(-1e4, 1e4)
        .Field("radius", &CapsuleCollider::radius).Range(0, 1e4)
        .Field("height", &CapsuleCollider::height).Range(0, 1e4)
        .Field("direction", &CapsuleCollider::direction).Range(0, 2);
}
void CapsuleCollider::Describe(ColliderDesc &d, const Vec3 &s) const {
    d.shape = ColliderShape::Capsule;
    d.center = Scale(center, s);
    // Code can set the public field outside the reflected range; clamping keeps the index into s
    // valid.
    int axis = std::clamp(direction, 0, 2);
    float along = std::fabs(s[axis]);
    // With axis 1 and scale (2, 3, -4), along is 3 and across is 4, so radius 0.5 becomes 2 and
    // height 2 becomes 6.
    float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    d.radius = radius * across;
    d.height = height * along;
    d.direction = axis;
}

ENG_DEFINE_COMPONENT(MeshCollider)
void MeshCollider::Reflect(TypeBuilder<MeshCollider> &) {}
void MeshCollider::SetMesh(std::vector<Vec3> inVertices, std::vector<uint32_t> inIndices) {
    mVertices = std::move(inVertices);
    mIndices = std::move(inIndices);
    if (isActiveAndEnabled()) Rebuild();
}
void MeshCollider::Describe(ColliderDesc &d, const Vec3 &s) const {
    d.shape = ColliderShape::TriangleMesh;
    mScaled.resize(mVertices.size());
    // Scales from the untouched source vertices, so repeated rebuilds never compound the scale.
    // The result is a member because the description only holds a span, which must outlive this
    // call.
    for (size_t i = 0; i < mVertices.size(); ++i) mScaled[i] = Scale(mVertices[i], s);
    d.vertices = mScaled;
    d.indices = mIndices;
}

} // namespace eng
