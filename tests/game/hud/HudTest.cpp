// The HUD and results pieces on small scenes of their own: the clock's text, the score and coins of a
// race time, the stored-counter label, the pages of level buttons, the R key and the game-over panel.
#include "GameFixture.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"
#include "game/hud/GameEnd.h"
#include "game/hud/INGameUI.h"
#include "game/hud/level_next_controller.h"
#include "game/hud/show_values.h"

#include "engine/core/Animator.h"
#include "engine/core/World.h"

#include <string>

using namespace eng;

namespace {

// Values such as INGameUI::currentRaceTime and Kest::RetryCountLeft are statics that outlive a
// scene, so the reset runs before each test to keep one test's race from showing up in the next.
class Hud : public test::GameFixture {
protected:
    void SetUp() override { GameStatics::ResetAll(); }
};

// FormatClock writes into the caller's buffer. Returning a std::string copies the text out before
// the local array goes away, and lets the tests compare by content and not by pointer.
std::string Clock(float inSeconds) {
    char text[48];
    INGameUI::FormatClock(inSeconds, text);
    return text;
}

TEST(HudClock, ShowsMinutesSecondsAndMillisecondsJoinedByAColonAndTwoSpaces) {
    // 75.25 s is 1 x 60 + 15 + 0.25. The numbers are not padded with zeros.
    EXPECT_EQ(Clock(75.25f), "1M:  15S:  250Ms");
    EXPECT_EQ(Clock(0.0f), "0M:  0S:  0Ms");
    // 59.9996 s rounds to 60000 ms, which carries into the minute. Splitting off the seconds
    // before rounding would leave 59 seconds and a full 1000 ms.
    EXPECT_EQ(Clock(59.9996f), "1M:  0S:  0Ms") << "rounded to the nearest millisecond first";
    // 3661.5 s is 61 minutes and 1.5 seconds, and 61 minutes reads as 1 once the hour is dropped.
    EXPECT_EQ(Clock(3600.0f + 61.5f), "1M:  1S:  500Ms") << "whole hours are not shown";
    EXPECT_EQ(Clock(-2.0f), "0M:  0S:  0Ms") << "a start time in the future reads as no time at all";
}

// One race time with the score and the coins it must give.
struct ScoreCase {
    float raceTime;
    float score;
    int coins;
};

// The score is 1000 divided by the time, and the coins are 50 for each whole time the race time
// goes into the score. For 20 s: 1000 / 20 = 50, then 50 / 20 = 2.5, which counts as 2 and gives
// 100. For 50 s: 20 / 50 is below 1, so there are no coins. Zero and negative times give nothing.
TEST(RaceScore, WorkedExamples) {
    for (const ScoreCase &c : {ScoreCase{20.0f, 50.0f, 100}, ScoreCase{10.0f, 100.0f, 500}, ScoreCase{50.0f, 20.0f, 0},
                               ScoreCase{0.0f, 0.0f, 0}, ScoreCase{-3.0f, 0.0f, 0}}) {
        SCOPED_TRACE(c.raceTime);
        // Starting from -1 makes a result that was never written fail, since 0 is a right answer
        // for some of the cases.
        float score = -1;
        int coins = -1;
        GameEnd::Score(1000.0f, c.raceTime, score, coins);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(coins, c.coins);
    }
}

TEST_F(Hud, TheResultsPanelRevealsOneLinePerFrameAndItsButtonsLast) {
    // The race time and the retry count reach the panel through statics, so they are set before
    // the panel opens.
    INGameUI::currentRaceTime = 12.5f;
    Kest::RetryCountLeft = 2;
    // The panel is loaded inactive so that its reveal starts when the test switches it on and the
    // frames can be counted from there. The numbers in GameEnd's fields are the ids of the objects
    // below it.
    LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Panel", "active": false, "components": [
        {"type": "GameEnd", "finalScore": 2, "bestScore": 3, "ErnedCurrencyText": 4, "LevelTime": 5, "Retrytext": 6,
         "buttonGroup": 7, "newSticker": 8}],
       "children": [
        {"id": 2, "name": "Score", "components": [{"type": "Text"}]},
        {"id": 3, "name": "Best", "components": [{"type": "Text"}]},
        {"id": 4, "name": "Coins", "components": [{"type": "Text"}]},
        {"id": 5, "name": "Time", "components": [{"type": "Text"}]},
        {"id": 6, "name": "Retries", "components": [{"type": "Text"}]},
        {"id": 7, "name": "Buttons"},
        {"id": 8, "name": "Badge"}]}]})");
    ObjAny("Panel")->SetActive(true);
    // 1000 / 12.5 = 80; 80 / 12.5 = 6.4 -> 6 x 50 = 300.
    const char *expectTime[] = {"", "12.5", "12.5", "12.5", "12.5", "12.5"};
    // The tables are indexed by frame, with entry 0 as filler. Read down a column they give the
    // order: time, retries, score, coins, then the buttons.
    const char *expectRetries[] = {"", "", "2", "2", "2", "2"};
    const char *expectScore[] = {"", "", "", "80", "80", "80"};
    const char *expectCoins[] = {"", "", "", "", "300", "300"};
    for (int frame = 1; frame <= 5; ++frame) {
        Step(1);
        SCOPED_TRACE(frame);
        EXPECT_EQ(Label("Time"), expectTime[frame]);
        EXPECT_EQ(Label("Retries"), expectRetries[frame]);
        EXPECT_EQ(Label("Score"), expectScore[frame]);
        EXPECT_EQ(Label("Coins"), expectCoins[frame]);
        // The scene leaves Buttons active, so the panel has to hide them itself and keep them
        // hidden for the first four frames.
        EXPECT_EQ(ObjAny("Buttons")->activeSelf(), frame == 5);
    }
    EXPECT_EQ(Label("Best"), "80");
    EXPECT_TRUE(ObjAny("Badge")->activeSelf()) << "a first completion is a new best";
    EXPECT_EQ(Prefs::GetInt(Keys::BestScore("TestScene")), 80) << "the best score belongs to the scene";
    // The same 300 coins are credited under both balance keys, the one the shop spends from and
    // the one TotalCurrency keeps.
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 300);
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 300);
}

