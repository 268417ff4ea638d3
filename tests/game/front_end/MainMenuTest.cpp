// The menu scene "main_menu" as shipped: the first panel it opens on, what its start writes, the
// sound switches, the settings, the language buttons, links, sharing, adverts, the exit prompt, the
// back key, the level buttons with the loading panel's held "99%", and no heap allocation per frame
// while a panel stands still.
#include "AdsRecorder.h"
#include "AllocationCounter.h"
#include "FrontEndFixture.h"

#include "game/framework/CountryRules.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/StoreLinks.h"
#include "game/framework/game_data.h"
#include "game/front_end/game_starter.h"
#include "game/front_end/main_menu_1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Notices.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/text/ArabicFixer.h"

using namespace eng;

namespace {

class MainMenu : public FrontEndFixture {};

// One way of arriving at the menu: the state before it opens, then the panel and language key
// expected afterwards.
struct FirstPanel {
    const char *what;
    bool languageChosen;
    const char *country;
    bool rulesOff;
    bool fromNext;
    const char *shown;
    bool languageWritten;
};

class MenuStart : public MainMenu, public ::testing::WithParamInterface<FirstPanel> {};

// Everything is set before OpenMenu, because the start reads it and picks the panel. Returning
// from an inner scene beats the language question: BackFromNext has no language saved and still
// lands on LevelSelection.
TEST_P(MenuStart, OpensOnThePanelItsRulesChoose) {
    const FirstPanel &c = GetParam();
    if (c.languageChosen) Prefs::SetInt(Keys::language_selected, 4);
    Prefs::SetString(Keys::which_country, c.country);
    // Both flags outlive a menu object, so each case writes them, false as well as true.
    CountryRules::ignore_country = c.rulesOff;
    main_menu_1::coming_from_inner_scene = c.fromNext;
    OpenMenu();
    for (const char *panel : {"LanguagesPanel", "MainMenuPanel", "LevelSelection"}) EXPECT_EQ(Shown(panel), std::string(panel) == c.shown) << panel;
    // HasKey rather than a value: on a first launch the start itself writes the key though no
    // button was pressed, while the held-back market and the return from an inner scene leave it
    // absent.
    EXPECT_EQ(Prefs::HasKey(Keys::language_selected), c.languageWritten);
    EXPECT_FALSE(main_menu_1::coming_from_inner_scene) << "used up by the start";
}

// The two Pakistan rows differ only in rulesOff: with the country rule on, the language panel is
// skipped and no key is written; with it off, the row ends like FirstLaunch.
INSTANTIATE_TEST_SUITE_P(
    Starts, MenuStart,
    ::testing::Values(FirstPanel{"FirstLaunch", false, "", false, false, "LanguagesPanel", true},
                      FirstPanel{"LanguageChosen", true, "", false, false, "MainMenuPanel", true},
                      FirstPanel{"HeldBackMarket", false, "Pakistan", false, false, "MainMenuPanel", false},
                      FirstPanel{"HeldBackMarketRulesOff", false, "Pakistan", true, false, "LanguagesPanel", true},
                      FirstPanel{"BackFromNext", false, "", false, true, "LevelSelection", false}),
    [](const auto &inInfo) { return std::string(inInfo.param.what); });

TEST_F(MainMenu, ItsStartWritesTheDefaultsAndSetsTheScreen) {
    Prefs::SetString(Keys::Sound, "yes");
    OpenMenu();
    // The fallback -1 comes back for a key that was never written, so a missing default cannot
    // pass as 0.
    EXPECT_EQ(Prefs::GetInt(Keys::Intant_Power_Kill, -1), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic, -1), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::first_time, -1), 0);
    EXPECT_EQ(Prefs::GetString(Keys::Music), "no");
    EXPECT_EQ(Prefs::GetString(Keys::Sound), "yes") << "a saved switch is kept";
    for (int mode = 1; mode <= 3; ++mode) EXPECT_EQ(Prefs::GetInt(Keys::ModeLevelsUnlocked(mode)), 1);
    auto *menu = FindObjectOfType<main_menu_1>();
    // The switch keys store muting, not playing: Music "no" gives isMusicMute false and Sound
    // "yes" gives isSoundMute true.
    EXPECT_FALSE(menu->isMusicMute);
    EXPECT_TRUE(menu->isSoundMute);
    EXPECT_EQ(menu->level_no, 1);
    EXPECT_TRUE(services.neverSleep);
    EXPECT_EQ(services.orientation, ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(services.targetFrameRate, 60);
}

