// The level round as a player plays it, in the shipped scene: the tap to play, the HUD's clock and
// counter, pause and resume (the clock and the engine note stop), restart, the won ride with its
// results, reward, unlock and rank, the failed ride after the fifth respawn, the tutorial on the first
// five starts, and where home and next lead.
#include "RoundFixture.h"

#include "game/dev/Autopilot.h"
#include "game/framework/Kest.h"
#include "game/framework/KestButton.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/IngameGui.h"
#include "game/front_end/game_starter.h"
#include "game/front_end/main_menu_1.h"
#include "game/hud/GameEnd.h"
#include "game/hud/INGameUI.h"
#include "game/hud/RideFeedback.h"
#include "game/ride/bikeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <cstdio>

using namespace eng;

namespace {

/// The seconds a clock label shows: "1M:  15S:  250Ms" -> 75.25.
double ClockSeconds(const std::string &inLabel) {
    int m = -1, s = -1, ms = -1;
    if (std::sscanf(inLabel.c_str(), "%dM:  %dS:  %dMs", &m, &s, &ms) != 3) return -1.0;
    return m * 60.0 + s + ms / 1000.0;
}

class Round : public RoundFixture {};

TEST_F(Round, TheClockWaitsForTheTapAndOneTapStartsTheRideOnce) {
    Open(1);
    Step(30);
    EXPECT_TRUE(Shown("TapToPlay"));
    EXPECT_EQ(Label("LevelLabel"), "LEVEL 1");
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "nothing moves before the tap";
    const Vec3 before = bike()->transform()->position();

    TapToPlay();
    EXPECT_TRUE(starter()->IsGameStarted);
    EXPECT_FALSE(Shown("TapToPlay"));
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_EQ(bike()->playerState, PlayerStates::Alive);
    const float startedAt = hud()->startGameTime;

    // A second tap lands on the ride (the panel is gone) and starts nothing again.
    starter()->start_the_game();
    Tap("TapToPlay");
    EXPECT_EQ(hud()->startGameTime, startedAt);

    StepSeconds(2.0);
    const double shown = ClockSeconds(Label("LevelTime"));
    EXPECT_NEAR(shown, 2.0, 0.15) << Label("LevelTime");
    EXPECT_EQ(Label("RetryCountText"), "0 / 5");
    EXPECT_NEAR(bike()->transform()->position().x, before.x, 0.05f) << "without throttle the bike stands at the start";
}

TEST_F(Round, AKeyStartsTheRideButNotThePictureKey) {
    Open(1);
    Step(30);
    // F12 takes a picture of the screen in a windowed run; the function keys leave the tap to play up.
    for (const char *key : {"f12", "f1"}) {
        KeyDown(key);
        Step(1);
        KeyUp(key);
        Step(1);
        EXPECT_FALSE(starter()->IsGameStarted) << key;
        EXPECT_TRUE(Shown("TapToPlay")) << key;
    }
    KeyDown("up");
    Step(1);
    KeyUp("up");
    Step(1);
    EXPECT_TRUE(starter()->IsGameStarted);
    EXPECT_FALSE(Shown("TapToPlay"));
}

TEST_F(Round, PauseStopsTheClockAndTheEngineNoteAndResumeGoesOn) {
    Open(1);
    TapToPlay();
    KeyDown("up");
    StepSeconds(1.0);
    GameObject *note = Find("EngineSound");
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->GetComponent<AudioSource>()->isPlaying());

    Tap("Pause");
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_FALSE(Shown("HUD")) << "the pause card takes the HUD's place";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(note->activeInHierarchy()) << "the engine note stops";
    const std::string clock = Label("LevelTime");
    const Vec3 at = bike()->transform()->position();
    Step(120);
    EXPECT_EQ(Label("LevelTime"), clock) << "the clock stands still while paused";
    EXPECT_EQ(bike()->transform()->position(), at);

