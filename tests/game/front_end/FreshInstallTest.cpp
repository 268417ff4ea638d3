// A fresh install played through the UI as a player plays it, on the shipped scenes: the splash, the
// consent dialog, the language choice, the main menu, the settings (music muted), the level selection
// (only level 1 open), level 1 won by the autopilot, "next" back to the level selection with level 2
// open, a ride of level 2 and "home" to the second menu scene; then the game is started again on the
// same save folder and everything is as it was left.
#include "FrontEndFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/main_menu_1.h"

#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

using namespace eng;

namespace {

class FreshInstall : public FrontEndFixture {};

TEST_F(FreshInstall, PlaysThroughTheMenusAndALevelAndStartsAgainAsLeft) {
    StartGame();
    ASSERT_EQ(Scene(), "Splash");
    ASSERT_TRUE(StepUntilScene("Preloading"));

    // Consent, once: the dialog is up and the menu does not come while it is.
    ASSERT_TRUE(Shown("ConsentDialog"));
    EXPECT_FALSE(Shown("LoadingPanel"));
    Step(600);
    EXPECT_EQ(Scene(), "Preloading");
    EXPECT_FALSE(Prefs::HasKey(Keys::PlayerConsent));
    TapAt("PreloadingCanvas/ConsentDialog/ConsentCard/ConsentNo");
    EXPECT_EQ(Prefs::GetInt(Keys::PlayerConsent, -5), 0);
    EXPECT_FALSE(Shown("ConsentDialog"));
    EXPECT_TRUE(Shown("LoadingPanel"));
    // The first-launch values are in the store already (a release build's ten coins).
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 10);
    EXPECT_EQ(Prefs::GetInt(Keys::yes_no_rate_us), 1);
    ASSERT_TRUE(StepUntilScene("main_menu"));

    // The first launch asks for a language; "language_selected" is 1 before the player picks.
    EXPECT_TRUE(Shown("LanguagesPanel"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_EQ(Prefs::GetInt(Keys::language_selected), 1);
    TapAt("MenuCanvas/LanguagesPanel/Language6");
    EXPECT_EQ(Prefs::GetInt(Keys::language_selected), 6);
    EXPECT_FALSE(Shown("LanguagesPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_EQ(TextAt("MenuCanvas/MainMenuPanel/Coins/CoinsValue"), "10");

    // Settings: the music off.
    TapAt("MenuCanvas/MainMenuPanel/Settings");
    ASSERT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(Prefs::GetString(Keys::Music), "no");
    const char *musicToggle = "MenuCanvas/SettingsPanel/SettingsCard/SoundSettingsSlot/SoundSettings/MusicToggle";
    ASSERT_NE(At(musicToggle), nullptr);
    EXPECT_TRUE(At(musicToggle)->GetComponent<Toggle>()->isOn);
    TapAt(musicToggle);
    EXPECT_EQ(Prefs::GetString(Keys::Music), "yes");
    EXPECT_FALSE(At(musicToggle)->GetComponent<Toggle>()->isOn);
    TapAt("MenuCanvas/SettingsPanel/SettingsCard/SettingsClose");
    EXPECT_FALSE(Shown("SettingsPanel"));
    // The main menu's own music switch shows the same.
    EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel/MusicSwitch/OFF"));
    EXPECT_FALSE(Shown("MenuCanvas/MainMenuPanel/MusicSwitch/ON"));

    // Play: the rider choice, then the level selection with only level 1 open.
    TapAt("MenuCanvas/MainMenuPanel/Play");
    ASSERT_TRUE(Shown("CharacterSelection"));
    TapAt("MenuCanvas/CharacterSelection/ChooseLevel");
    ASSERT_TRUE(Shown("LevelSelection"));
    EXPECT_TRUE(LevelOpen(1));
    for (int n = 2; n <= 24; ++n) EXPECT_FALSE(LevelOpen(n)) << "level " << n;

    // Level 1, won by the autopilot in the real round.
    TapObject(LevelTile(1));
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_EQ(game_data::Instance()->level_no, 1);
    ASSERT_TRUE(StepUntilScene("Airport_1"));
    Step(2);
    Tap("TapToPlay");
    ASSERT_TRUE(AutopilotToTheEnd());
    ASSERT_TRUE(Shown("LevelWonPanel"));
    EXPECT_EQ(Prefs::GetInt(Keys::ModeLevelsUnlocked(3)), 2);
    StepUntil([&] { return Shown("Next"); }, 10);

    // "Next": the menu opens on the level selection, level 2 open now.
    Tap("Next");
    ASSERT_TRUE(StepUntilScene("main_menu"));
    Step(2);
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_TRUE(LevelOpen(1));
    EXPECT_TRUE(LevelOpen(2));
    EXPECT_FALSE(LevelOpen(3));

    // Level 2, and "home" from its won panel: the second menu scene "MainMenu" (the won card's menu
    // button; only "next" comes back to "main_menu").
    TapObject(LevelTile(2));
    ASSERT_TRUE(StepUntilScene("Airport_1"));
    Step(2);
    EXPECT_EQ(game_data::Instance()->level_no, 2);
    Tap("TapToPlay");
    ASSERT_TRUE(AutopilotToTheEnd());
    ASSERT_TRUE(Shown("LevelWonPanel"));
    StepUntil([&] { return Shown("MainMenu"); }, 10);
    Tap("MainMenu");
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    Step(2);
    const int coins = Prefs::GetInt(Keys::total_coins);
    EXPECT_GT(coins, 10) << "two levels won pay coins";

    // The game again, on the same save folder: no consent dialog, no language choice, the music off,
    // the levels as won, the coins as earned.
    RestartProcess();
    StartGame();
    ASSERT_TRUE(StepUntilScene("Preloading"));
    EXPECT_FALSE(Shown("ConsentDialog"));
    EXPECT_TRUE(Shown("LoadingPanel"));
    ASSERT_TRUE(StepUntilScene("main_menu"));
    Step(2);
    EXPECT_FALSE(Shown("LanguagesPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_EQ(Prefs::GetInt(Keys::language_selected), 6);
    EXPECT_EQ(Prefs::GetString(Keys::Music), "yes");
    EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel/MusicSwitch/OFF"));
    EXPECT_EQ(TextAt("MenuCanvas/MainMenuPanel/Coins/CoinsValue"), std::to_string(coins));
    TapAt("MenuCanvas/MainMenuPanel/Play");
    TapAt("MenuCanvas/CharacterSelection/ChooseLevel");
    EXPECT_TRUE(LevelOpen(3));
    EXPECT_FALSE(LevelOpen(4));
}

} // namespace
