// RiderPose: moves the animated rider's bones from the animator's values, as the rider model's
// animation. "posex" (lean) tips the torso forward or back and bends the arms, "posey" (throttle)
// tucks the rider in, and the "FootDown" trigger puts his left leg down for a moment at a standstill.
// Whatever the bike's pitch, his torso stays near upright in the world (a wheelie has him over the
// bars, a nose-down landing sits him back), as a rider holds himself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class Animator;
}

class RiderPose : public eng::Behaviour {
    ENG_COMPONENT(RiderPose, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RiderPose> &t);

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Transform> torso, head, upperArmL, upperArmR, foreArmL, foreArmR, thighL, thighR, shinL, shinR;
    float leanDegrees = 28.0f;
    float footDownSeconds = 0.9f;

    void Awake() override;
    void LateUpdate() override;
    /// Seconds left of the foot-down pose (tests).
    float footDownLeft() const { return mFootLeft; }

private:
    struct Rest {
        eng::Ref<eng::Transform> bone;
        eng::Quat rotation;
    };
    eng::Quat RestOf(const eng::Transform *inBone) const;
    std::vector<Rest> mRest;
    float mLean = 0, mTuck = 0, mFoot = 0, mFootLeft = 0;
    float mAppliedLean = -99, mAppliedTuck = -99, mAppliedFoot = -99;
};
