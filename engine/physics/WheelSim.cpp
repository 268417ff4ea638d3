#include "engine/physics/WheelSim.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kMinSlipSpeed = 1.0f;   // m/s, keeps slip ratios finite at a standstill
constexpr float kTiny = 1e-12f;
constexpr float kBumpStopBias = 0.2f;   // fraction of a bottomed-out penetration pushed back per step
constexpr float kMostPushOut = 1.0f;    // m/s: a wheel deep in the ground comes out, it is not fired out
constexpr float kTwoPi = 2.0f * kPi;
// The suspension sweep starts this many radii above the top of the travel, so a wheel pushed that
// deep into the ground is still seen (and pushed out by the bump stop).
constexpr float kSweepLift = 2.0f;
// A contact whose normal is more than about 75 degrees off the suspension cannot carry the wheel (a
// bike on its side or nose does not stand on its wheels).
constexpr float kLeastSupport = 0.25f;

bool Finite(const Vec3 &inV) { return std::isfinite(inV.x) && std::isfinite(inV.y) && std::isfinite(inV.z); }
} // namespace

WheelSim::WheelSim(PhysicsWorld &inWorld, BodyId inBody, const WheelDesc &inDesc) : mWorld(&inWorld), mBody(inBody) {
    mExtension = std::max(inDesc.suspensionDistance, 0.0f);
    SetDesc(inDesc);
}

void WheelSim::SetDesc(const WheelDesc &inDesc) {
    mDesc = inDesc;
    mDesc.mass = std::max(mDesc.mass, 1e-3f);
    mDesc.radius = std::max(mDesc.radius, 1e-3f);
    mDesc.wheelDampingRate = std::max(mDesc.wheelDampingRate, 0.0f);
    mDesc.suspensionDistance = std::max(mDesc.suspensionDistance, 0.0f);
    mDesc.suspensionSpring.spring = std::max(mDesc.suspensionSpring.spring, 0.0f);
    mDesc.suspensionSpring.damper = std::max(mDesc.suspensionSpring.damper, 0.0f);
    mDesc.suspensionSpring.targetPosition = Clamp01(mDesc.suspensionSpring.targetPosition);
    mDesc.rotation = mDesc.rotation.Normalized();
    mExtension = std::min(mExtension, mDesc.suspensionDistance);
}

float WheelSim::Inertia() const { return 0.5f * mDesc.mass * mDesc.radius * mDesc.radius; }

Quat WheelSim::SteeredRotation() const { return mDesc.rotation * Quat::AngleAxis(mSteerAngle, Vec3::Up()); }

bool WheelSim::GetGroundHit(WheelHit &outHit) const {
    if (!mGrounded) return false;
    outHit = mHit;
    return true;
}

void WheelSim::GetWorldPose(Vec3 &outPos, Quat &outRot) const {
    if (!mWorld->IsValid(mBody)) {
        outPos = {};
        outRot = {};
        return;
    }
    Vec3 p = mWorld->GetPosition(mBody);
    Quat q = mWorld->GetRotation(mBody);
    Vec3 up = (q * mDesc.rotation) * Vec3::Up();
    outPos = p + q * mDesc.center - up * mExtension;
    outRot = q * SteeredRotation() * Quat::AngleAxis(mSpinAngle * kRadToDeg, Vec3::Right());
}

float WheelSim::GetRpm() const { return mAngularVelocity * 60.0f / kTwoPi; }

