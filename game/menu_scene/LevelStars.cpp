/*
 * Scores a finished ride and keeps the best result. The finish event starts a routine that waits
 * one frame and passes the level number and race time to Record. Record looks up the level's
 * thresholds, lets StarsFor choose the count, raises the saved value if it was beaten and then
 * updates the card.
 */
#include "game/menu_scene/LevelStars.h"

#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/hud/INGameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace eng;

ENG_DEFINE_COMPONENT(LevelStars)

void LevelStars::Reflect(TypeBuilder<LevelStars> &t) {
    t.Field("threeStarTimes", &LevelStars::threeStarTimes)
        .Field("twoStarTimes", &LevelStars::twoStarTimes)
        .Field("Stars", &LevelStars::Stars)
        .Field("starsText", &LevelStars::starsText)
        .Field("starsEarned", &LevelStars::starsEarned);
}

void LevelStars::OnEnable() { KestEvents::OnGameComplete.Subscribe<&LevelStars::OnGameComplete>(this); }
// Must mirror the subscription in OnEnable, or the event would keep calling a disabled component.
void LevelStars::OnDisable() { KestEvents::OnGameComplete.Unsubscribe<&LevelStars::OnGameComplete>(this); }

void LevelStars::OnGameComplete(const Sender &, const KestEventArgs &) { StartRoutine(AfterTheFinish(), "AfterTheFinish"); }

Routine LevelStars::AfterTheFinish() {
    // The HUD records the race time when it hears the finish; whoever heard it first, it is there now.
    co_await NextFrame();
    Record(game_data::Instance()->level_no, INGameUI::currentRaceTime);
}

int LevelStars::StarsFor(float inRaceTime, float inThreeStars, float inTwoStars) {
    // Written as a negated comparison so that NaN, which fails every ordering test, lands here
    // along with zero and negative times.
    if (!(inRaceTime > 0.0f) || !std::isfinite(inRaceTime)) return 1;
    // The limits are inclusive and the stricter one is tried first: with 30 and 45, a time of 30
    // gives three stars, 40 two and 50 one.
    if (inThreeStars > 0.0f && inRaceTime <= inThreeStars) return 3;
    if (inTwoStars > 0.0f && inRaceTime <= inTwoStars) return 2;
    return 1;
}

void LevelStars::Record(int inLevel, float inRaceTime) {
    if (inLevel <= 0) {
        Log::Warning("stars: level number {} is not a level; nothing saved", inLevel);
        return;
    }
    const size_t n = (size_t)inLevel;
    // A level beyond the end of a list gets 0, which StarsFor reads as no threshold.
    const float three = n < threeStarTimes.size() ? threeStarTimes[n] : 0.0f;
    const float two = n < twoStarTimes.size() ? twoStarTimes[n] : 0.0f;
    starsEarned = StarsFor(inRaceTime, three, two);

    const auto key = Keys::Level_(inLevel);
    int saved = Prefs::GetInt(key, 0);
    if (saved < 0 || saved > 3) {
        Log::Warning("saved stars \"{}\" = {} are not 0 to 3; replaced", key.name(), saved);
        // With 0 as the old value, this finish, worth at least one star, is sure to overwrite the
        // bad entry below.
        saved = 0;
    }
    if (starsEarned > saved) Prefs::SetInt(key, starsEarned);
    Log::Info("stars: level {} finished in {:.2f} s: {} star{} (best {})", inLevel, inRaceTime, starsEarned, starsEarned == 1 ? "" : "s",
              std::max(saved, starsEarned));

    // The card shows this ride's stars, not the saved best, so a slower repeat can light fewer
    // than the menu does.
    for (size_t i = 0; i < Stars.size(); ++i)
        if (GameObject *s = Stars[i].Get()) s->SetActive((int)i < starsEarned);
    if (Text *t = starsText.Get()) {
        if (starsEarned == 3 || three <= 0.0f)
            t->SetText(starsEarned == 3 ? "TOP TIME!" : "");
        else if (starsEarned == 2)
            t->SetText(fmt::format("3 stars: {:g} s", three));
        else
            t->SetText(two > 0.0f ? fmt::format("2 stars: {:g} s", two) : "");
    }
}
