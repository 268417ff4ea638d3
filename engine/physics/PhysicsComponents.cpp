// Rigidbody, colliders, wheels and joints: the components over PhysicsWorld.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <bit>
#include <cstdint>

namespace eng {

namespace {
// Null when no PhysicsSystem is current; the callers here test for it, so components tolerate
// running without physics.
PhysicsWorld *World_() {
    PhysicsSystem *s = PhysicsSystem::Current();
    return s ? &s->world() : nullptr;
}

/// The nearest Rigidbody at or above an object whose body exists.
Rigidbody *NearestBody(const Component *inFrom) {
    // The walk stops at the first Rigidbody it meets. If that one has no body yet the answer is
    // null, not a Rigidbody further up, so a collider under it is built as static geometry until
    // CreateBody rebuilds it.
    for (Transform *t = inFrom->transform(); t; t = t->parent())
        if (auto *rb = t->gameObject()->GetComponent<Rigidbody>()) return rb->bodyId() ? rb : nullptr;
    return nullptr;
}
} // namespace

// Packs an object id into 64-bit user data: index in the high half, generation in the low half.
// Index 5 with generation 2 becomes 0x0000000500000002. The index is widened before the shift,
// since shifting a 32-bit value by 32 is undefined.
uint64_t PackUserData(const Object *inObject) {
    ObjectId id = inObject->GetId();
    return (uint64_t(id.index) << 32) | id.generation;
}

static Object *Unpack(uint64_t inData) { return ObjectTable::Resolve({uint32_t(inData >> 32), uint32_t(inData & 0xffffffffu)}); }
// The dynamic_cast gives null when the data resolves to nothing or to an object of another type,
// so callers must check the result.
Collider *PhysicsSystem::ColliderOf(uint64_t inData) { return dynamic_cast<Collider *>(Unpack(inData)); }
Rigidbody *PhysicsSystem::BodyOf(uint64_t inData) { return dynamic_cast<Rigidbody *>(Unpack(inData)); }

// --- Rigidbody -------------------------------------------------------------------------------------

ENG_DEFINE_COMPONENT(Rigidbody)
void Rigidbody::Reflect(TypeBuilder<Rigidbody> &t) {
    t.Unique()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Field("continuous", &Rigidbody::continuous);
}

void Rigidbody::OnEnable() { CreateBody(); }
void Rigidbody::OnDisable() { DestroyBody(); }

// Creates the body from the fields and the transform's pose, then takes over the colliders below
// it. Does nothing when the body exists already, so a second call cannot make a second one.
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
    // mDepth counts the ancestors: 0 for a root object, 2 for a grandchild. The loop runs to the
    // root for that count, while the carrier is settled at the first ancestor whose body exists; a
    // Rigidbody without a body is passed over.
    mDepth = 0;
    Rigidbody *carrier = nullptr;
    for (Transform *p = t->parent(); p; p = p->parent()) {
        ++mDepth;
        if (!carrier)
            if (auto *rb = p->gameObject()->GetComponent<Rigidbody>(); rb && rb->mBody) carrier = rb;
    }
    // A dynamic body made under a moving one starts with the carrier's velocity at that point, so
    // it is not left behind at rest.
    if (carrier && !isKinematic) d.velocity = sys->world().GetPointVelocity(carrier->mBody, d.position);
    mBody = sys->world().CreateBody(d);
    // The descriptor carried these values already; recording them keeps the next ApplyFieldWrites
    // from pushing them again.
    RememberApplied();
    // Both ends of the interpolation start at the same pose, so the first drawn frames do not
    // blend from an old one.
    mCurrPos = mPrevPos = d.position;
    mCurrRot = mPrevRot = d.rotation;
    mSyncedVersion = t->Version();
    sys->Add(this);
    // Colliders that were made before this body (or as static geometry) join it now.
    std::vector<Collider *> colliders;
    // This must follow the assignment of mBody, because NearestBody returns this Rigidbody only
    // once its body exists. Colliders under a nested Rigidbody fail the test below and stay with
    // that one. Disabled ones are skipped and choose their body in Collider::OnEnable.
    gameObject()->GetComponentsInChildren(colliders);
    for (Collider *c : colliders)
        if (c->isActiveAndEnabled() && NearestBody(c) == this) c->Rebuild();
}

