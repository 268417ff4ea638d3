#include "game/front_end/header_panel.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>

ENG_DEFINE_COMPONENT(header_panel)
void header_panel::Reflect(eng::TypeBuilder<header_panel> &t) {
    t.Field("player_rank", &header_panel::player_rank)
        .Field("rank_bar", &header_panel::rank_bar)
        .Field("barSeconds", &header_panel::barSeconds)
        .Op("ShowRank", &header_panel::ShowRank);
}

void header_panel::Start() {
    if (!Prefs::HasKey(Keys::current_rank)) {
        Prefs::SetInt(Keys::current_rank, 1);
        Prefs::SetFloat(Keys::percentage, 0.25f);
        // Points a level end has already counted stay (the first won panel starts its header after the
        // reckoning stored them).
        if (!Prefs::HasKey(Keys::rank_value)) Prefs::SetInt(Keys::rank_value, 0);
    }
    ShowRank();
    // The first sight of the panel shows the bar where it is, without a slide.
    if (eng::Image *bar = rank_bar.Get()) bar->SetFillAmount(mTarget);
    mFrom = mTarget;
}

void header_panel::ShowRank() {
    if (eng::Text *t = player_rank.Get()) t->SetText(fmt::format("{}", Prefs::GetInt(Keys::current_rank)));
    mFrom = rank_bar.Get() ? rank_bar->fillAmount : 0.0f;
    mTarget = std::clamp(Prefs::GetFloat(Keys::percentage), 0.0f, 1.0f);
    mSince = eng::Time::unscaledTime();
}

void header_panel::Update() {
    eng::Image *bar = rank_bar.Get();
    if (!bar || bar->fillAmount == mTarget) return;
    const float t = barSeconds > 0.0f ? std::clamp((eng::Time::unscaledTime() - mSince) / barSeconds, 0.0f, 1.0f) : 1.0f;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    bar->SetFillAmount(t >= 1.0f ? mTarget : mFrom + (mTarget - mFrom) * eased);
}
