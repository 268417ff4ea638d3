/*
 * Scores a won ride once in Start, then reveals the results through a small state machine in
 * Update, one state per frame. Start takes the race time from INGameUI::currentRaceTime, so that
 * value must be set before the panel starts. RaceScore, highScore and EarnedCurrency are worked
 * out there and the later states only show or bank them. Coins are banked during the reveal, not
 * in Start, so the order of the states decides what a panel closed early has paid.
 */
#include "game/hud/GameEnd.h"

#include "game/framework/Extensions.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/KestEvents.h"
#include "game/hud/INGameUI.h"
#include "game/hud/MenuScenes.h"
#include "game/framework/game_data.h"
#include "game/ride/LevelTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <cmath>

using namespace eng;

namespace eng {
// Pairs names with enum values. The numeric order is not the reveal order, which runs time,
// respawns, score, currency, buttons. The table is static so the returned span stays valid.
template <> struct EnumNames<scorecardstates> {
    static std::span<const std::pair<const char *, scorecardstates>> Get() {
        static const std::pair<const char *, scorecardstates> k[] = {
            {"show_LevelTime", scorecardstates::show_LevelTime}, {"show_RetryCount", scorecardstates::show_RetryCount},
            {"show_buttons", scorecardstates::show_buttons},     {"show_currency", scorecardstates::show_currency},
            {"show_Score", scorecardstates::show_Score},         {"None", scorecardstates::None}};
        return k;
    }
};
} // namespace eng

ENG_DEFINE_COMPONENT(GameEnd)
void GameEnd::Reflect(TypeBuilder<GameEnd> &t) {
    t.Field("finalScore", &GameEnd::finalScore)
        .Field("bestScore", &GameEnd::bestScore)
        .Field("ErnedCurrencyText", &GameEnd::ErnedCurrencyText)
        .Field("LevelTime", &GameEnd::LevelTime)
        .Field("Retrytext", &GameEnd::Retrytext)
        .Field("buttonGroup", &GameEnd::buttonGroup)
        .Field("newSticker", &GameEnd::newSticker)
        .Field("ScoreMultiplier", &GameEnd::ScoreMultiplier);
}

namespace {
void Show(const Ref<GameObject> &inObject, bool inShown) {
    if (GameObject *g = inObject.Get()) g->SetActive(inShown);
}
void SetLabel(const Ref<Text> &inLabel, std::string_view inText) {
    if (Text *t = inLabel.Get()) t->SetText(inText);
}
} // namespace

// Works out the score first and the coins from the rounded score, so a short time counts twice.
// With a multiplier of 1000, 40 seconds give 25 points, 25 / 40 = 0.625 rounds to 1, and that pays
// 50 coins; 100 seconds give 10 points, 0.1 rounds to 0, and no coins.
void GameEnd::Score(float inScoreMultiplier, float inRaceTime, float &outScore, int &outCoins) {
    outScore = 0.0f;
    outCoins = 0;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times; both results then stay 0.
    if (!(inRaceTime > 0.0f) || !std::isfinite(inRaceTime)) return;
    outScore = (float)Extensions::RoundToInt(inScoreMultiplier / inRaceTime);
    outCoins = Extensions::RoundToInt(outScore / inRaceTime) * 50;
}

// Builds the name from the level's world and number, so world "Forest" with level 9 gives
// "ForestLevel_9". Without a LevelTemplate, a world or a number of at least 1, the active scene's
// name is used.
std::string GameEnd::BestScoreScene() {
    const LevelTemplate *level = FindObjectOfType<LevelTemplate>();
    const int number = game_data::Instance()->level_no;
    if (level && !level->world.empty() && number >= 1) return fmt::format("{}Level_{}", level->world, number);
    return Engine::Get().scenes().GetActiveScene().name;
}

void GameEnd::Awake() { retryUsed = Kest::RetryCountLeft; }

void GameEnd::Start() {
    presentstate = scorecardstates::show_LevelTime;
    Show(buttonGroup, false);
    Show(newSticker, false);
    PlayerSingleShotSound("GameEnd");

    Score(ScoreMultiplier, INGameUI::currentRaceTime, RaceScore, EarnedCurrency);

    const auto key = Keys::BestScore(BestScoreScene());
    // A tie is not a new best, and neither is a score of 0 on a level with no record, because the
    // default is 0. highScore is read after this write, so it shows the new record.
    if (RaceScore > (float)Prefs::GetInt(key, 0)) {
        Prefs::SetInt(key, Extensions::RoundToInt(RaceScore));
        isAchivedNewBest = true;
    }
    highScore = Prefs::GetInt(key, 0);

    StopLoopSpound("EngineSound");
}

void GameEnd::Update() {
    switch (presentstate) {
    case scorecardstates::show_LevelTime: {
        // Milliseconds are what the clock showed; a float's tail beyond them is noise to a player.
        const float shown = (float)Extensions::RoundToInt(INGameUI::currentRaceTime * 1000.0f) / 1000.0f;
        SetLabel(LevelTime, fmt::format("{}", shown));
        presentstate = scorecardstates::show_RetryCount;
        break;
    }
    case scorecardstates::show_RetryCount:
        if (Kest::RetryCountLeft >= Kest::TotalRetryCount) Kest::RetryCountLeft = Kest::TotalRetryCount;
        SetLabel(Retrytext, fmt::format("{}", Kest::RetryCountLeft));
        presentstate = scorecardstates::show_Score;
        break;
    case scorecardstates::show_Score:
        // The score in the units of the best score it is compared with (see the notes on the round).
        SetLabel(finalScore, fmt::format("{}", RaceScore));
        SetLabel(bestScore, fmt::format("{}", highScore));
        presentstate = scorecardstates::show_currency;
        break;
    case scorecardstates::show_currency:
        SetLabel(ErnedCurrencyText, fmt::format("{}", EarnedCurrency));
        // The state changes in this same pass, which keeps the coins from being added again on the
        // next frame.
        Prefs::SetInt(Keys::total_coins, Prefs::GetInt(Keys::total_coins) + EarnedCurrency);
        presentstate = scorecardstates::show_buttons;
        break;
    case scorecardstates::show_buttons:
        Prefs::SetInt(Keys::TotalCurrency, Prefs::GetInt(Keys::TotalCurrency) + EarnedCurrency);
        if (isAchivedNewBest) Show(newSticker, true);
        Show(buttonGroup, true);
        if (KestEvents::showAdd.HasSubscribers()) showADD();
        presentstate = scorecardstates::None;
        break;
    case scorecardstates::None: break;
    }
}

void GameEnd::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    // Names are matched by case: this panel answers to "MainMenu", while INGameUI tests for
    // "Mainmenu".
    const std::string_view name = sender.Text();
    if (name == "PlayAgain") {
        SceneManager &scenes = Engine::Get().scenes();
        scenes.LoadScene(std::string_view(scenes.GetActiveScene().name));
        gameObject()->SetActive(false);
    } else if (name == "MainMenu") {
        MenuScenes::Load("MainMenu");
    }
}