// --- sound switches and settings -------------------------------------------------------------------------

TEST_F(MainMenu, TheMusicSwitchGoesNoYesNoAndShowsOnOffOn) {
    // A saved language makes the menu open on MainMenuPanel, where the switches are; without it
    // the language panel would come first.
    Prefs::SetInt(Keys::language_selected, 1);
    OpenMenu();
    const int clicks = OneShots("Click");
    const char *expected[] = {"yes", "no"};
    EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel/MusicSwitch/ON"));
    for (int i = 0; i < 2; ++i) {
        TapAt("MenuCanvas/MainMenuPanel/MusicSwitch");
        EXPECT_EQ(Prefs::GetString(Keys::Music), expected[i]);
        EXPECT_EQ(Shown("MenuCanvas/MainMenuPanel/MusicSwitch/OFF"), i == 0);
        EXPECT_EQ(Shown("MenuCanvas/MainMenuPanel/MusicSwitch/ON"), i == 1);
    }
    EXPECT_EQ(OneShots("Click"), clicks + 2) << "the music switch clicks";
    TapAt("MenuCanvas/MainMenuPanel/SoundSwitch");
    EXPECT_EQ(Prefs::GetString(Keys::Sound), "yes");
    EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel/SoundSwitch/OFF"));
    EXPECT_EQ(OneShots("Click"), clicks + 2) << "the sound switch does not";
}

// Two controls share the one Sound key. It goes from "no" to "yes" in the settings, and the main
// menu's own switch must then take it back to "no", not write "yes" a second time.
TEST_F(MainMenu, ASwitchChangedInTheSettingsShowsOnTheMainMenuAndPressesFromThere) {
    Prefs::SetInt(Keys::language_selected, 1);
    OpenMenu();
    TapAt("MenuCanvas/MainMenuPanel/Settings");
    ASSERT_TRUE(Shown("SettingsPanel"));
    TapAt("MenuCanvas/SettingsPanel/SettingsCard/SoundSettingsSlot/SoundSettings/SoundToggle");
    EXPECT_EQ(Prefs::GetString(Keys::Sound), "yes");
    TapAt("MenuCanvas/SettingsPanel/SettingsCard/SettingsClose");
    EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel/SoundSwitch/OFF"));
    // One press on the main menu's switch turns the sound back on (it reads the key, not a stale flag).
    TapAt("MenuCanvas/MainMenuPanel/SoundSwitch");
    EXPECT_EQ(Prefs::GetString(Keys::Sound), "no");
    EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel/SoundSwitch/ON"));
}

// --- languages -------------------------------------------------------------------------------------------------

TEST_F(MainMenu, NineLanguageButtonsEachInItsOwnScriptStoreTheirNumber) {
    OpenMenu();
    // The Arabic label holds the text after ArabicFixer, so the expected name goes through the
    // same function before the two are compared.
    const std::string names[9] = {"English", "中文", "Türkçe", "Русский", ArabicFixer::Fix("العربية"), "Español", "Tiếng Việt", "Bahasa Indonesia", "日本語"};
    // The first launch already stands on the language panel, so n = 1 is pressed directly. Each
    // choice leads to the main menu, and from there the Language button reopens the panel for the
    // next number.
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const std::string button = "MenuCanvas/LanguagesPanel/Language" + std::to_string(n);
        EXPECT_EQ(TextAt(button + "/Label"), names[n - 1]);
        if (!Shown("LanguagesPanel")) TapAt("MenuCanvas/MainMenuPanel/Language");
        ASSERT_TRUE(Shown("LanguagesPanel"));
        TapAt(button);
        EXPECT_EQ(Prefs::GetInt(Keys::language_selected), n);
        EXPECT_TRUE(Shown("MainMenuPanel"));
    }
}

// --- links, sharing, adverts, the exit prompt -------------------------------------------------------------------