void Rigidbody::DestroyBody() {
    PhysicsSystem *sys = PhysicsSystem::Current();
    if (!sys || !mBody) return;
    sys->Remove(this);
    sys->world().DestroyBody(mBody);  // its colliders, joints and wheels go with it
    // An empty handle is what lets CreateBody run again on the next enable.
    mBody = {};
}

// The values are matched by position, so their order must follow the members of mApplied.
void Rigidbody::RememberApplied() {
    mApplied = {mass, drag, angularDrag, constraints, useGravity, isKinematic, detectCollisions};
}

// Compares the fields with the values last given to the world and pushes just the differences.
// Methods that set velocity or pose or add forces call it first: after mass is written as 2, an
// impulse of 10 changes the velocity by 5, not by an amount based on the old mass.
void Rigidbody::ApplyFieldWrites() {
    PhysicsWorld *w = World_();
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

// The getters do not push pending field writes. Without a world velocities read as zero, while
// position and rotation fall back to the transform.
Vec3 Rigidbody::velocity() const { return World_() ? World_()->GetVelocity(mBody) : Vec3{}; }
void Rigidbody::SetVelocity(const Vec3 &v) {
    ApplyFieldWrites();
    if (auto *w = World_()) w->SetVelocity(mBody, v);
}
Vec3 Rigidbody::angularVelocity() const { return World_() ? World_()->GetAngularVelocity(mBody) : Vec3{}; }
void Rigidbody::SetAngularVelocity(const Vec3 &v) {
    ApplyFieldWrites();
    if (auto *w = World_()) w->SetAngularVelocity(mBody, v);
}
Vec3 Rigidbody::position() const { return mBody && World_() ? World_()->GetPosition(mBody) : transform()->position(); }
Quat Rigidbody::rotation() const { return mBody && World_() ? World_()->GetRotation(mBody) : transform()->rotation(); }

// Moves the body and the transform together, so neither waits for a step to catch up with the
// other.
void Rigidbody::SetPosition(const Vec3 &p) {
    ApplyFieldWrites();
    // Writing the position the body already has would only ripple through the transform tree.
    if (mBody && p == mCurrPos && World_() && World_()->GetPosition(mBody) == p) return;
    if (auto *w = World_()) w->SetPosition(mBody, p);
    transform()->SetPosition(p);
    // Read after the transform write, so the recorded version includes this change.
    mSyncedVersion = transform()->Version();
    // A small correction keeps drawing smooth between steps; a teleport must not streak.
    if ((p - mCurrPos).LengthSq() > 4.0f) mPrevPos = p;
    // The distance test needs the old mCurrPos, so this comes last. The limit of 4 is a squared
    // distance: a move of 1.5 gives 2.25 and still blends from mPrevPos, a move of 3 gives 9 and
    // snaps.
    mCurrPos = p;
}

void Rigidbody::SetRotation(const Quat &q) {
    ApplyFieldWrites();
    if (auto *w = World_()) w->SetRotation(mBody, q);
    transform()->SetRotation(q);
    mSyncedVersion = transform()->Version();
    // Same idea as for positions: a larger turn drops the blend from the old rotation, a smaller
    // one is smoothed.
    if (Angle(q, mCurrRot) > 30.0f) mPrevRot = q;
    mCurrRot = q;
}

Vec3 Rigidbody::centerOfMass() const { return World_() ? World_()->GetCenterOfMass(mBody) : Vec3{}; }
void Rigidbody::SetCenterOfMass(const Vec3 &c) {
    ApplyFieldWrites();
    if (auto *w = World_()) w->SetCenterOfMass(mBody, c);
}
// The setters from here to SetUseGravity write the field, the world and one entry of mApplied.
// Updating just that entry avoids a second push and leaves direct writes to other fields pending.
// Without a world the field keeps the value for CreateBody to read.
void Rigidbody::SetDrag(float d) {
    drag = d;
    if (auto *w = World_()) w->SetLinearDrag(mBody, d);
    mApplied.drag = drag;
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag = d;
    if (auto *w = World_()) w->SetAngularDrag(mBody, d);
    mApplied.angularDrag = angularDrag;
}
void Rigidbody::SetMass(float m) {
    mass = m;
    if (auto *w = World_()) w->SetMass(mBody, m);
    mApplied.mass = mass;
}
void Rigidbody::SetConstraints(int m) {
    constraints = m;
    if (auto *w = World_()) w->SetConstraints(mBody, (uint32_t)m);
    mApplied.constraints = constraints;
}
void Rigidbody::SetDetectCollisions(bool d) {
    detectCollisions = d;
    if (auto *w = World_()) w->SetDetectCollisions(mBody, d);
    mApplied.detectCollisions = detectCollisions;
}
void Rigidbody::SetKinematic(bool k) {
    isKinematic = k;
    if (auto *w = World_()) w->SetMotion(mBody, k ? BodyMotion::Kinematic : BodyMotion::Dynamic);
    mApplied.isKinematic = isKinematic;
}
void Rigidbody::SetUseGravity(bool g) {
    useGravity = g;
    if (auto *w = World_()) w->SetUseGravity(mBody, g);
    mApplied.useGravity = useGravity;
}
// Pending field writes go first here and in the three methods below, because mass and motion type
// decide what a force does.
void Rigidbody::AddForce(const Vec3 &f, ForceMode m) {
    ApplyFieldWrites();
    if (auto *w = World_()) w->AddForce(mBody, f, m);
}
void Rigidbody::AddForceAtPosition(const Vec3 &f, const Vec3 &p, ForceMode m) {
    ApplyFieldWrites();
    if (auto *w = World_()) w->AddForceAtPosition(mBody, f, p, m);
}
void Rigidbody::AddTorque(const Vec3 &t, ForceMode m) {
    ApplyFieldWrites();
    if (auto *w = World_()) w->AddTorque(mBody, t, m);
}
void Rigidbody::AddExplosionForce(float f, const Vec3 &c, float r, float up, ForceMode m) {
    ApplyFieldWrites();
    if (auto *w = World_()) w->AddExplosionForce(mBody, f, c, r, up, m);
}

// Alpha 0 gives the previous pose and 1 the current one: x going from 2 to 6 reads 3 at alpha
// 0.25. It uses the stored poses alone, so it needs no world.
void Rigidbody::InterpolatedPose(float inAlpha, Vec3 &outPos, Quat &outRot) const {
    outPos = Lerp(mPrevPos, mCurrPos, inAlpha);
    outRot = Nlerp(mPrevRot, mCurrRot, inAlpha);
}

// --- colliders -------------------------------------------------------------------------------------

ENG_DEFINE_COMPONENT(Collider)
void Collider::Reflect(TypeBuilder<Collider> &t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("friction", &Collider::friction).Field("bounciness", &Collider::bounciness);
}

Rigidbody *Collider::attachedRigidbody() const { return mBody.Get(); }

// Changes the existing shape in place; a later Rebuild takes the value from the field.
void Collider::SetTrigger(bool inTrigger) {
    isTrigger = inTrigger;
    if (auto *w = World_()) w->SetColliderTrigger(mId, inTrigger);
}

// A shape kept from an earlier disable is switched back on if it still belongs to the same body.
// It is rebuilt when its id is no longer valid, as after its body was destroyed, or when the
// object now sits under another Rigidbody. Two nulls compare equal, so a static collider can be
// reused too.
void Collider::OnEnable() {
    PhysicsWorld *w = World_();
    if (!w) return;
    if (w->IsValid(mId) && NearestBody(this) == mBody.Get())
        w->SetColliderEnabled(mId, true);
    else
        Rebuild();
}

// Keeps the shape and its body link for OnEnable to reuse; OnDestroy releases them.
void Collider::OnDisable() {
    if (auto *w = World_()) w->SetColliderEnabled(mId, false);
}

void Collider::OnDestroy() { DestroyShape(); }

void Collider::DestroyShape() {
    PhysicsSystem *sys = PhysicsSystem::Current();
    if (!sys) return;
    // A null mBody marks a static collider, the kind Rebuild registers with the system. It has to
    // be tested before it is cleared below.
    if (!mBody) sys->Remove(this);
    sys->world().DestroyCollider(mId);
    mId = {};
    mBody = nullptr;
}

void Collider::Rebuild() {
    PhysicsSystem *sys = PhysicsSystem::Current();
    if (!sys) return;
    DestroyShape();
    // Checked after the old shape is gone, so a collider that has lost its geometry does not keep
    // the previous one.
    if (!HasShape()) return;
    Rigidbody *rb = NearestBody(this);
    Transform *t = transform();
    ColliderDesc d;
    if (rb) {
        Transform *bt = rb->transform();
        d.body = rb->bodyId();
        d.position = bt->InverseTransformPoint(t->position());
        // Rotation relative to the body: the conjugate of a unit quaternion is its inverse. A body
        // turned 90 degrees and a collider turned 120 about the same axis give 30. Normalizing
        // removes the rounding error of the product.
        d.rotation = (bt->rotation().Conjugate() * t->rotation()).Normalized();
    } else {
        d.position = t->position();
        d.rotation = t->rotation();
    }
    d.isTrigger = isTrigger;
    // Rebuilding a disabled collider must not switch it on.
    d.enabled = isActiveAndEnabled();
    d.friction = friction;
    d.bounciness = bounciness;
    d.layer = gameObject()->layer();
    d.userData = PackUserData(this);
    // The subclass adds its shape and dimensions. World scale is baked into them here, so a new
    // scale takes effect through another Rebuild.
    Describe(d, t->lossyScale());
    mId = sys->world().CreateCollider(d);
    mBody = rb;
    mSyncedVersion = t->Version();
    // Must match the test in DestroyShape: a collider with a body is never added here, since its
    // life is tied to that body.
    if (!rb) sys->Add(this);
}

ENG_DEFINE_COMPONENT(BoxCollider)
void BoxCollider::Reflect(TypeBuilder<BoxCollider> &t) { t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size); }
// Sizes use absolute scale so that mirroring cannot make them negative, while the center keeps the
// sign. With x scale -2, a size of 3 becomes 6 and a center of 1 becomes -2.
void BoxCollider::Describe(ColliderDesc &d, const Vec3 &s) const {
    d.shape = ColliderShape::Box;
    d.center = Scale(center, s);
    d.size = {std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)};
}

