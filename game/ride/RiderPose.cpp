#include "game/ride/RiderPose.h"

#include "engine/core/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

using namespace eng;

namespace {
// Degrees from upright the rider's torso may lean back and forward, and how far from the bike's
// own lean his hips let it go.
constexpr float kMostBack = 25.0f, kMostForward = 50.0f, kHipRange = 65.0f;
} // namespace

ENG_DEFINE_COMPONENT(RiderPose)
void RiderPose::Reflect(TypeBuilder<RiderPose> &t) {
    t.Field("animator", &RiderPose::animator)
        .Field("torso", &RiderPose::torso)
        .Field("head", &RiderPose::head)
        .Field("upperArmL", &RiderPose::upperArmL)
        .Field("upperArmR", &RiderPose::upperArmR)
        .Field("foreArmL", &RiderPose::foreArmL)
        .Field("foreArmR", &RiderPose::foreArmR)
        .Field("thighL", &RiderPose::thighL)
        .Field("thighR", &RiderPose::thighR)
        .Field("shinL", &RiderPose::shinL)
        .Field("shinR", &RiderPose::shinR)
        .Field("leanDegrees", &RiderPose::leanDegrees)
        .Field("footDownSeconds", &RiderPose::footDownSeconds);
}

void RiderPose::Awake() {
    for (Ref<Transform> *b : {&torso, &head, &upperArmL, &upperArmR, &foreArmL, &foreArmR, &thighL, &thighR, &shinL, &shinR})
        if (Transform *t = b->Get()) mRest.push_back({*b, t->localRotation()});
}

Quat RiderPose::RestOf(const Transform *inBone) const {
    for (const Rest &r : mRest)
        if (r.bone.Get() == inBone) return r.rotation;
    return Quat::Identity();
}

void RiderPose::LateUpdate() {
    Animator *a = animator.Get();
    if (!a) return;
    float dt = Time::deltaTime();
    if (a->ConsumeTrigger("FootDown")) mFootLeft = footDownSeconds;
    mFootLeft = std::max(0.0f, mFootLeft - dt);
    // Ease toward the wanted pose so key taps do not snap the body.
    float k = Clamp01(dt * 10.0f);
    mLean = Lerp(mLean, Clamp(a->GetFloat("posex"), -1.0f, 1.0f), k);
    mTuck = Lerp(mTuck, Clamp01(a->GetFloat("posey")), k);
    mFoot = Lerp(mFoot, mFootLeft > 0 ? 1.0f : 0.0f, Clamp01(dt * 8.0f));

    // A rider keeps his body near upright whatever the bike does: up on the back wheel he leans over
    // the bars, nose down he sits back. Posed only against the bike, a long wheelie laid him on his
    // back with his head by the road. His torso stays within kMostBack behind and kMostForward ahead
    // of upright, as far as his hips allow (kHipRange either way from the bike's own lean).
    const Vec3 fwd = transform()->forward();
    const float noseDown = -std::atan2(fwd.y, std::fabs(fwd.x)) * kRadToDeg;
    float lean = mLean * leanDegrees + mTuck * 8.0f;  // positive pitches forward over the bars
    const float upright = Clamp(lean + noseDown, -kMostBack, kMostForward) - noseDown;
    const float body = Clamp(upright, lean - kHipRange, lean + kHipRange);

    // A held pose writes nothing: bone writes ripple through the rider's transform tree.
    if (std::fabs(body - mAppliedLean) < 1e-3f && std::fabs(mTuck - mAppliedTuck) < 1e-4f && std::fabs(mFoot - mAppliedFoot) < 1e-4f)
        return;
    mAppliedLean = body;
    mAppliedTuck = mTuck;
    mAppliedFoot = mFoot;
    auto pose = [&](Ref<Transform> &inBone, float inPitch, float inRoll = 0.0f) {
        if (Transform *t = inBone.Get()) t->SetLocalRotation(RestOf(t) * Quat::Euler(inPitch, 0, inRoll));
    };
    lean = body;
    pose(torso, lean);
    pose(head, -lean * 0.6f);
    pose(upperArmL, -lean * 0.5f);
    pose(upperArmR, -lean * 0.5f);
    pose(foreArmL, lean * 0.7f);
    pose(foreArmR, lean * 0.7f);
    // Knees grip while tucked; the left leg swings down and out for a foot on the ground.
    pose(thighL, -mTuck * 6.0f + mFoot * 45.0f, -mFoot * 18.0f);
    pose(shinL, mFoot * -35.0f);
    pose(thighR, -mTuck * 6.0f);
    pose(shinR, 0.0f);
}
