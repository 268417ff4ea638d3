// GameEnd: the results of a won ride, on the won panel. When the panel is first shown it scores the
// race time, keeps the best score of the level scene and works out the coins; then it reveals one line
// per frame (time, respawns, score and best, coins) and shows its buttons last.
//
// Score = round(ScoreMultiplier / race time); coins = round(score / race time) x 50 (halves to even).
// The coins go to "total_coins" in the fourth frame of the panel and to "TotalCurrency" in the fifth:
// a panel closed earlier credits only what its reveal reached. The best score is stored under the
// level scene's name + "BestScore" when this ride beats it, and the new-best badge shows with the
// buttons. Every level of the first menu rides in the one scene "Airport_1", so there the name is the
// one that level's own scene has in the worlds ("ForestLevel_9"): each level keeps its own best, the
// same one whichever menu it was reached from.
// A race time that is not a positive number scores nothing (no division by zero reaches the score).
//
// Buttons, by name: "PlayAgain" rides the scene again, "MainMenu" leaves for the menu scene.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

#include <string>

namespace eng {
class GameObject;
class Text;
} // namespace eng

enum class scorecardstates : int { show_LevelTime = 0, show_RetryCount = 1, show_buttons = 2, show_currency = 3, show_Score = 4, None = 5 };

class GameEnd : public Kest {
    ENG_COMPONENT(GameEnd, Kest)
public:
    static void Reflect(eng::TypeBuilder<GameEnd> &t);
    /// The scene name the best score of the level ridden is kept under (see above).
    static std::string BestScoreScene();

    eng::Ref<eng::Text> finalScore;
    eng::Ref<eng::Text> bestScore;
    eng::Ref<eng::Text> ErnedCurrencyText;
    eng::Ref<eng::Text> LevelTime;
    eng::Ref<eng::Text> Retrytext;
    eng::Ref<eng::GameObject> buttonGroup;
    eng::Ref<eng::GameObject> newSticker;
    scorecardstates presentstate = scorecardstates::None;
    bool isAchivedNewBest = false;
    int highScore = 0;
    float RaceScore = 0.0f;
    int EarnedCurrency = 0;
    float ScoreMultiplier = 1000.0f;
    /// Respawns used when the panel was made (kept for the record; the reveal reads the live count).
    int retryUsed = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;

    /// The score and coins of a race time (what Start computes), for tests and tools.
    static void Score(float inScoreMultiplier, float inRaceTime, float &outScore, int &outCoins);
};