TEST_F(MainMenu, LinksSharingAndAdvertsAnswerTheirButtons) {
    Prefs::SetInt(Keys::language_selected, 1);
    Prefs::SetInt(Keys::yes_no_rate_us, 1);
    LoadSceneJson(R"({"objects": [{"name": "Ads", "tag": "ads_obj", "components": [{"type": "AdsRecorder"}]}]})", "AdsHolder");
    GameObject *ads = Find("Ads");
    // Opening the menu replaces the scene, so the recorder must be kept across the load; otherwise
    // it would hear no advert call and the pointer ads would go stale.
    DontDestroyOnLoad(ads);
    OpenMenu();
    // If the addresses were blank, the comparisons below would match blank against blank and prove
    // nothing, so the test stops here.
    ASSERT_FALSE(StoreLinks::rate_us_link.empty()) << "the scene's links component published the addresses";

    TapAt("MenuCanvas/MainMenuPanel/RateUs");
    TapAt("MenuCanvas/MainMenuPanel/Privacy");
    TapAt("MenuCanvas/MainMenuPanel/MoreGames");
    EXPECT_EQ(services.openedLinks, (std::vector<std::string>{StoreLinks::rate_us_link, StoreLinks::privacy_link, StoreLinks::more_games_link}));

    services.shareOutcome = ShareOutcome::CopiedToClipboard;
    TapAt("MenuCanvas/MainMenuPanel/ShareGame");
    ASSERT_EQ(services.shares.size(), 1u);
    EXPECT_EQ(services.shares[0].text, "Try this game as a challenge " + StoreLinks::rate_us_link);
    EXPECT_NE(Notices::Find("share"), nullptr) << "a desktop says where the text went";

    auto *probe = ads->GetComponent<AdsRecorder>();
    TapAt("MenuCanvas/MainMenuPanel/Settings");
    // One entry in all: the links and the share button pressed earlier asked for no advert.
    // Settings passes 0, Exit passes 1.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"ShowInterstitial:0"}));
    TapAt("MenuCanvas/SettingsPanel/SettingsCard/SettingsClose");
    TapAt("MenuCanvas/MainMenuPanel/Exit");
    EXPECT_EQ(probe->heard.back(), "ShowInterstitial:1");
    ASSERT_TRUE(Shown("RateUsPanel"));
    // Saying yes records the press and opens the rating link but asks for no quit; the one quit
    // request comes from the Quit button, after the prompt has been opened a second time.
    TapAt("MenuCanvas/RateUsPanel/RateUsCard/RateUsYes");
    EXPECT_EQ(Prefs::GetInt(Keys::rate_us_pressed), 1);
    EXPECT_EQ(services.openedLinks.back(), StoreLinks::rate_us_link);
    TapAt("MenuCanvas/RateUsPanel/RateUsCard/KeepRiding");
    EXPECT_FALSE(Shown("RateUsPanel"));
    EXPECT_EQ(services.quitRequests, 0);
    TapAt("MenuCanvas/MainMenuPanel/Exit");
    TapAt("MenuCanvas/RateUsPanel/RateUsCard/Quit");
    EXPECT_EQ(services.quitRequests, 1);
}

// This test loads no recorder, so Exit and Settings, the two buttons that ask for an advert in the
// test above, must still open their panels.
TEST_F(MainMenu, WithoutAnAdObjectTheAdvertStepIsSkippedAndTheRestRuns) {
    Prefs::SetInt(Keys::language_selected, 1);
    OpenMenu();
    TapAt("MenuCanvas/MainMenuPanel/Exit");
    EXPECT_TRUE(Shown("RateUsPanel"));
    TapAt("MenuCanvas/RateUsPanel/RateUsCard/KeepRiding");
    TapAt("MenuCanvas/MainMenuPanel/Settings");
    EXPECT_TRUE(Shown("SettingsPanel"));
}

TEST_F(MainMenu, TheBackKeyClosesThePanelOnTopAndAsksBeforeQuitting) {
    Prefs::SetInt(Keys::language_selected, 1);
    OpenMenu();
    // Press and release each get a frame, so the menu sees a fresh key press on every call; a key
    // left held would not count as pressed again.
    auto back = [&] {
        KeyDown("escape");
        Step(1);
        KeyUp("escape");
        Step(1);
    };
    TapAt("MenuCanvas/MainMenuPanel/Settings");
    back();
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    TapAt("MenuCanvas/MainMenuPanel/Play");
    TapAt("MenuCanvas/CharacterSelection/Rider_1/Card/Unlocked/RideButton");
    ASSERT_TRUE(Shown("LevelSelection"));
    back();
    EXPECT_TRUE(Shown("CharacterSelection"));
    back();
    EXPECT_TRUE(Shown("MainMenuPanel"));
    back();
    EXPECT_TRUE(Shown("RateUsPanel")) << "the main menu asks before quitting";
    // Back on the prompt means no: it closes, and the count of quit requests stays 0.
    back();
    EXPECT_FALSE(Shown("RateUsPanel"));
    EXPECT_EQ(services.quitRequests, 0);
}

