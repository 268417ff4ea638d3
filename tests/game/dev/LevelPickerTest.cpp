// The developer level screen and the ride log, headless, on the shipped content: a level button
// takes the player into that level of the ride scene; quit and the back key end the run; holding
// the throttle through level 7 crashes, respawns and finishes, and each of those is a log line.
#include "GameFixture.h"

#include "game/dev/DevLevelPicker.h"
#include "game/dev/RideLog.h"
#include "game/front_end/game_starter.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestButton.h"
#include "game/framework/game_data.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using namespace eng;

namespace {

class LevelPicker : public test::GameFixture {
protected:
    void SetUp() override {
        GameStatics::ResetAll();
        ASSERT_TRUE(engine().scenes().LoadBuildOrder());
        LoadScene("LevelPicker");
    }
    /// Frames until the active scene is inName. Background loads read the file on another thread, so
    /// this waits in real time too (at most ten seconds).
    bool StepUntilScene(const std::string &inName) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine().scenes().GetActiveScene().name != inName && std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return engine().scenes().GetActiveScene().name == inName;
    }
};

TEST_F(LevelPicker, IsForDevelopersOnlyAndOffersEveryLevelAndQuit) {
    // The game opens on the splash; the level screen is reached with --scene LevelPicker only.
    ASSERT_NE(engine().scenes().NameAtBuildIndex(0), nullptr);
    EXPECT_EQ(*engine().scenes().NameAtBuildIndex(0), "Splash");
    EXPECT_GT(engine().scenes().BuildIndexOf("LevelPicker"), 0);
    // One button for every level of the ride scene, eight to a world.
    for (int n = 1; n <= 24; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "Level%02d", n);
        GameObject *b = Obj(name);
        ASSERT_NE(b, nullptr);
        auto *k = b->GetComponent<KestButton>();
        ASSERT_NE(k, nullptr) << name;
        EXPECT_EQ(k->SelectedButtonType, ButtonType::LoadLevel) << name;
        EXPECT_EQ(k->levelToLoad, "Airport_1") << name;
    }
    EXPECT_EQ(Find("Level25"), nullptr);
    EXPECT_NE(Obj("Quit")->GetComponent<KestButton>(), nullptr);
    EXPECT_NE(FindObjectOfType<DevLevelPicker>(), nullptr);
}

TEST_F(LevelPicker, ALevelButtonOpensThatLevelOfTheRideScene) {
    for (int level : {7, 12, 24}) {
        SCOPED_TRACE(level);
        if (level != 7) {
            LoadScene("LevelPicker");
            Step();
        }
        char name[16];
        std::snprintf(name, sizeof name, "Level%02d", level);
        Tap(name);
        // The ride scene may already have replaced the level screen by the time the tap's last
        // frame ends: what carries the choice across is the game data.
        EXPECT_EQ(game_data::mInstance()->level_no, level);
        ASSERT_TRUE(StepUntilScene("Airport_1"));
        Step(2);
        auto *starter = FindObjectOfType<game_starter>();
        ASSERT_NE(starter, nullptr);
        EXPECT_EQ(starter->levelBuilt, level) << "\"Level12\" must not also fire Level1, nor \"Level24\" Level2";
        EXPECT_FALSE(starter->IsGameStarted) << "the ride waits for the tap to play";
    }
}

TEST_F(LevelPicker, AHeldPadButtonRunsTheSelectedButtonOnce) {
    // A pad's A held for a tenth of a second, as a thumb presses it: the held "Submit" counted as a
    // new press every frame and ran the button's action six times.
    RecordingDeviceServices device;
    DeviceServices *previous = DeviceServices::SetCurrent(&device);
    PlatformSystem pad(nullptr, engine().input());
    EventSystem::SetSelected(Obj("Quit"));
    PlatformEvent a;
    a.name = "a";
    a.type = PlatformEventType::ControllerButtonDown;
    pad.Apply(a);
    Step(6);
    a.type = PlatformEventType::ControllerButtonUp;
    pad.Apply(a);
    Step(3);
    // Pressed again: a second press is a second action.
    a.type = PlatformEventType::ControllerButtonDown;
    pad.Apply(a);
    Step(2);
    DeviceServices::SetCurrent(previous);
    EXPECT_EQ(device.quitRequests, 2);
}

TEST_F(LevelPicker, QuitButtonEndsTheRun) {
    RecordingDeviceServices device;
    DeviceServices *previous = DeviceServices::SetCurrent(&device);
    Tap("Quit");
    Step(2);
    DeviceServices::SetCurrent(previous);
    EXPECT_EQ(device.quitRequests, 1) << "the quit button asks the device to quit (the desktop one stops the engine)";
}