    Tap("Resume");
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(note->activeInHierarchy());
    EXPECT_TRUE(note->GetComponent<AudioSource>()->isPlaying()) << "the engine note comes back with the ride";
    StepSeconds(0.5);
    EXPECT_GT(ClockSeconds(Label("LevelTime")), ClockSeconds(clock) + 0.3);

    // Esc is the pause button while riding and the resume button while paused.
    KeyDown("escape");
    Step(1);
    KeyUp("escape");
    Step(1);
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    KeyDown("escape");
    Step(1);
    KeyUp("escape");
    Step(1);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

bool gRestartSeen = false;
void SeeRestart(const Sender &, const KestEventArgs &) { gRestartSeen = gRestartSeen || Kest::GameRestart; }

TEST_F(Round, RestartRidesTheSameLevelAgainFromTheTap) {
    Open(2);
    TapToPlay();
    KeyDown("up");
    StepSeconds(1.5);
    KeyUp("up");
    Tap("Pause");
    gRestartSeen = false;
    KestButton::buttonUp.Subscribe(KestDelegate::Function<&SeeRestart>());  // after the HUD: sees its handling
    Tap("Restart");
    KestButton::buttonUp.Unsubscribe(KestDelegate::Function<&SeeRestart>());
    EXPECT_TRUE(gRestartSeen) << "the reload goes out with Kest::GameRestart set";
    Step(2);
    EXPECT_EQ(starter()->levelBuilt, 2) << "the same level";
    EXPECT_FALSE(starter()->IsGameStarted) << "waiting for the tap again";
    EXPECT_TRUE(Shown("TapToPlay"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Label("LevelTime"), "0M:  0S:  0Ms");
    EXPECT_LT(bike()->transform()->position().x, 5.0f) << "the bike back at the start";
}

TEST_F(Round, AWonRideShowsTheResultsPaysAndUnlocksTheNextLevel) {
    Open(1);
    TapToPlay();
    bool sawCheckpoint = false;
    GameObject::Create("Pilot")->AddComponent<Autopilot>();
    for (int i = 0; i < 60 * 120 && !Shown("LevelWonPanel") && !Shown("LevelFailedPanel"); ++i) {
        Step(1);
        if (auto *f = FindObjectOfType<RideFeedback>(); f && f->IsShowing() && f->lastKind == RideFeedback::Kind::Checkpoint)
            sawCheckpoint = sawCheckpoint || Label("FeedbackTitle") == "CHECKPOINT";
    }
    ASSERT_TRUE(Shown("LevelWonPanel"));
    EXPECT_TRUE(sawCheckpoint) << "passing CheckPoint_1 flashes CHECKPOINT";
    EXPECT_GE(OneShots("CheckPoint"), 1) << "and plays its chime";
    EXPECT_GE(OneShots("GameComplete"), 1);
    EXPECT_FALSE(Shown("LevelFailedPanel"));
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_FALSE(Shown("WonButtons")) << "the buttons come last";
    Step(6);
    EXPECT_TRUE(Shown("WonButtons"));

    const float raceTime = INGameUI::currentRaceTime;
    ASSERT_GT(raceTime, 5.0f);
    float score = 0;
    int coins = 0;
    GameEnd::Score(1000.0f, raceTime, score, coins);
    EXPECT_EQ(Label("WonTimeValue"), fmt::format("{}", std::round(raceTime * 1000.0f) / 1000.0f));
    EXPECT_EQ(Label("WonRetryValue"), "0");
    EXPECT_EQ(Label("WonScoreValue"), fmt::format("{}", score));
    EXPECT_EQ(Label("WonBestValue"), fmt::format("{}", score)) << "the first ride is the best one";
    EXPECT_TRUE(Shown("NewBest"));
    EXPECT_EQ(Label("WonCoinsValue"), fmt::format("{}", coins));
    EXPECT_EQ(Label("RewardValue"), "20") << "level 1, the newest unlocked: 5 x 1 + 15";

    EXPECT_EQ(Prefs::GetInt(Keys::BestScore("AirportLevel_1")), (int)score) << "level 1 keeps its best under its own scene's name";
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), coins + 20) << "the ride's coins and the level reward";
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), coins);
    EXPECT_EQ(Prefs::GetInt(Keys::ModeLevelsUnlocked(3)), 2);
    EXPECT_EQ(Prefs::GetInt(Keys::levels_unlocked), 2);
    EXPECT_EQ(Prefs::GetInt(Keys::rank_value), 4);
    EXPECT_EQ(Label("Balance"), fmt::format("{}", coins + 20));

    // The rank routine, 0.4 s after the reckoning; level 1's offer to rate the game follows it.
    StepSeconds(0.5);
    EXPECT_EQ(Prefs::GetInt(Keys::current_rank), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::percentage), 0.5f);
    EXPECT_EQ(Label("RankNumber"), "1");
    EXPECT_TRUE(Shown("RateUsPanel"));

    // "Next" goes back to the menu, which opens on its level selection with level 2 open.
    Tap("RateLater");
    EXPECT_FALSE(Shown("RateUsPanel"));
    Tap("Next");
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_TRUE(main_menu_1::coming_from_inner_scene);
    ASSERT_TRUE(StepUntilScene("main_menu"));
    Step(1);
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_TRUE(Find("Level_2") && Find("Level_2")->transform()->Find("Unlocked")->gameObject()->activeSelf());
    EXPECT_TRUE(Find("Level_3") && !Find("Level_3")->transform()->Find("Unlocked")->gameObject()->activeSelf());
}

