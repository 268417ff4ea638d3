// curveMove: the entrance of a UI panel (or any object): it starts `quickSlideDistance` away from its
// rest position along its own axes and eases back to it along `curve`, one fraction of the remaining
// way per frame, at `speed` units of curve time per second; at 40 % of the way it shows `next_obj`
// (the panel's buttons, say). While the game is paused (time scale at most 0.1) it goes on by a fixed
// 0.025 a frame, so a pause panel still slides in. It holds still while a house interstitial covers
// the screen (AdvertOnScreen) or while `rate_us_panel` is up, and resumes where it was.
//
// Lifecycle: the first enabling moves the object out and starts the slide (so a panel shown in the
// middle of a frame is never drawn at rest first); every later enabling starts it again. A UI object
// slides its anchored position (its RectTransform); any other object its position.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
class RectTransform;
class Transform;
} // namespace eng

class curveMove : public eng::Behaviour {
    ENG_COMPONENT(curveMove, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<curveMove> &t);

    /// The progress at which `next_obj` appears.
    static constexpr float kShowNextAt = 0.4f;
    /// Progress per frame while the game is paused.
    static constexpr float kPausedStep = 0.025f;

    eng::Ref<eng::GameObject> rate_us_panel;
    eng::AnimationCurve curve = eng::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float speed = 1.0f;
    eng::Vec3 targetToReach;
    float incrementStep = 0.0f;
    eng::Ref<eng::Transform> thisTransform;
    bool QuickSlideOnEnable = true;
    eng::Vec3 quickSlideDistance;
    bool first_time = true;
    std::vector<eng::Ref<eng::GameObject>> next_obj;
    bool once = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void BeginSlide();
    eng::Vec3 Position() const;
    void SetPosition(const eng::Vec3 &inPosition);
    eng::Ref<eng::RectTransform> mRect;
    bool mSlidAtFirstEnable = false;
};