static float MaxAbs(const Vec3 &s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

ENG_DEFINE_COMPONENT(SphereCollider)
void SphereCollider::Reflect(TypeBuilder<SphereCollider> &t) {
    t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}
// A sphere cannot stretch, so the largest absolute scale wins: radius 0.5 under scale (1, -3, 2)
// becomes 1.5.
void SphereCollider::Describe(ColliderDesc &d, const Vec3 &s) const {
    d.shape = ColliderShape::Sphere;
    d.center = Scale(center, s);
    d.radius = radius * MaxAbs(s);
}

ENG_DEFINE_COMPONENT(CapsuleCollider)
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider> &t) {
    t.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}
// Height follows the scale along the capsule's axis, radius the larger of the other two. With
// direction 1, scale (2, 3, 1), radius 0.5 and height 2, the result is radius 1 and height 6.
void CapsuleCollider::Describe(ColliderDesc &d, const Vec3 &s) const {
    d.shape = ColliderShape::Capsule;
    d.center = Scale(center, s);
    // An out-of-range direction would index past the vector's components, so it is clamped to x, y
    // or z.
    int axis = std::clamp(direction, 0, 2);
    float along = std::fabs(s[axis]);
    float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    d.radius = radius * across;
    d.height = height * along;
    d.direction = axis;
}