TEST_F(Round, TheFifthRespawnShowsTheFailedPanel) {
    Open(1);
    TapToPlay();
    // Five falls into the pit under the course: each time the bike drops into the fall zone, the
    // camera stops, the ragdoll tumbles, and three seconds later he is back at the start.
    bool sawCrash = false, sawRespawn = false;
    std::string counterBeforeTheEnd;
    for (int i = 0; i < 60 * 60 && !Shown("LevelFailedPanel"); ++i) {
        if (bike()->canDetectFall && bike()->playerState == PlayerStates::Alive && i % 30 == 0) DropIntoThePit();
        Step(1);
        if (auto *f = FindObjectOfType<RideFeedback>(); f && f->IsShowing()) {
            if (f->lastKind == RideFeedback::Kind::Crash && Label("FeedbackDetail") == "4 respawns left") sawCrash = true;
            if (f->lastKind == RideFeedback::Kind::Respawn && Label("FeedbackDetail") == "respawn 1 of 5") sawRespawn = true;
        }
        if (Shown("HUD")) counterBeforeTheEnd = Label("RetryCountText");
    }
    ASSERT_TRUE(Shown("LevelFailedPanel"));
    EXPECT_EQ(Kest::RetryCountLeft, 5);
    EXPECT_EQ(counterBeforeTheEnd, "4 / 5") << "the counter the player saw last";
    EXPECT_TRUE(sawCrash) << "the first crash says how many respawns are left";
    EXPECT_TRUE(sawRespawn);
    EXPECT_GE(OneShots("PlayerDeath"), 5) << "each fall is heard";
    EXPECT_GE(OneShots("Respawn"), 4);
    EXPECT_FALSE(Shown("LevelWonPanel"));
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Prefs::HasKey(Keys::BestScore("AirportLevel_1")));
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 0);
    EXPECT_EQ(game_data::Instance()->get_level_no(3), 1) << "nothing unlocks";
    EXPECT_EQ(Prefs::GetInt(Keys::rank_value), 0);

    Tap("Retry");
    Step(2);
    EXPECT_TRUE(Shown("TapToPlay")) << "retry: the same level from the tap";
    EXPECT_EQ(Kest::RetryCountLeft, 0);
}

TEST_F(Round, TheTutorialShowsOnTheFirstFiveStartsOnly) {
    for (int start = 1; start <= 6; ++start) {
        SCOPED_TRACE(start);
        Open(1);
        EXPECT_EQ(Shown("TutorialPanel"), start <= 5);
        EXPECT_EQ(Prefs::GetInt(Keys::AlreadyShownCount), start);
        EXPECT_FALSE(Shown("Tutorial")) << "the tutorial object has announced the ride and gone";
    }
    TapToPlay();
    EXPECT_FALSE(Shown("TutorialPanel"));
}