void WheelSim::UpdateSuspension(float inDt) {
    if (!mWorld->IsValid(mBody)) {
        mGrounded = false;
        return;
    }
    const float r = mDesc.radius, travel = mDesc.suspensionDistance;
    Vec3 p = mWorld->GetPosition(mBody);
    Quat q = mWorld->GetRotation(mBody);
    Vec3 up = (q * mDesc.rotation) * Vec3::Up();
    Vec3 top = p + q * mDesc.center;

    RayFilter filter;
    filter.ignoreTriggers = true;
    filter.layerMask = mDesc.layerMask;
    filter.ignoreBody = mBody;
    // The tyre is swept down the suspension as a ball of its radius, from a start lifted clear of
    // the ground, rather than a ray cast from the top of its travel: a ray finds the ground only
    // straight below the axle, so a tilted wheel (a wheelie, a nose-down landing) sank into the road
    // until the ray met it, and a wheel whose top had gone under the surface (nosing into the foot of
    // a ramp) found nothing at all and stayed buried under a bike resting on its frame.
    //
    // Lifted, the start can be on the far side of a surface the wheel is above: a bike on its back or
    // its tail lifts its wheels' starts into or under the road and sweeps up at its underside. Ground
    // carries a wheel only from below, so a contact whose normal does not face against gravity is
    // no contact (with no gravity, against the wheel's own down).
    const float lift = kSweepLift * r;
    Vec3 g = mWorld->GetGravity();
    const Vec3 againstGravity = g.Length() > kTiny ? -g.Normalized() : up;
    RayHit hit;
    if (!mWorld->SphereCast(top + up * lift, r, -up, lift + travel, filter, hit) || Dot(hit.normal, up) < kLeastSupport ||
        Dot(hit.normal, againstGravity) <= 0.0f) {
        mGrounded = false;
        mExtension = travel;
        mHit.force = 0.0f;
        return;
    }
    mGrounded = true;
    float extension = hit.distance - lift; // below zero: bottomed out, the ground is inside the wheel
    mExtension = Clamp(extension, 0.0f, travel);
    float rest = mDesc.suspensionSpring.targetPosition * travel;
    mGroundVelocity = mWorld->GetPointVelocity(hit.body, hit.point);
    mAppPoint = top - up * (rest + r - mDesc.forceAppPointDistance);
    Vec3 n = hit.normal;

    BodyDynamics dyn = mWorld->GetDynamics(mBody);
    float k = dyn.InverseMassAt(mAppPoint, hit.point, n);
    float effectiveMass = k > kTiny ? 1.0f / k : 0.0f;
    float closing = -Dot(dyn.VelocityAt(hit.point) - mGroundVelocity, n);

    float force = mDesc.suspensionSpring.spring * (rest - mExtension);
    float damper = mDesc.suspensionSpring.damper * closing;
    if (effectiveMass > 0.0f) {
        // A stiff damper on a light body would reverse the motion within one step and ring.
        float limit = std::fabs(closing) * effectiveMass / inDt;
        damper = Clamp(damper, -limit, limit);
    }
    force += damper;
    float stop = 0.0f; // a bump stop pushed at the contact (below)
    if (extension < 0.0f && effectiveMass > 0.0f) {
        // Bump stop: like a contact, cancel what would still close this step and push a little of
        // the penetration back out.
        float predicted = -Dot(dyn.PredictedVelocityAt(hit.point, inDt) - mGroundVelocity, n) - force * inDt * k;
        predicted += std::min(kBumpStopBias * (-extension) / inDt, kMostPushOut);
        if (predicted > 0.0f) {
            if (k >= dyn.inverseMass) {
                force += predicted * effectiveMass / inDt;
            } else {
                // A push at the application point that moves the contact less than it would move
                // the bare body turns the bike more than it lifts it: a tyre meeting the corner of a
                // lip above its axle (a near-level normal far from that point), where stopping the
                // contact from there took a push that flung a 180 kg bike backwards at 46 m/s. The
                // stop then pushes where the tyre touches, as a contact does: never more than what
                // stops that point.
                float kContact = dyn.InverseMassAt(hit.point, hit.point, n);
                if (kContact > kTiny) stop = predicted / kContact / inDt;
            }
        }
    }
    force = std::max(force, 0.0f);
    if (!std::isfinite(force)) force = 0.0f;
    if (!std::isfinite(stop)) stop = 0.0f;

    mHit.point = hit.point;
    mHit.normal = n;
    mHit.collider = hit.collider;
    mHit.body = hit.body;
    mHit.force = force + stop;
    if (force > 0.0f) {
        mWorld->AddForceAtPosition(mBody, n * force, mAppPoint);
        PushGround(n * -force);
    }
    if (stop > 0.0f) {
        mWorld->AddForceAtPosition(mBody, n * stop, hit.point);
        PushGround(n * -stop);
    }
}

void WheelSim::PushGround(const Vec3 &inForce) {
    // Static ground and kinematic bodies ignore forces; a loose body (a plank, a log) takes the wheel's
    // load and grip back, so a bike tips a seesaw and sags a bridge.
    if (mWorld->IsValid(mHit.body) && mWorld->GetMotion(mHit.body) == BodyMotion::Dynamic)
        mWorld->AddForceAtPosition(mHit.body, inForce, mHit.point);
}

void WheelSim::SpinFree(float inDt) {
    float inertia = Inertia();
    mAngularVelocity += mMotorTorque * inDt / inertia;
    float brake = std::max(mBrakeTorque, 0.0f) * inDt / inertia;
    mAngularVelocity = std::fabs(mAngularVelocity) <= brake ? 0.0f : mAngularVelocity - std::copysign(brake, mAngularVelocity);
    mHit.forwardSlip = 0.0f;
    mHit.sidewaysSlip = 0.0f;
}