ENG_DEFINE_COMPONENT(MeshCollider)
void MeshCollider::Reflect(TypeBuilder<MeshCollider> &) {}
// The mesh is not a reflected field, so geometry arrives through this call. The arrays are taken
// by value and moved into the component, which then owns them.
void MeshCollider::SetMesh(std::vector<Vec3> inVertices, std::vector<uint32_t> inIndices) {
    mVertices = std::move(inVertices);
    mIndices = std::move(inIndices);
    if (isActiveAndEnabled()) Rebuild();
}
void MeshCollider::Describe(ColliderDesc &d, const Vec3 &s) const {
    d.shape = ColliderShape::TriangleMesh;
    // The scaled copy lives in a member, so the unscaled vertices stay intact for the next rebuild
    // and scale is not applied twice. Each vertex keeps its place, so the indices need no change.
    mScaled.resize(mVertices.size());
    for (size_t i = 0; i < mVertices.size(); ++i) mScaled[i] = Scale(mVertices[i], s);
    d.vertices = mScaled;
    d.indices = mIndices;
}

// --- wheels ----------------------------------------------------------------------------------------

void JointSpring::Reflect(RecordBuilder<JointSpring> &r) {
    r.Field("spring", &JointSpring::spring).Field("damper", &JointSpring::damper).Field("targetPosition", &JointSpring::targetPosition);
}
void WheelFrictionCurveData::Reflect(RecordBuilder<WheelFrictionCurveData> &r) {
    r.Field("extremumSlip", &WheelFrictionCurveData::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurveData::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurveData::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurveData::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurveData::stiffness);
}

