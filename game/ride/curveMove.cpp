#include "game/ride/curveMove.h"

#include "game/framework/AdvertOnScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

ENG_DEFINE_COMPONENT(curveMove)
void curveMove::Reflect(TypeBuilder<curveMove> &t) {
    t.Field("rate_us_panel", &curveMove::rate_us_panel)
        .Field("curve", &curveMove::curve)
        // A speed of nothing or less would leave the panel out of sight while the game runs.
        .Field("speed", &curveMove::speed).Range(1e-3, 1e3)
        .Field("incrementStep", &curveMove::incrementStep).Range(0, 1)
        .Field("QuickSlideOnEnable", &curveMove::QuickSlideOnEnable)
        .Field("quickSlideDistance", &curveMove::quickSlideDistance).Range(-1e4, 1e4)
        .Field("next_obj", &curveMove::next_obj);
}

Vec3 curveMove::Position() const {
    if (const RectTransform *r = mRect.Get()) return {r->anchoredPosition.x, r->anchoredPosition.y, 0.0f};
    const Transform *t = thisTransform.Get();
    return t ? t->position() : Vec3{};
}

void curveMove::SetPosition(const Vec3 &inPosition) {
    if (RectTransform *r = mRect.Get()) {
        r->anchoredPosition = {inPosition.x, inPosition.y};
        return;
    }
    if (Transform *t = thisTransform.Get()) t->SetPosition(inPosition);
}

void curveMove::Awake() {
    thisTransform = transform();
    mRect = GetComponent<RectTransform>();
    // The rest position: where the panel is laid out in the scene.
    targetToReach = Position();
}

void curveMove::BeginSlide() {
    once = false;
    for (auto &o : next_obj)
        if (GameObject *g = o.Get()) g->SetActive(false);
    if (!QuickSlideOnEnable) return;
    // Out along the object's own axes, away from the rest position.
    const Transform *t = thisTransform.Get();
    const Vec3 away = t ? t->localRotation() * quickSlideDistance : quickSlideDistance;
    SetPosition(Position() + away);
    incrementStep = 0.0f;
}

void curveMove::Start() {
    first_time = false;
    // Already out since the first enabling (below); start has nothing left to do.
    if (mSlidAtFirstEnable) {
        mSlidAtFirstEnable = false;
        return;
    }
    BeginSlide();
}

void curveMove::OnEnable() {
    if (!first_time) {
        BeginSlide();
        return;
    }
    // The first enabling comes before start, which for a panel shown in the middle of a frame is in
    // the next frame, after this one is drawn: sliding out only then would show the panel one frame
    // at rest and then jump. So it goes out here, at once.
    if (!mSlidAtFirstEnable) {
        BeginSlide();
        mSlidAtFirstEnable = true;
    }
}

void curveMove::Update() {
    if (AdvertOnScreen::houseInterstitial) return;
    if (const GameObject *r = rate_us_panel.Get(); r && r->activeSelf()) return;

    if (incrementStep >= kShowNextAt && !once) {
        once = true;
        for (auto &o : next_obj)
            if (GameObject *g = o.Get()) g->SetActive(true);
    }
    if (incrementStep >= 1.0f) return;
    if (Time::timeScale() <= 0.1f) {
        incrementStep += kPausedStep;
        SetPosition(Lerp(Position(), targetToReach, Clamp01(incrementStep)));
    }
    SetPosition(Lerp(Position(), targetToReach, Clamp01(curve.Evaluate(incrementStep))));
    incrementStep += speed * Time::deltaTime();
}