// --- a level button and the loading panel ----------------------------------------------------------------------

TEST_F(MainMenu, ALevelButtonChoosesTheLevelAndTheLoadingPanelHolds99PercentFor15Frames) {
    Prefs::SetInt(Keys::language_selected, 1);
    Prefs::SetInt(Keys::ModeLevelsUnlocked(3), 3);
    // With this flag the menu opens straight on LevelSelection, so the rider panel need not be
    // passed first.
    main_menu_1::coming_from_inner_scene = true;
    OpenMenu();
    ASSERT_TRUE(LevelOpen(3));
    TapObject(LevelTile(3));
    EXPECT_EQ(game_data::Instance()->level_no, 3);
    EXPECT_EQ(FindObjectOfType<main_menu_1>()->level_no, 3);
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FALSE(Shown("LevelSelection"));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the clock stops for the load";
    int held = 0;
    bool saw100 = false;
    ASSERT_TRUE(StepUntil([&] {
        // The scene is checked first because the label belongs to main_menu and is gone once the
        // level takes over.
        if (Scene() != "main_menu") return true;
        const std::string label = TextAt("MenuCanvas/LoadingPanel/LoadingPercent");
        // Each look that finds "99%" adds one, so 15 is a frame count only as long as the
        // condition is asked once per frame.
        held += label == "99%";
        saw100 |= label == "100%";
        return false;
    }));
    EXPECT_EQ(held, 15) << "frames at \"99%\" before the level took over";
    EXPECT_FALSE(saw100);
    ASSERT_TRUE(StepUntilScene("Airport_1"));
    auto *starter = FindObjectOfType<game_starter>();
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->levelBuilt, 3);
}

// --- frames of a still panel ---------------------------------------------------------------------------------

TEST_F(MainMenu, AStillPanelMakesNoHeapAllocationPerFrame) {
    Prefs::SetInt(Keys::language_selected, 1);
    Prefs::SetInt(Keys::ModeLevelsUnlocked(3), 6);
    OpenMenu();
    auto still = [&](const char *inWhat) {
        Step(90);  // the panel settles: layout, text, the level strip's slide
        // Constructed after the settling frames, so their one-time allocations stay out of the
        // count.
        test::AllocationCounter count;
        Step(120);
        // Zero is demanded over 120 frames, so a single allocation in any one of them fails.
        EXPECT_EQ(count.Count(), 0u) << inWhat;
    };
    still("main menu");
    TapAt("MenuCanvas/MainMenuPanel/Settings");
    still("settings");
    TapAt("MenuCanvas/SettingsPanel/SettingsCard/SettingsClose");
    TapAt("MenuCanvas/MainMenuPanel/Language");
    still("languages");
    TapAt("MenuCanvas/LanguagesPanel/Language1");
    TapAt("MenuCanvas/MainMenuPanel/Play");
    // Without this check a press that went nowhere would leave the previous panel up, and its
    // stillness would pass for the rider panel's.
    ASSERT_TRUE(Shown("CharacterSelection"));
    still("rider choice (the rider arrived)");
    TapAt("MenuCanvas/CharacterSelection/WeaponsButton");
    ASSERT_TRUE(Shown("Weapon_Selection"));
    still("weapons (the weapon turning on its stand)");
    TapAt("MenuCanvas/Weapon_Selection/Header/Back");
    TapAt("MenuCanvas/CharacterSelection/StoreButton");
    ASSERT_TRUE(Shown("StorePanel"));
    still("item store");
    TapAt("MenuCanvas/StorePanel/Popup/Card/GetCoins");
    ASSERT_TRUE(Shown("CoinPackPanel"));
    still("coin packs");
    TapAt("MenuCanvas/CoinPackPanel/Popup/Card/Close");
    TapAt("MenuCanvas/StorePanel/Popup/Card/Close");
    TapAt("MenuCanvas/CharacterSelection/Rider_1/Card/Unlocked/RideButton");
    still("level selection (the newest level's glow breathing)");
}

} // namespace
