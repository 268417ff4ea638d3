/*
 * Works out each frame, from the time since the run's start, which value the object should have.
 * Enabling goes through StartTween, which fixes the end points, to beginTween, which stamps the
 * time and raises the running flag; Update then eases between the end points and Apply writes the
 * result. A restart is only a new stamp, so named calls, RevereTween and the repeats in Update all
 * share beginTween and its minimum gap.
 */
#include "game/framework/KestTweener.h"

#include "game/framework/Equations.h"
#include "game/framework/KestEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

ENG_DEFINE_COMPONENT(KestTweener)

std::span<const std::pair<const char *, TweenerType>> eng::EnumNames<TweenerType>::Get() {
    static const std::pair<const char *, TweenerType> k[] = {
        {"Position", TweenerType::Position}, {"Scale", TweenerType::Scale}, {"UIPosition", TweenerType::UIPosition}};
    return k;
}

void KestTweener::Reflect(eng::TypeBuilder<KestTweener> &t) {
    t.Field("selectedType", &KestTweener::selectedType)
        .Field("ScriptName", &KestTweener::ScriptName)
        .Field("PlayTweenOnStart", &KestTweener::PlayTweenOnStart)
        .Field("tweenBegin", &KestTweener::tweenBegin)
        .Field("tweenFinish", &KestTweener::tweenFinish)
        .Field("startTime", &KestTweener::startTime)
        .Field("timetoFinishTween", &KestTweener::timetoFinishTween)
        .Field("delayTime", &KestTweener::delayTime)
        .Field("ease", &KestTweener::ease)
        .Field("thisTransfrom", &KestTweener::thisTransfrom)
        .Field("enabledCount", &KestTweener::enabledCount)
        .Field("UseSlidersForPosition", &KestTweener::UseSlidersForPosition)
        .Field("OutX", &KestTweener::OutX)
        .Field("OutY", &KestTweener::OutY)
        .Field("useScaleAmount", &KestTweener::useScaleAmount)
        .Field("ScaleAmount", &KestTweener::ScaleAmount)
        .Field("loopTween", &KestTweener::loopTween)
        .Field("tweenRepeatCount", &KestTweener::tweenRepeatCount)
        .Field("tweenRepeat", &KestTweener::tweenRepeat)
        .Field("canDisableScript", &KestTweener::canDisableScript)
        .Field("canSendMessageOnComplete", &KestTweener::canSendMessageOnComplete)
        .Field("BoundAction", &KestTweener::BoundAction)
        .Field("rect", &KestTweener::rect)
        .Field("ZeroX", &KestTweener::ZeroX)
        .Field("ZeroY", &KestTweener::ZeroY)
        .Field("lastTime", &KestTweener::lastTime)
        .Field("TweenRepeatDelay", &KestTweener::TweenRepeatDelay)
        .Op("StartTween", &KestTweener::StartTween)
        .Op("beginTween", &KestTweener::beginTween)
        .Op("RevereTween", &KestTweener::RevereTween);
}

void KestTweener::OnEnable() {
    KestEvents::KestTweenCall.Subscribe<&KestTweener::PlayTween>(this);
    tweenRepeat = tweenRepeatCount;
    thisTransfrom = transform();
    StartTween();
    // Counted after StartTween, so a count that began at 0 is still 0 during the first enable and
    // 1 during the second; the tests on enabledCount depend on this order.
    ++enabledCount;
}

void KestTweener::OnDisable() { KestEvents::KestTweenCall.Unsubscribe<&KestTweener::PlayTween>(this); }

void KestTweener::OnValidate() { ComputeAnchoredValues(); }

void KestTweener::ComputeAnchoredValues() {
    if (!rect && selectedType == TweenerType::Position) rect = GetComponent<eng::RectTransform>();
    eng::Transform *own = transform();
    if (eng::RectTransform *r = rect.Get(); r && enabledCount == 0 && PlayTweenOnStart) {
        // Read only while no enable has been counted: StartTween then puts the rectangle at
        // tweenBegin, and a later reading could take that for the resting place.
        const eng::Vec2 anchored = r->anchoredPosition;
        tweenFinish = {anchored.x, anchored.y, 0.0f};
        // A coordinate of 0 would cancel the multiplier, so 100 stands in for it: at x 0 with OutX
        // -5 the tween begins at -500 and ends at 0, while x 40 begins at -200.
        ZeroX = anchored.x == 0.0f ? 100.0f : anchored.x;
        ZeroY = anchored.y == 0.0f ? 100.0f : anchored.y;
        tweenBegin = {ZeroX * OutX, ZeroY * OutY, own->localPosition().z};
    }
    if (selectedType == TweenerType::Scale) {
        tweenBegin = own->localScale() * ScaleAmount;
        tweenFinish = own->localScale();
        rect = nullptr;
    }
}