TEST_F(Round, NextOpensTheMainMenuOnItsLevelSelection) {
    // The won card's "next" goes back to "main_menu", opened on its level selection (the flag is used
    // up by the menu's start: the menu opened again shows its main panel).
    Open(1);
    TapToPlay();
    ASSERT_TRUE(FinishNow());
    StepUntil([&] { return Shown("Next"); });
    Tap("Next");
    ASSERT_TRUE(StepUntilScene("main_menu"));
    Step(1);
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_FALSE(main_menu_1::coming_from_inner_scene);
}

TEST_F(Round, TheMainMenuButtonsLeaveForTheMenuScene) {
    // The pause card's home and the won card's main-menu button lead to the second menu "MainMenu".
    Open(1);
    TapToPlay();
    Tap("Pause");
    Tap("Mainmenu");
    EXPECT_TRUE(StepUntilScene("MainMenu"));

    Open(1);
    TapToPlay();
    ASSERT_TRUE(FinishNow());
    Step(6);
    Tap("MainMenu");
    EXPECT_TRUE(StepUntilScene("MainMenu"));
}

// --- the reckoning at the end of a level --------------------------------------------------------------

struct Reckoning {
    const char *what;
    int mode, level, unlocked, rankBefore;
    int rankAfter, reward, unlockedAfter, powerAfter;
};

class LevelEndReckoning : public RoundFixture, public ::testing::WithParamInterface<Reckoning> {};

TEST_P(LevelEndReckoning, RankRewardAndUnlock) {
    const Reckoning &c = GetParam();
    game_data::Instance()->ModeNo = c.mode;
    game_data::Instance()->set_level_no(c.mode, c.unlocked);
    Prefs::SetInt(Keys::rank_value, c.rankBefore);
    Prefs::SetInt(Keys::Intant_Power_Kill, 0);
    Open(c.level);
    TapToPlay();
    ASSERT_TRUE(FinishNow());
    EXPECT_EQ(Prefs::GetInt(Keys::rank_value), c.rankAfter);
    EXPECT_EQ(gui()->level_coins, c.reward);
    EXPECT_EQ(Label("RewardValue"), std::to_string(c.reward));
    EXPECT_EQ(game_data::Instance()->get_level_no(c.mode), c.unlockedAfter);
    EXPECT_EQ(Prefs::GetInt(Keys::Intant_Power_Kill), c.powerAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEndReckoning,
    ::testing::Values(Reckoning{"NewestLevelUnlocksTheNext", 1, 3, 3, 0, 8, 30, 4, 0},
                      Reckoning{"AnOlderLevelPaysNothingOnAFreshScene", 1, 2, 4, 0, 10, 0, 4, 0},
                      Reckoning{"TheNinthUnlockedGivesThreeItems", 3, 9, 9, 0, 20, 60, 10, 3}),
    [](const auto &inInfo) { return std::string(inInfo.param.what); });

TEST_F(Round, TheRankRisesWhenThePointsReachItsThreshold) {
    Prefs::SetInt(Keys::current_rank, 1);
    Prefs::SetInt(Keys::rank_value, 4);
    game_data::Instance()->set_level_no(3, 2);
    Open(2);
    TapToPlay();
    ASSERT_TRUE(FinishNow());
    EXPECT_EQ(Prefs::GetInt(Keys::rank_value), 10) << "4 + 2 x 2 + 2";
    EXPECT_FALSE(Shown("RankUp"));
    StepSeconds(0.5);
    EXPECT_EQ(Prefs::GetInt(Keys::current_rank), 2) << "10 points reach rank 1's threshold of 8";
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::percentage), 0.25f) << "|10 - 8| / 8";
    EXPECT_TRUE(Shown("RankUp"));
    EXPECT_EQ(Label("RankUp"), "2");
    EXPECT_EQ(Label("RankNumber"), "2") << "the header shows the new rank";
    EXPECT_FALSE(Shown("RateUsPanel")) << "level 2 brings no rate-us offer";
}