ENG_DEFINE_COMPONENT(WheelCollider)
void WheelCollider::Reflect(TypeBuilder<WheelCollider> &t) {
    t.Field("mass", &WheelCollider::mass)
        .Field("radius", &WheelCollider::radius)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("center", &WheelCollider::center)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
}

// The defaults come from WheelFrictionCurve and are copied by position into the reflected structs;
// the order of the five values must match in both types.
WheelCollider::WheelCollider() {
    WheelFrictionCurve f = WheelFrictionCurve::DefaultForward(), s = WheelFrictionCurve::DefaultSideways();
    forwardFriction = {f.extremumSlip, f.extremumValue, f.asymptoteSlip, f.asymptoteValue, f.stiffness};
    sidewaysFriction = {s.extremumSlip, s.extremumValue, s.asymptoteSlip, s.asymptoteValue, s.stiffness};
}

// Looks the wheel up by id on each call instead of keeping a pointer, because the wheel disappears
// when its body is destroyed.
WheelSim *WheelCollider::Sim() const {
    PhysicsWorld *w = World_();
    return w ? w->GetWheel(mWheel) : nullptr;
}

// Returns true once the wheel exists and can be called repeatedly: without a body it changes
// nothing, and with a valid wheel it stops early, so later field edits are not pushed here.
bool WheelCollider::TryCreate() {
    PhysicsWorld *w = World_();
    if (!w) return false;
    if (w->IsValid(mWheel)) return true;
    Rigidbody *rb = NearestBody(this);
    if (!rb) return false;
    Transform *bt = rb->transform();
    Transform *t = transform();
    auto curve = [](const WheelFrictionCurveData &c) {
        return WheelFrictionCurve{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness};
    };
    WheelDesc d;
    d.mass = mass;
    d.radius = radius;
    d.wheelDampingRate = wheelDampingRate;
    d.suspensionDistance = suspensionDistance;
    d.forceAppPointDistance = forceAppPointDistance;
    // The center goes from the wheel's own frame to world space and then into the body's, which
    // works however many levels lie between the two objects.
    d.center = bt->InverseTransformPoint(t->TransformPoint(center));
    d.rotation = (bt->rotation().Conjugate() * t->rotation()).Normalized();
    d.suspensionSpring = {suspensionSpring.spring, suspensionSpring.damper, suspensionSpring.targetPosition};
    d.forwardFriction = curve(forwardFriction);
    d.sidewaysFriction = curve(sidewaysFriction);
    mWheel = w->CreateWheel(rb->bodyId(), d);
    // Torques set before the wheel existed, or kept from an earlier one, are handed over now.
    if (WheelSim *s = w->GetWheel(mWheel)) {
        s->SetMotorTorque(mMotor);
        s->SetBrakeTorque(mBrake);
    }
    return w->IsValid(mWheel);
}

// Registration comes first and does not depend on TryCreate succeeding, so a wheel whose body is
// missing stays known to the system.
void WheelCollider::OnEnable() {
    if (auto *s = PhysicsSystem::Current()) s->Add(this);
    TryCreate();
}

void WheelCollider::OnDisable() {
    if (auto *s = PhysicsSystem::Current()) {
        s->Remove(this);
        s->world().DestroyWheel(mWheel);
    }
    // The id is dropped but mMotor and mBrake stay, so a wheel made on the next enable gets the
    // same torques.
    mWheel = {};
}