TEST_F(LevelPicker, TheBackKeyAsksBeforeQuitting) {
    auto press = [&](const char *inKey) {
        KeyDown(inKey);
        Step();
        KeyUp(inKey);
        Step();
    };
    auto asking = [&] { return ObjAny("QuitConfirm")->activeInHierarchy(); };
    struct Case {
        const char *name;
        std::function<void()> answer;
        bool quits;
    } cases[] = {
        {"Esc again", [&] { press("escape"); }, true},
        {"the YES button", [&] { Tap("ExitYes"); }, true},
        {"the NO button", [&] { Tap("ExitNo"); }, false},
        {"any other key", [&] { press("space"); }, false},
        {"an arrow key", [&] { press("left"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        GameStatics::ResetAll();
        ASSERT_TRUE(engine().scenes().LoadBuildOrder());
        LoadScene("LevelPicker");
        Step();
        EXPECT_FALSE(asking());
        press("escape");
        EXPECT_FALSE(engine().quitRequested()) << "one Esc only asks";
        EXPECT_TRUE(asking());
        press("f12");  // a picture of the question is not an answer
        EXPECT_TRUE(asking());
        // While it asks, the panel covers the grid: a tap on a level chooses nothing.
        GameObject *hit = UiSystem::Current()->RaycastTopmost(ScreenPointOf("Level05"));
        bool covered = false;
        for (Transform *t = hit ? hit->transform() : nullptr; t; t = t->parent()) covered |= t->gameObject() == ObjAny("QuitConfirm");
        EXPECT_TRUE(covered) << "a tap on a level meets " << (hit ? hit->name() : "nothing");
        Tap("Level05");
        Step(3);
        EXPECT_EQ(FindObjectOfType<DevLevelPicker>()->chosenLevel, 0);
        EXPECT_EQ(engine().scenes().GetActiveScene().name, "LevelPicker");
        c.answer();
        EXPECT_EQ(engine().quitRequested(), c.quits);
        if (!c.quits) {
            EXPECT_FALSE(asking()) << "the player stays on the level screen";
            Tap("Level05");
            Step(3);
            EXPECT_EQ(game_data::Instance()->level_no, 5) << "and can choose a level again";
            EXPECT_EQ(engine().scenes().GetActiveScene().name, "Airport_1");
        }
    }
}

class RideLogTest : public test::GameFixture {
protected:
    void SetUp() override { GameStatics::ResetAll(); }
};

TEST_F(RideLogTest, ThrottleHeldThroughLevelSevenLogsCrashesRespawnsAndTheEnd) {
    Log::SetMinLevel(LogLevel::Info);
    LogCapture log;
    GameObject *logger = GameObject::Create("RideLog");
    logger->AddComponent<RideLog>();
    DontDestroyOnLoad(logger);
    game_data::Instance()->level_no = 7;
    LoadScene("Airport_1");
    Step(3);
    // The tutorial announces the ride in its first frame; the clock waits for the tap (or a key).
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    KeyDown("up");  // the first key starts the ride, and holds the throttle open
    auto ended = [&] { return log.Contains("ride: finish") || log.Contains("ride: game over"); };
    for (int i = 0; i < 60 * 90 && !ended(); ++i) Step();
    ASSERT_TRUE(ended()) << "within ninety seconds the ride is finished or lost";
    Step(30);  // the bike goes on raising the end; the log says it once

    std::vector<std::string> lines;
    for (const auto &l : log.Lines())
        if (l.text.rfind("ride: ", 0) == 0) lines.push_back(l.text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "ride: start");
    // Riding blind into level 7's crates throws the rider at least once; where the bike lands after
    // that depends on the step the ride started on, so both endings are fine, each logged once.
    int respawns = 0;
    size_t i = 1;
    for (; i + 1 < lines.size() && lines[i].rfind("ride: crash at ", 0) == 0; i += 2) {
        ++respawns;
        EXPECT_EQ(lines[i + 1], "ride: respawn " + std::to_string(respawns));
    }
    EXPECT_GE(respawns, 1);
    ASSERT_EQ(i + 1, lines.size()) << "after the respawns only the ending: " << lines.back();
    const bool finish = lines.back().rfind("ride: finish ", 0) == 0;
    const bool over = lines.back() == "ride: game over after " + std::to_string(respawns) + " respawns";
    EXPECT_TRUE(finish || over) << lines.back();
    EXPECT_EQ(logger->GetComponent<RideLog>()->respawns, respawns);
}

} // namespace