TEST_F(Hud, ALabelShowsItsStoredCounterWhenItsPanelOpens) {
    Prefs::SetInt(Keys::total_coins, 1234);
    // The label is its own target: "text" points at id 1, the object that carries both components.
    // It starts inactive so that the first read happens under the test's control.
    LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Coins", "active": false, "components": [{"type": "Text"}, {"type": "show_values", "text": 1}]}]})");
    ObjAny("Coins")->SetActive(true);
    // No frame is run in between, so the text must be set during SetActive itself.
    EXPECT_EQ(Label("Coins"), "1234");
    ObjAny("Coins")->SetActive(false);
    // Changed while the label is hidden, so the new number can come only from a fresh read.
    Prefs::SetInt(Keys::total_coins, 1300);
    ObjAny("Coins")->SetActive(true);
    EXPECT_EQ(Label("Coins"), "1300") << "read again whenever it is shown";
}

// Levels unlocked, buttons on a page, number of pages, and the page that must be open, counted
// from 1.
struct PageCase {
    int unlocked, perPage, pages, open;
};

// The open page is unlocked / perPage rounded up, held between 1 and the number of pages: 10
// levels at 10 a page still fit page 1, 11 open page 2, and 95 would be page 10 but stop at 3. A
// page size of 0 opens page 1.
TEST_F(Hud, LevelPagesOpenOnTheHighestUnlockedLevelAndWrap) {
    for (const PageCase &c : {PageCase{25, 10, 3, 3}, PageCase{5, 10, 3, 1}, PageCase{10, 10, 3, 1}, PageCase{11, 10, 3, 2},
                              PageCase{95, 10, 3, 3}, PageCase{7, 0, 3, 1}}) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " unlocked, " + std::to_string(c.perPage) + " a page");
        Prefs::SetInt(Keys::levels_unlocked, c.unlocked);
        // Slot 0 of panels is null because pages are numbered from 1, so count can be used as the
        // index.
        LoadSceneJson(R"({"objects": [
          {"id": 1, "name": "P1", "components": [{"type": "Animator"}]},
          {"id": 2, "name": "P2", "components": [{"type": "Animator"}]},
          {"id": 3, "name": "P3", "components": [{"type": "Animator"}]},
          {"name": "Pages", "components": [{"type": "level_next_controller", "panels": [null, 1, 2, 3],
                                            "how_many_level_in_one_panel": )" +
                      std::to_string(c.perPage) + R"(}]}]})");
        Step(1);
        // Looked up again for each case, since loading a scene replaces the objects of the one
        // before.
        auto *pages = FindObjectOfType<level_next_controller>();
        EXPECT_EQ(pages->count, c.open);
        for (int p = 1; p <= c.pages; ++p) EXPECT_EQ(ObjAny("P" + std::to_string(p))->activeSelf(), p == c.open) << p;
    }
    // Next from the last page wraps to the first, previous from the first to the last.
    Prefs::SetInt(Keys::levels_unlocked, 25);
    LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "P1", "components": [{"type": "Animator"}]},
      {"id": 2, "name": "P2", "components": [{"type": "Animator"}]},
      {"id": 3, "name": "P3", "components": [{"type": "Animator"}]},
      {"name": "Pages", "components": [{"type": "level_next_controller", "panels": [null, 1, 2, 3], "how_many_level_in_one_panel": 10}]}]})");
    Step(1);
    auto *pages = FindObjectOfType<level_next_controller>();
    pages->Next();
    EXPECT_EQ(pages->count, 1);
    EXPECT_TRUE(ObjAny("P1")->activeSelf());
    // The page that comes in gets the trigger: "next" on P1 when going forward, "pre" on P3 when
    // going back.
    EXPECT_EQ(ObjAny("P1")->GetComponent<Animator>()->TriggerCount("next"), 1);
    pages->Previous();
    EXPECT_EQ(pages->count, 3);
    EXPECT_EQ(ObjAny("P3")->GetComponent<Animator>()->TriggerCount("pre"), 1);
}

