/*
 * Ties a component's public fields and transform to a body in the physics world that lives while
 * the component is enabled. Fields may be written directly: mApplied remembers what the world was
 * last given, and ApplyFieldWrites pushes the differences at the start of a step and before calls
 * such as AddForce that depend on them. Pose setters write world and transform together and record
 * the transform's version, so the next step does not push the pose again. The previous and current
 * poses feed interpolated drawing.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/ComponentSupport.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace eng {

using physics_detail::ActiveWorld;
using physics_detail::NearestBody;

ENG_DEFINE_COMPONENT(Rigidbody)
void Rigidbody::Reflect(TypeBuilder<Rigidbody> &t) {
    t.Unique()
        .Field("mass", &Rigidbody::mass).Range(1e-3, 1e5)  // kilograms: a pebble to a truck
        .Field("drag", &Rigidbody::drag).Range(0, 1e3)
        .Field("angularDrag", &Rigidbody::angularDrag).Range(0, 1e3)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints).Range(0, 126)  // freeze bits 2..64
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Field("continuous", &Rigidbody::continuous);
}

void Rigidbody::OnEnable() { CreateBody(); }
// The body is rebuilt from the fields on the next enable, so its velocity and a custom centre of
// mass are lost.
void Rigidbody::OnDisable() { DestroyBody(); }

void Rigidbody::CreateBody() {
    PhysicsSystem *sys = PhysicsSystem::Current();
    if (!sys || mBody) return;
    Transform *t = transform();
    BodyDesc d;
    d.motion = isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
    d.mass = mass;
    d.position = t->position();
    d.rotation = t->rotation();
    d.linearDrag = drag;
    d.angularDrag = angularDrag;
    d.useGravity = useGravity;
    d.constraints = (uint32_t)constraints;
    d.detectCollisions = detectCollisions;
    d.continuousCollision = continuous;
    d.userData = PackUserData(this);
    mDepth = 0;
    Rigidbody *carrier = nullptr;
    // mDepth counts all ancestors, with or without a body, and must be final before sys->Add sorts
    // by it: a grandchild of a root gets 2. The carrier is the nearest ancestor with a live body.
    for (Transform *p = t->parent(); p; p = p->parent()) {
        ++mDepth;
        if (!carrier)
            if (auto *rb = p->gameObject()->GetComponent<Rigidbody>(); rb && rb->mBody) carrier = rb;
    }
    // A body enabled under a moving one starts with the velocity the carrier has at that point,
    // instead of standing still.
    if (carrier && !isKinematic) d.velocity = sys->world().GetPointVelocity(carrier->mBody, d.position);
    mBody = sys->world().CreateBody(d);
    RememberApplied();
    mCurrPos = mPrevPos = d.position;
    mCurrRot = mPrevRot = d.rotation;
    mSyncedVersion = t->Version();
    sys->Add(this);
    // Colliders that were made before this body (or as static geometry) join it now.
    std::vector<Collider *> colliders;
    gameObject()->GetComponentsInChildren(colliders);
    // A child with its own body is nearer to its colliders, so those are left to it.
    for (Collider *c : colliders)
        if (c->isActiveAndEnabled() && NearestBody(c) == this) c->Rebuild();
}

void Rigidbody::DestroyBody() {
    PhysicsSystem *sys = PhysicsSystem::Current();
    if (!sys || !mBody) return;
    sys->Remove(this);
    sys->world().DestroyBody(mBody);  // its colliders, joints and wheels go with it
    // Without the reset, CreateBody would take the stale handle for a live body and return early.
    mBody = {};
}

void Rigidbody::RememberApplied() {
    // The order must match the members of mApplied, and a field added to ApplyFieldWrites belongs
    // here too, or its change would be pushed again on each call.
    mApplied = {mass, drag, angularDrag, constraints, useGravity, isKinematic, detectCollisions};
}

void Rigidbody::ApplyFieldWrites() {
    PhysicsWorld *w = ActiveWorld();
    if (!w || !mBody) return;
    // Bit patterns, not values: a NaN written by mistake is pushed once, not on every step.
    auto changed = [](float a, float b) { return std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(b); };
    if (changed(mass, mApplied.mass)) w->SetMass(mBody, mass);
    if (changed(drag, mApplied.drag)) w->SetLinearDrag(mBody, drag);
    if (changed(angularDrag, mApplied.angularDrag)) w->SetAngularDrag(mBody, angularDrag);
    if (constraints != mApplied.constraints) w->SetConstraints(mBody, (uint32_t)constraints);
    if (useGravity != mApplied.useGravity) w->SetUseGravity(mBody, useGravity);
    if (isKinematic != mApplied.isKinematic) w->SetMotion(mBody, isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic);
    if (detectCollisions != mApplied.detectCollisions) w->SetDetectCollisions(mBody, detectCollisions);
    RememberApplied();
}

Vec3 Rigidbody::velocity() const { return ActiveWorld() ? ActiveWorld()->GetVelocity(mBody) : Vec3{}; }
void Rigidbody::SetVelocity(const Vec3 &v) {
    // After isKinematic = false is written directly, the world must hear of it first, because it
    // ignores velocities set on kinematic bodies.
    ApplyFieldWrites();
    if (auto *w = ActiveWorld()) w->SetVelocity(mBody, v);
}
Vec3 Rigidbody::angularVelocity() const { return ActiveWorld() ? ActiveWorld()->GetAngularVelocity(mBody) : Vec3{}; }
void Rigidbody::SetAngularVelocity(const Vec3 &v) {
    ApplyFieldWrites();
    if (auto *w = ActiveWorld()) w->SetAngularVelocity(mBody, v);
}
Vec3 Rigidbody::position() const { return mBody && ActiveWorld() ? ActiveWorld()->GetPosition(mBody) : transform()->position(); }
Quat Rigidbody::rotation() const { return mBody && ActiveWorld() ? ActiveWorld()->GetRotation(mBody) : transform()->rotation(); }

void Rigidbody::SetPosition(const Vec3 &p) {
    ApplyFieldWrites();
    // Writing the position the body already has would only ripple through the transform tree.
    if (mBody && p == mCurrPos && ActiveWorld() && ActiveWorld()->GetPosition(mBody) == p) return;
    if (auto *w = ActiveWorld()) w->SetPosition(mBody, p);
    transform()->SetPosition(p);
    // Otherwise PushMovedTransforms would take this for a game move and, for a dynamic body, reset
    // mPrevPos and undo the smoothing below.
    mSyncedVersion = transform()->Version();
    // A small correction keeps drawing smooth between steps; a teleport must not streak.
    if ((p - mCurrPos).LengthSq() > 4.0f) mPrevPos = p;
    // Set after the test, which needs the old value. The test compares squared lengths: a move of
    // 1.5 gives 2.25 and stays smooth, a move of 3 gives 9 and jumps.
    mCurrPos = p;
}

void Rigidbody::SetRotation(const Quat &q) {
    ApplyFieldWrites();
    if (auto *w = ActiveWorld()) w->SetRotation(mBody, q);
    transform()->SetRotation(q);
    mSyncedVersion = transform()->Version();
    // The same choice for turns: past 30 the previous rotation is replaced, so drawing does not
    // swing through the angles between.
    if (Angle(q, mCurrRot) > 30.0f) mPrevRot = q;
    mCurrRot = q;
}

Vec3 Rigidbody::centerOfMass() const { return ActiveWorld() ? ActiveWorld()->GetCenterOfMass(mBody) : Vec3{}; }
void Rigidbody::SetCenterOfMass(const Vec3 &c) {
    ApplyFieldWrites();
    if (auto *w = ActiveWorld()) w->SetCenterOfMass(mBody, c);
}
void Rigidbody::SetDrag(float d) {
    drag = d;
    if (auto *w = ActiveWorld()) w->SetLinearDrag(mBody, d);
    // Marks just this field as applied; direct writes to other fields stay pending for
    // ApplyFieldWrites. The field setters below follow the same pattern.
    mApplied.drag = drag;
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag = d;
    if (auto *w = ActiveWorld()) w->SetAngularDrag(mBody, d);
    mApplied.angularDrag = angularDrag;
}
void Rigidbody::SetMass(float m) {
    mass = m;
    if (auto *w = ActiveWorld()) w->SetMass(mBody, m);
    mApplied.mass = mass;
}
void Rigidbody::SetConstraints(int m) {
    constraints = m;
    if (auto *w = ActiveWorld()) w->SetConstraints(mBody, (uint32_t)m);
    mApplied.constraints = constraints;
}
void Rigidbody::SetDetectCollisions(bool d) {
    detectCollisions = d;
    if (auto *w = ActiveWorld()) w->SetDetectCollisions(mBody, d);
    mApplied.detectCollisions = detectCollisions;
}
void Rigidbody::SetKinematic(bool k) {
    isKinematic = k;
    if (auto *w = ActiveWorld()) w->SetMotion(mBody, k ? BodyMotion::Kinematic : BodyMotion::Dynamic);
    mApplied.isKinematic = isKinematic;
}
void Rigidbody::SetUseGravity(bool g) {
    useGravity = g;
    if (auto *w = ActiveWorld()) w->SetUseGravity(mBody, g);
    mApplied.useGravity = useGravity;
}
void Rigidbody::AddForce(const Vec3 &f, ForceMode m) {
    // A mass written just before must reach the world first, so that this force acts on the new
    // mass.
    ApplyFieldWrites();
    if (auto *w = ActiveWorld()) w->AddForce(mBody, f, m);
}
void Rigidbody::AddForceAtPosition(const Vec3 &f, const Vec3 &p, ForceMode m) {
    ApplyFieldWrites();
    if (auto *w = ActiveWorld()) w->AddForceAtPosition(mBody, f, p, m);
}
void Rigidbody::AddTorque(const Vec3 &t, ForceMode m) {
    ApplyFieldWrites();
    if (auto *w = ActiveWorld()) w->AddTorque(mBody, t, m);
}
void Rigidbody::AddExplosionForce(float f, const Vec3 &c, float r, float up, ForceMode m) {
    ApplyFieldWrites();
    if (auto *w = ActiveWorld()) w->AddExplosionForce(mBody, f, c, r, up, m);
}

void Rigidbody::InterpolatedPose(float inAlpha, Vec3 &outPos, Quat &outRot) const {
    // An alpha of 0 gives the previous pose and 1 the current one: from x 2 to 4, 0.25 gives 2.5.
    outPos = Lerp(mPrevPos, mCurrPos, inAlpha);
    outRot = Nlerp(mPrevRot, mCurrRot, inAlpha);
}

} // namespace eng
