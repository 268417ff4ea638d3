// KestTweener: moves an object (world position, or a UI rectangle's anchored position) or scales it
// from tweenBegin to tweenFinish along an easing curve, after an optional delay; optionally looping,
// repeating a number of times, calling its bound callbacks when done and disabling itself.
//
// Lifecycle: when enabled it listens to KestEvents::KestTweenCall (a call whose text equals
// ScriptName restarts it), resets its repeat count, derives begin/finish values from the current
// pose where configured (StartTween) and, if PlayTweenOnStart, starts. Once started it never stops:
// PlayTweenOnStart doubles as the running flag and a finished tween keeps writing its finish value
// every frame. Two starts within TweenRepeatDelay seconds (time since level load) count as one.
//
// Completion, in one update: the finish value is written; then a looping tween restarts, or a
// repeating one restarts and uses up one repeat; then, if the run armed the completion callback and
// no repeats are left, BoundAction runs once; then, with canDisableScript and no repeats configured,
// the component disables itself. So with tweenRepeatCount 2 the tween plays three times and the
// callback runs when the third run starts.
#pragma once

#include "game/framework/Ease.h"
#include "game/framework/KestEvent.h"

#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/EnumNames.h"

#include <span>
#include <string>
#include <utility>

namespace eng {
class RectTransform;
class Transform;
} // namespace eng

enum class TweenerType : int { Position = 0, Scale = 1, UIPosition = 2 };

template <> struct eng::EnumNames<TweenerType> {
    static std::span<const std::pair<const char *, TweenerType>> Get();
};

class KestTweener : public eng::Behaviour {
    ENG_COMPONENT(KestTweener, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<KestTweener> &t);

    TweenerType selectedType = TweenerType::Position;
    std::string ScriptName = "ScriptName";
    /// Start when enabled; also the running flag.
    bool PlayTweenOnStart = false;
    eng::Vec3 tweenBegin;
    eng::Vec3 tweenFinish;
    float startTime = 0.0f;
    float timetoFinishTween = 1.0f;
    float delayTime = 0.0f;
    Ease ease = Ease::EaseOutBounce;
    eng::Ref<eng::Transform> thisTransfrom;
    int enabledCount = 0;
    bool UseSlidersForPosition = false;
    float OutX = 1.0f;
    float OutY = 1.0f;
    bool useScaleAmount = false;
    float ScaleAmount = 1.0f;
    bool loopTween = false;
    int tweenRepeatCount = 0;
    int tweenRepeat = 0;
    bool canDisableScript = false;
    bool canSendMessageOnComplete = false;
    eng::BoundAction BoundAction;
    eng::Ref<eng::RectTransform> rect;
    float ZeroX = 0.0f;
    float ZeroY = 0.0f;
    float lastTime = 0.0f;
    float TweenRepeatDelay = 0.1f;

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;
    void Update() override;

    /// Derives begin and finish from the current pose where configured; starts if PlayTweenOnStart.
    void StartTween();
    /// (Re)starts the run now, unless the last start was less than TweenRepeatDelay ago.
    void beginTween();
    /// Swaps begin and finish, drops the delay and restarts: plays the tween back.
    void RevereTween();
    /// The KestTweenCall handler.
    void PlayTween(const Sender &sender, const KestEventArgs &args);

private:
    void ComputeAnchoredValues();
    void Apply(const eng::Vec3 &inValue);
    bool mHasBegun = false;
};