TEST_F(Hud, TheRKeyRidesTheSceneAgain) {
    LoadSceneJson(R"({"objects": [{"name": "Restart", "components": [{"type": "RestartLevel"}]}, {"name": "Marker"}]})");
    Step(1);
    // Marker is there only to be compared. After the reload this pointer is used as a value and
    // not followed, since the object it named belonged to the old scene.
    GameObject *marker = Obj("Marker");
    KeyDown("r");
    Step(2);
    EXPECT_NE(Find("Marker"), marker) << "a fresh copy of the scene";
    // Null would also differ from the old pointer, so the check above needs this one beside it.
    EXPECT_NE(Find("Marker"), nullptr);
}

// A global because the delegate is built from a plain function given as a template argument, which
// has nowhere to keep state of its own.
bool gEngineStopped = false;
// Once set the flag stays set, so a later stop of some other sound can't hide that the engine note
// was stopped.
void HearStop(const Sender &s, const KestEventArgs &) { gEngineStopped = gEngineStopped || s.Text() == "EngineSound"; }

TEST_F(Hud, TheGameOverPanelStopsTheEngineNote) {
    LoadSceneJson(R"({"objects": [{"name": "GameOver", "active": false, "components": [{"type": "GameOverScript"}]}]})");
    // Cleared by hand, because the global keeps its value between tests. The listener is in place
    // before the panel opens, or the event would be missed.
    gEngineStopped = false;
    KestEvents::StopLoopSound.Subscribe(KestDelegate::Function<&HearStop>());
    ObjAny("GameOver")->SetActive(true);
    EXPECT_TRUE(gEngineStopped);
    // The event outlives this scene, so a listener left on it would go on being called by later
    // tests. It is removed by naming the same function again.
    KestEvents::StopLoopSound.Unsubscribe(KestDelegate::Function<&HearStop>());
}

} // namespace
