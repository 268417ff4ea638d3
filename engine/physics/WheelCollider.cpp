/*
 * Ties a wheel simulated in the physics world to this component's fields. TryCreate does both
 * jobs: it makes the wheel once a body is found above, and on later calls passes on fields that
 * changed. Enabling registers the component and tries at once; disabling destroys the wheel.
 * Torques are stored here as well as in the wheel, so they can be set before it exists, and
 * queries return plain fallbacks until then.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ComponentSupport.h"

#include <cstring>

namespace eng {

using physics_detail::ActiveWorld;
using physics_detail::NearestBody;

void JointSpring::Reflect(RecordBuilder<JointSpring> &r) {
    r.Field("spring", &JointSpring::spring).Range(0, 1e7)
        .Field("damper", &JointSpring::damper).Range(0, 1e6)
        .Field("targetPosition", &JointSpring::targetPosition).Range(0, 1);
}
void WheelFrictionCurveData::Reflect(RecordBuilder<WheelFrictionCurveData> &r) {
    r.Field("extremumSlip", &WheelFrictionCurveData::extremumSlip).Range(0, 100)
        .Field("extremumValue", &WheelFrictionCurveData::extremumValue).Range(0, 100)
        .Field("asymptoteSlip", &WheelFrictionCurveData::asymptoteSlip).Range(0, 100)
        .Field("asymptoteValue", &WheelFrictionCurveData::asymptoteValue).Range(0, 100)
        .Field("stiffness", &WheelFrictionCurveData::stiffness).Range(0, 100);
}

ENG_DEFINE_COMPONENT(WheelCollider)
void WheelCollider::Reflect(TypeBuilder<WheelCollider> &t) {
    // The lower bounds of mass and radius equal the floors in WheelSim::SetDesc; the wheel divides
    // by a spin inertia built from both, so neither may reach zero.
    t.Field("mass", &WheelCollider::mass).Range(1e-3, 1e4)
        .Field("radius", &WheelCollider::radius).Range(1e-3, 100)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate).Range(0, 1e3)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance).Range(0, 100)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance).Range(-100, 100)
        .Field("center", &WheelCollider::center).Range(-1e4, 1e4)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
}

// WheelFrictionCurveData's own defaults are the forward ones, so the sideways curve has to be set
// here: peak at slip 0.2, falling to 0.75 at slip 0.5.
WheelCollider::WheelCollider() {
    WheelFrictionCurve f = WheelFrictionCurve::DefaultForward(), s = WheelFrictionCurve::DefaultSideways();
    forwardFriction = {f.extremumSlip, f.extremumValue, f.asymptoteSlip, f.asymptoteValue, f.stiffness};
    sidewaysFriction = {s.extremumSlip, s.extremumValue, s.asymptoteSlip, s.asymptoteValue, s.stiffness};
}

// Looks the wheel up by id on every call because the world owns it and destroys it with its body.
// Callers must handle null.
WheelSim *WheelCollider::Sim() const {
    PhysicsWorld *w = ActiveWorld();
    return w ? w->GetWheel(mWheel) : nullptr;
}

// Values are matched to Fields by position, so both lists must keep the same order; two swapped
// floats would still compile.
WheelCollider::Fields WheelCollider::CurrentFields() const {
    return {mass, radius, wheelDampingRate, suspensionDistance, forceAppPointDistance, center, suspensionSpring, forwardFriction, sidewaysFriction};
}

WheelDesc WheelCollider::BuildDesc(const Rigidbody &inBody) const {
    const Transform *bt = inBody.transform();
    const Transform *t = transform();
    auto curve = [](const WheelFrictionCurveData &c) {
        return WheelFrictionCurve{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness};
    };
    WheelDesc d;
    d.mass = mass;
    d.radius = radius;
    d.wheelDampingRate = wheelDampingRate;
    d.suspensionDistance = suspensionDistance;
    d.forceAppPointDistance = forceAppPointDistance;
    // Going through world space takes in the offsets of every object between wheel and body. With
    // no rotation or scale, a wheel object 0.7 along the body's x and a zero center gives (0.7, 0,
    // 0).
    d.center = bt->InverseTransformPoint(t->TransformPoint(center));
    d.rotation = (bt->rotation().Conjugate() * t->rotation()).Normalized();
    d.suspensionSpring = {suspensionSpring.spring, suspensionSpring.damper, suspensionSpring.targetPosition};
    d.forwardFriction = curve(forwardFriction);
    d.sidewaysFriction = curve(sidewaysFriction);
    return d;
}

bool WheelCollider::TryCreate() {
    PhysicsWorld *w = ActiveWorld();
    if (!w) return false;
    // Every member of Fields is a float, so the bytes compare exactly what was written (a NaN
    // written by mistake is handed over once, not on every step).
    static_assert(sizeof(Fields) == 21 * sizeof(float) && alignof(Fields) == alignof(float));
    // The 21 floats are five single values, three for center, three for the spring and five for
    // each of the two curves.
    const Fields now = CurrentFields();
    if (w->IsValid(mWheel)) {
        if (std::memcmp(&now, &mApplied, sizeof(Fields)) == 0) return true;
        WheelSim *s = w->GetWheel(mWheel);
        Rigidbody *rb = NearestBody(this);
        if (s && rb) {
            WheelDesc d = BuildDesc(*rb);
            // BuildDesc leaves the mask at its default of all layers, so the one worked out at
            // creation is carried over.
            d.layerMask = s->GetDesc().layerMask;
            s->SetDesc(d);
        }
        mApplied = now;
        return true;
    }
    Rigidbody *rb = NearestBody(this);
    if (!rb) return false;
    WheelDesc d = BuildDesc(*rb);
    // The tyre touches what its body touches: layers the body's layer does not collide with (a
    // rider's own ragdoll, shown beside the bike after a crash) are not ground for it either.
    d.layerMask = 0;
    const int layer = rb->gameObject()->layer();
    // One bit per layer: a body layer that collides only with layers 0 and 3 gives 1 + 8 = 9.
    for (int other = 0; other < PhysicsWorld::kLayerCount; ++other)
        if (w->GetLayerCollision(layer, other)) d.layerMask |= 1u << other;
    mWheel = w->CreateWheel(rb->bodyId(), d);
    // A new wheel starts without torque, so it gets what was set before it existed or before the
    // last disable.
    if (WheelSim *s = w->GetWheel(mWheel)) {
        s->SetMotorTorque(mMotor);
        s->SetBrakeTorque(mBrake);
    }
    mApplied = now;
    return w->IsValid(mWheel);
}

void WheelCollider::OnEnable() {
    if (auto *s = PhysicsSystem::Current()) s->Add(this);
    TryCreate();
}

void WheelCollider::OnDisable() {
    if (auto *s = PhysicsSystem::Current()) {
        s->Remove(this);
        s->world().DestroyWheel(mWheel);
    }
    // Cleared even when the physics system is already gone, so the next enable builds a new wheel,
    // with no spin and the suspension fully extended.
    mWheel = {};
}

float WheelCollider::motorTorque() const { return mMotor; }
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
bool WheelCollider::GetGroundHit(WheelHit &outHit) const {
    WheelSim *s = Sim();
    return s && s->GetGroundHit(outHit);
}
Collider *WheelCollider::groundCollider() const {
    WheelHit hit;
    PhysicsWorld *w = ActiveWorld();
    if (!w || !GetGroundHit(hit)) return nullptr;
    return PhysicsSystem::ColliderOf(w->GetColliderUserData(hit.collider));
}
void WheelCollider::GetWorldPose(Vec3 &outPos, Quat &outRot) const {
    if (WheelSim *s = Sim()) {
        s->GetWorldPose(outPos, outRot);
        return;
    }
    // Without a wheel there is no suspension state, so this is the top of the travel, without
    // spin.
    outPos = transform()->TransformPoint(center);
    outRot = transform()->rotation();
}
float WheelCollider::rpm() const {
    WheelSim *s = Sim();
    return s ? s->GetRpm() : 0.0f;
}

} // namespace eng