void KestTweener::StartTween() {
    eng::Transform *own = transform();
    if (selectedType == TweenerType::Position && UseSlidersForPosition && !rect) {
        // The current place becomes the finish and has to be read before the object is moved: x 3
        // with OutX 2 starts at 6 and comes back to 3.
        const eng::Vec3 p = own->position();
        tweenFinish = p;
        tweenBegin = {p.x * OutX, p.y * OutY, p.z};
        own->SetPosition(tweenBegin);
    } else if (useScaleAmount && selectedType == TweenerType::Scale && enabledCount == 1 && !rect) {
        tweenBegin = own->localScale() * ScaleAmount;
        tweenFinish = own->localScale();
        if (PlayTweenOnStart) own->SetLocalScale(tweenBegin);
    } else if (rect) {
        ComputeAnchoredValues();
        // The anchored values clear `rect` for scale tweens: then there is no rectangle to place.
        if (eng::RectTransform *r = rect.Get()) r->anchoredPosition = {tweenBegin.x, tweenBegin.y};
    }
    if (PlayTweenOnStart) beginTween();
}

void KestTweener::beginTween() {
    // The gap is measured in time since level load, the run itself in Time::time(). With the
    // default gap of 0.1, a start at 2.00 makes one at 2.05 return with nothing changed.
    const float now = eng::Time::timeSinceLevelLoad();
    // The first start has no earlier one to be too close to (at a scene's load both times are 0).
    if (mHasBegun && now - lastTime < TweenRepeatDelay) return;
    mHasBegun = true;
    PlayTweenOnStart = true;
    lastTime = now;
    startTime = eng::Time::time();
    // Armed at every accepted start, so each lap of a loop without repeats can call back again.
    canSendMessageOnComplete = true;
}

void KestTweener::RevereTween() {
    std::swap(tweenBegin, tweenFinish);
    // The delay is not put back afterwards, so later runs start without it too.
    delayTime = 0.0f;
    beginTween();
}

void KestTweener::PlayTween(const Sender &sender, const KestEventArgs &) {
    if (sender.kind() == Sender::Kind::Text && sender.Text() == ScriptName) beginTween();
}

void KestTweener::Apply(const eng::Vec3 &inValue) {
    switch (selectedType) {
    case TweenerType::Position:
        if (eng::RectTransform *r = rect.Get())
            r->anchoredPosition = {inValue.x, inValue.y};
        else
            transform()->SetPosition(inValue);
        break;
    case TweenerType::Scale: transform()->SetLocalScale(inValue); break;
    case TweenerType::UIPosition: break;
    }
}

void KestTweener::Update() {
    if (!PlayTweenOnStart) return;
    // With a zero duration the finish is written every frame whatever the delay, and the early
    // return skips repeats, callback and self-disabling.
    if (timetoFinishTween == 0.0f) {
        Apply(tweenFinish);
        return;
    }
    const float now = eng::Time::time();
    // With startTime 10, a delay of 0.5 and a duration of 1, nothing is written up to 10.5, t is
    // 0.5 at 11, and this branch runs once the time is past 11.5.
    if (now > startTime + delayTime + timetoFinishTween) {
        Apply(tweenFinish);
        if (loopTween) {
            beginTween();
        } else if (tweenRepeat != 0) {
            beginTween();
            --tweenRepeat;
        }
        if (canSendMessageOnComplete && tweenRepeat == 0) {
            // Cleared before the call, so a callback that starts a new run leaves the flag armed
            // for the end of that run.
            canSendMessageOnComplete = false;
            BoundAction.Invoke();
        }
        if (canDisableScript && tweenRepeatCount == 0) SetEnabled(false);
    } else if (now > startTime + delayTime) {
        const float t = now - (startTime + delayTime);
        Apply(Equations::ChangeVector(t, tweenBegin, tweenFinish - tweenBegin, timetoFinishTween, ease));
    }
}