void WheelSim::UpdateTyre(float inDt) {
    if (!mWorld->IsValid(mBody)) return;
    const float r = mDesc.radius, inertia = Inertia();
    if (mDesc.wheelDampingRate > 0.0f) mAngularVelocity /= 1.0f + mDesc.wheelDampingRate * inDt / inertia;

    Vec3 fwd, side;
    if (mGrounded && mWorld->GetMotion(mBody) == BodyMotion::Dynamic) {
        Vec3 n = mHit.normal;
        Vec3 raw = (mWorld->GetRotation(mBody) * SteeredRotation()) * Vec3::Forward();
        fwd = (raw - n * Dot(raw, n)).Normalized();
        side = Cross(n, fwd).Normalized();
    }
    if (fwd == Vec3{} || side == Vec3{}) {
        SpinFree(inDt);
    } else {
        BodyDynamics dyn = mWorld->GetDynamics(mBody);
        Vec3 v = dyn.PredictedVelocityAt(mHit.point, inDt) - mGroundVelocity;
        float vLong = Dot(v, fwd), vLat = Dot(v, side);
        // A direction the body cannot move in (a frozen axis: sideways for the bike locked to its
        // plane) has a near-zero inverse mass; solving for it would divide float noise by nothing
        // and spend the whole friction ellipse on a force that cannot act.
        const float kFree = 1e-3f * dyn.inverseMass;
        float kF = dyn.InverseMassAt(mAppPoint, mHit.point, fwd);
        float kS = dyn.InverseMassAt(mAppPoint, mHit.point, side);
        kF = kF > kFree ? kF : 0.0f;
        kS = kS > kFree ? kS : 0.0f;
        float load = mHit.force * inDt; // normal impulse of this step

        // Sideways first; what it uses of the grip is taken from the forward grip (friction ellipse).
        float capS = load * mDesc.sidewaysFriction.GripLimit(mHit.sidewaysSlip);
        float jS = kS > 0.0f ? Clamp(-vLat / kS, -capS, capS) : 0.0f;
        float used = capS > 0.0f ? jS / capS : 0.0f;
        float capF = load * mDesc.forwardFriction.GripLimit(mHit.forwardSlip) * std::sqrt(std::max(0.0f, 1.0f - used * used));

        float brake = std::max(mBrakeTorque, 0.0f);
        float brakeTorque = 0.0f;
        float jF = 0.0f;
        bool locked = false;
        if (brake > 0.0f) {
            // Can the brake hold the wheel still while the tyre grips the ground?
            float jLock = kF > 0.0f ? Clamp(-vLong / kF, -capF, capF) : 0.0f;
            float hold = -inertia * mAngularVelocity / inDt - mMotorTorque + jLock * r / inDt;
            if (std::fabs(hold) <= brake) {
                locked = true;
                jF = jLock;
                mAngularVelocity = 0.0f;
            } else {
                brakeTorque = std::copysign(brake, hold);
            }
        }
        if (!locked) {
            float axle = mMotorTorque + brakeTorque;
            float slip = (mAngularVelocity + axle * inDt / inertia) * r - vLong;
            jF = Clamp(slip / (r * r / inertia + kF), -capF, capF);
            float w = mAngularVelocity + (axle * inDt - jF * r) / inertia;
            // A brake slows the spin, it never drives it through zero.
            if (brakeTorque != 0.0f && w != 0.0f && (w > 0.0f) == (brakeTorque > 0.0f)) w = 0.0f;
            mAngularVelocity = w;
        }

        Vec3 impulse = fwd * jF + side * jS;
        if (Finite(impulse) && !(impulse == Vec3{})) {
            mWorld->AddForceAtPosition(mBody, impulse / inDt, mAppPoint);
            PushGround(impulse / -inDt);
        }

        float vLongAfter = vLong + jF * kF, vLatAfter = vLat + jS * kS;
        float spinSpeed = mAngularVelocity * r;
        mHit.forwardSlip = (spinSpeed - vLongAfter) / std::max({std::fabs(vLongAfter), std::fabs(spinSpeed), kMinSlipSpeed});
        mHit.sidewaysSlip = std::atan2(vLatAfter, std::max(std::fabs(vLongAfter), kMinSlipSpeed));
        mHit.forwardDir = fwd;
        mHit.sidewaysDir = side;
    }
    if (!std::isfinite(mAngularVelocity)) mAngularVelocity = 0.0f;
    mSpinAngle = std::fmod(mSpinAngle + mAngularVelocity * inDt, kTwoPi);
    if (mSpinAngle < 0.0f) mSpinAngle += kTwoPi;
}

} // namespace eng