TEST_F(Round, CoinsReachTheBalancesInTheFourthAndFifthFrameOfThePanel) {
    game_data::Instance()->set_level_no(3, 5);  // an older level: no level reward in the way
    Open(2);
    TapToPlay();
    StepSeconds(20.0);  // standing still at the start for 20 s: score 50, coins round(2.5) x 50 = 100
    ASSERT_TRUE(FinishNow());
    // The panel showed in the last frame (the finish came in its physics step): that is its first frame.
    int totalAt[6] = {}, currencyAt[6] = {};
    for (int f = 1; f <= 5; ++f) {
        if (f > 1) Step(1);
        totalAt[f] = Prefs::GetInt(Keys::total_coins);
        currencyAt[f] = Prefs::GetInt(Keys::TotalCurrency);
    }
    EXPECT_NEAR(INGameUI::currentRaceTime, 20.0f, 0.05f);
    EXPECT_EQ(Label("WonScoreValue"), "50");
    EXPECT_EQ(Label("WonCoinsValue"), "100");
    EXPECT_EQ(totalAt[3], 0);
    EXPECT_EQ(totalAt[4], 100) << "the fourth frame credits the coins";
    EXPECT_EQ(currencyAt[4], 0);
    EXPECT_EQ(currencyAt[5], 100) << "the fifth frame credits the menu-scene balance";
}

TEST_F(Round, APanelClosedEarlyCreditsOnlyWhatItsRevealReached) {
    game_data::Instance()->set_level_no(3, 5);
    Open(2);
    TapToPlay();
    StepSeconds(20.0);
    ASSERT_TRUE(FinishNow());
    Step(3);
    Obj("Results")->SetActive(false);  // closed after its fourth frame, before its fifth
    Step(3);
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 100);
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 0);
}

TEST_F(Round, ASlowerRideKeepsTheBestAndShowsNoBadge) {
    game_data::Instance()->set_level_no(3, 5);
    Prefs::SetInt(Keys::BestScore("AirportLevel_2"), 70);
    Prefs::SetInt(Keys::BestScore("AirportLevel_1"), 500);  // another level's best is not this one's
    Prefs::SetInt(Keys::BestScore("Airport_1"), 900);       // nor is a best kept for the whole scene
    Open(2);
    TapToPlay();
    StepSeconds(20.0);
    ASSERT_TRUE(FinishNow());
    Step(6);
    EXPECT_EQ(Label("WonScoreValue"), "50");
    EXPECT_EQ(Label("WonBestValue"), "70");
    EXPECT_FALSE(Shown("NewBest"));
    EXPECT_EQ(Prefs::GetInt(Keys::BestScore("AirportLevel_2")), 70);
    EXPECT_EQ(Prefs::GetInt(Keys::BestScore("AirportLevel_1")), 500);
}

TEST_F(Round, DoublingAndSharingAddToTheRewardShown) {
    game_data::Instance()->set_level_no(3, 3);
    Open(3);
    TapToPlay();
    ASSERT_TRUE(FinishNow());
    Step(6);
    const int before = Prefs::GetInt(Keys::total_coins);
    gui()->reward_video_add_coins();  // a rewarded video that finished with the double-coins offer
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), before + 30);
    EXPECT_EQ(Label("RewardValue"), "60");
    EXPECT_TRUE(Shown("DoubledPanel"));
    EXPECT_EQ(Label("DoubledValue"), "60");
    Tap("DoubledOk");
    EXPECT_FALSE(Shown("DoubledPanel"));

    gui()->share_game();
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), before + 130);
    EXPECT_EQ(Prefs::GetInt(Keys::share_us_propmt), 1);
    EXPECT_EQ(Label("RewardValue"), "160");
}