float WheelCollider::motorTorque() const { return mMotor; }
// The member is the lasting copy; the simulated wheel is updated as well if there is one.
void WheelCollider::SetMotorTorque(float v) {
    mMotor = v;
    if (WheelSim *s = Sim()) s->SetMotorTorque(v);
}
float WheelCollider::brakeTorque() const { return mBrake; }
void WheelCollider::SetBrakeTorque(float v) {
    mBrake = v;
    if (WheelSim *s = Sim()) s->SetBrakeTorque(v);
}
bool WheelCollider::isGrounded() const {
    WheelSim *s = Sim();
    return s && s->IsGrounded();
}
// Returns false without a wheel and then leaves outHit untouched, so read it only after a true
// result.
bool WheelCollider::GetGroundHit(WheelHit &outHit) const {
    WheelSim *s = Sim();
    return s && s->GetGroundHit(outHit);
}
void WheelCollider::GetWorldPose(Vec3 &outPos, Quat &outRot) const {
    if (WheelSim *s = Sim()) {
        s->GetWorldPose(outPos, outRot);
        return;
    }
    // Without a simulated wheel the pose is the configured center and the object's rotation, with
    // no suspension travel, steering or spin.
    outPos = transform()->TransformPoint(center);
    outRot = transform()->rotation();
}
float WheelCollider::rpm() const {
    WheelSim *s = Sim();
    return s ? s->GetRpm() : 0.0f;
}

// --- joints ----------------------------------------------------------------------------------------

ENG_DEFINE_COMPONENT(Joint)
void Joint::Reflect(TypeBuilder<Joint> &t) {
    t.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("enableCollision", &Joint::enableCollision)
        .Field("breakForce", &Joint::breakForce);
}

// Reports whether the joint exists, creating it if both ends are ready. A false result leaves
// mJoint without a valid joint, and a later call may succeed.
bool Joint::TryCreate() {
    PhysicsWorld *w = World_();
    if (!w) return false;
    if (w->IsValid(mJoint)) return true;
    auto *rb = GetComponent<Rigidbody>();
    if (!rb || !rb->bodyId()) return false;
    Rigidbody *other = connectedBody.Get();
    if (other && !other->bodyId()) return false;
    JointDesc d;
    d.body = rb->bodyId();
    // A null id here means anchored to the world, which is right only when connectedBody is unset;
    // the check above has ruled out a body that is merely late.
    d.connectedBody = other ? other->bodyId() : BodyId{};
    d.anchor = anchor;
    d.axis = axis;
    d.enableCollision = enableCollision;
    // The limit is a force, compared as an impulse per step: 500 N with a step of 0.02 s breaks
    // above 10 N*s.
    d.breakForce = breakForce;
    // Runs after the shared fields and must set the type, since the descriptor starts as
    // ConeTwist.
    Describe(d);
    mJoint = w->CreateJoint(d);
    return w->IsValid(mJoint);
}

void Joint::OnEnable() {
    if (auto *s = PhysicsSystem::Current()) s->Add(this);
    TryCreate();
}

// Unregisters before destroying, then forgets the id so that the next enable starts from an empty
// handle.
void Joint::OnDisable() {
    if (auto *s = PhysicsSystem::Current()) {
        s->Remove(this);
        s->world().DestroyJoint(mJoint);
    }
    mJoint = {};
}

ENG_DEFINE_COMPONENT(CharacterJoint)
void CharacterJoint::Reflect(TypeBuilder<CharacterJoint> &t) {
    t.Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit);
}
// Angles pass through in degrees. The default twist limits of -20 and 70 allow 90 degrees of
// travel, measured from the pose at creation.
void CharacterJoint::Describe(JointDesc &d) const {
    d.type = JointType::ConeTwist;
    d.swingAxis = swingAxis;
    d.lowTwistLimit = lowTwistLimit;
    d.highTwistLimit = highTwistLimit;
    d.swing1Limit = swing1Limit;
    d.swing2Limit = swing2Limit;
}

ENG_DEFINE_COMPONENT(HingeJoint)
void HingeJoint::Reflect(TypeBuilder<HingeJoint> &t) {
    t.Field("useLimits", &HingeJoint::useLimits).Field("minAngle", &HingeJoint::minAngle).Field("maxAngle", &HingeJoint::maxAngle);
}
// The angles matter only with useLimits set; left at their defaults of 0 and 0 they then allow no
// rotation.
void HingeJoint::Describe(JointDesc &d) const {
    d.type = JointType::Hinge;
    d.useLimits = useLimits;
    d.minAngle = minAngle;
    d.maxAngle = maxAngle;
}

ENG_DEFINE_COMPONENT(FixedJoint)
void FixedJoint::Reflect(TypeBuilder<FixedJoint> &) {}
// Needs no limits of its own; the anchor and axis were already copied by TryCreate.
void FixedJoint::Describe(JointDesc &d) const { d.type = JointType::Fixed; }

} // namespace eng
