/*
 * Counts coin events into a streak and shows it on a label. KestTweenCall reaches PunchCoinUI
 * while the object is enabled; matching names go on to playCoinsCount, which raises the count and
 * schedules the fade and the reset by name.
 */
#include "game/menu_scene/CoinsUiPunch.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"
#include "game/framework/KestTweener.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(CoinsUiPunch)

int CoinsUiPunch::TopStreak = 0;

void CoinsUiPunch::RegisterStatics() { GameStatics::Add("CoinsUiPunch::TopStreak", &TopStreak); }

void CoinsUiPunch::Reflect(TypeBuilder<CoinsUiPunch> &t) {
    t.Field("ui", &CoinsUiPunch::ui)
        .Field("tween", &CoinsUiPunch::tween)
        .Field("count", &CoinsUiPunch::count)
        .Op("playCoinsCount", &CoinsUiPunch::playCoinsCount)
        .Op("LateFadeToZero", &CoinsUiPunch::LateFadeToZero)
        .Op("ResetUI", &CoinsUiPunch::ResetUI);
}

void CoinsUiPunch::Start() {
    // A tweener on this object takes the place of the one set in the scene; without one, that
    // reference stays.
    if (auto *own = GetComponent<KestTweener>()) tween = own;
    ResetUI();
}

void CoinsUiPunch::OnEnable() { KestEvents::KestTweenCall.Subscribe<&CoinsUiPunch::PunchCoinUI>(this); }

void CoinsUiPunch::OnDisable() {
    CancelInvoke("ResetUI");
    KestEvents::KestTweenCall.Unsubscribe<&CoinsUiPunch::PunchCoinUI>(this);
}

void CoinsUiPunch::PunchCoinUI(const Sender &obj, const KestEventArgs &) {
    if (obj.Text().find("atomPunch") == std::string_view::npos) return;
    playCoinsCount();
}

void CoinsUiPunch::playCoinsCount() {
    ++count;
    if (KestTweener *t = tween.Get()) t->beginTween();
    if (Text *label = ui.Get()) {
        label->CrossFadeAlpha(1.0f, 0.01f, true);
        label->SetText(fmt::format("+{}", count));
    }
    // Dropping the pending reset makes the streak end 0.5 s after the newest coin: coins at 0 s
    // and 0.3 s reset at 0.8 s.
    CancelInvoke("ResetUI");
    Invoke("LateFadeToZero", 0.4f);
    Invoke("ResetUI", 0.5f);
}

void CoinsUiPunch::LateFadeToZero() {
    if (Text *label = ui.Get()) label->CrossFadeAlpha(0.0f, 0.1f, true);
}

void CoinsUiPunch::ResetUI() {
    // The record is taken before count is cleared, so a streak still running is not in TopStreak
    // yet.
    if (count > TopStreak) TopStreak = count;
    if (Text *label = ui.Get()) label->SetText(" ");
    count = 0;
}