TEST_F(Round, TheRateUsOfferComesOnLevelsOneAndFourUntilThePlayerRates) {
    RecordingDeviceServices device;
    DeviceServices *previous = DeviceServices::SetCurrent(&device);
    for (int level : {2, 4}) {
        SCOPED_TRACE(level);
        game_data::Instance()->set_level_no(3, 12);
        Open(level);
        TapToPlay();
        ASSERT_TRUE(FinishNow());
        StepSeconds(0.5);
        EXPECT_EQ(Shown("RateUsPanel"), level == 4);
    }
    Tap("RateUs");
    EXPECT_EQ(Prefs::GetInt(Keys::rate_us_pressed), 1);
    ASSERT_EQ(device.openedLinks.size(), 1u);
    EXPECT_NE(device.openedLinks[0].find("details?id="), std::string::npos) << device.openedLinks[0];
    EXPECT_FALSE(Shown("RateUsPanel"));
    Open(8);
    TapToPlay();
    ASSERT_TRUE(FinishNow());
    StepSeconds(0.5);
    EXPECT_FALSE(Shown("RateUsPanel")) << "once rated, never offered again";
    DeviceServices::SetCurrent(previous);
}

// --- adverts ----------------------------------------------------------------------------------------

/// Stands in for the ad object: remembers the interstitials asked for.
class AdsProbe : public Behaviour {
    ENG_COMPONENT(AdsProbe, Behaviour)
public:
    static void Reflect(TypeBuilder<AdsProbe> &t) { t.Op("ShowInterstitial", &AdsProbe::ShowInterstitial); }
    std::vector<int> asked;
    void ShowInterstitial(int inKind) { asked.push_back(inKind); }
};
ENG_DEFINE_COMPONENT(AdsProbe)

TEST_F(Round, AdvertsGoToTheAdObjectAtTheStartThePauseAndTheEnd) {
    GameObject *ads = GameObject::Create("AdObject");
    ads->SetTag("ads_obj");
    DontDestroyOnLoad(ads);
    TypeRegistry::Add<AdsProbe>();
    AdsProbe *probe = ads->AddComponent<AdsProbe>();

    Open(1);
    TapToPlay();
    EXPECT_TRUE(probe->asked.empty()) << "no level-start advert on level 1";
    Open(2);
    TapToPlay();
    EXPECT_EQ(probe->asked, (std::vector<int>{2}));
    Tap("Pause");
    EXPECT_EQ(probe->asked, (std::vector<int>{2, 3}));
    Tap("Resume");
    ASSERT_TRUE(FinishNow());
    EXPECT_EQ(probe->asked, (std::vector<int>{2, 3, 4}));
}

TEST_F(Round, WithoutAnAdObjectTheRoundPlaysTheSame) {
    Open(2);
    EXPECT_EQ(FindWithTag("ads_obj"), nullptr);
    TapToPlay();
    Tap("Pause");
    EXPECT_TRUE(Shown("PausePanel"));
    Tap("Resume");
    EXPECT_TRUE(FinishNow());
}

// The round's cards drop in from above the screen each time they show, also while the game is paused
// (the pause card moves on by frames, not by the stopped clock), and come to rest where they are laid out.
TEST_F(Round, TheCardsDropInFromAboveTheScreenEachTimeTheyShow) {
    auto top = [&](std::string_view inCard) { return Obj(inCard)->GetComponent<RectTransform>()->anchoredPosition.y; };
    Open(1);
    TapToPlay();
    for (int pause = 0; pause < 2; ++pause) {
        KeyDown("escape");
        Step(1);
        KeyUp("escape");
        ASSERT_TRUE(Shown("PausePanel"));
        EXPECT_GT(top("PausePanel"), 0.0f) << "pause " << pause << ": the card starts above its place";
        Step(40);
        EXPECT_NEAR(top("PausePanel"), -20.0f, 0.01f) << "pause " << pause << ": at rest after 40 paused frames";
        Tap("Resume");
        ASSERT_FALSE(Shown("PausePanel"));
    }
    ASSERT_TRUE(FinishNow());
    StepSeconds(2.0);
    EXPECT_NEAR(top("LevelWonPanel"), -20.0f, 0.01f) << "the won card at rest";
}

} // namespace
