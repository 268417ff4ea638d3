// A fresh install played through the UI as a player plays it, on the shipped scenes: the splash, the
// consent dialog, the language choice, the main menu, the settings (music muted), the shop (a coin pack
// through the desktop test store, an item, a weapon upgrade, a rider bought with exactly the coins left
// and one the coins do not cover), the level selection (only level 1 open), level 1 won by the
// autopilot, "next" back to the level selection with level 2 open, a ride of level 2 and "home" to the
// second menu scene; then the game is started again on the same save folder and everything is as it
// was left.
#include "FrontEndFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/main_menu_1.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/TestStorePurchaseService.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

using namespace eng;

namespace {

class FreshInstall : public FrontEndFixture {
public:
    /// Meshes of the player's bike and rider of rider scheme inScheme (1..3); 0 counts every scheme.
    int RiderModelsOf(int inScheme) {
        GameObject *player = FindWithTag("Player");
        if (!player) return -1;
        std::vector<MeshRenderer *> meshes;
        player->GetComponentsInChildren<MeshRenderer>(meshes, true);
        int n = 0;
        for (MeshRenderer *m : meshes)
            for (int s = 1; s <= 3; ++s)
                if ((inScheme == 0 || inScheme == s) && (m->mesh.path.rfind("bike:" + std::to_string(s) + ":", 0) == 0 ||
                                                         m->mesh.path.rfind("rider:" + std::to_string(s) + ":", 0) == 0))
                    ++n;
        return n;
    }
    void TearDown() override {
        PurchaseService::SetCurrent(nullptr);
        FrontEndFixture::TearDown();
    }
};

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

    // Play: the rider choice. The shop first: coins from a pack of the desktop's test store (its own
    // sheet, as a windowed run has it).
    TestStorePurchaseService desktopStore;
    desktopStore.processingSeconds = 0.2f;
    PurchaseService::SetCurrent(&desktopStore);
    TapAt("MenuCanvas/MainMenuPanel/Play");
    ASSERT_TRUE(Shown("CharacterSelection"));
    EXPECT_EQ(Prefs::GetInt(Keys::character_sel_1), 1);
    TapAt("MenuCanvas/CharacterSelection/Header/AddCoins");
    ASSERT_TRUE(Shown("CoinPackPanel"));
    TapAt("MenuCanvas/CoinPackPanel/Popup/Card/Packs/HANDFUL/BuyButton");
    TapAt("TestStoreSheet/Card/Buy");
    Step(30);
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 510);
    EXPECT_EQ(TextAt("MenuCanvas/CoinPackPanel/Popup/Card/Result"), "+500 coins added. You have 510 coins.");
    TapAt("MenuCanvas/CoinPackPanel/Popup/Card/Close");
    // An item from the store: 460 left.
    TapAt("MenuCanvas/CharacterSelection/StoreButton");
    ASSERT_TRUE(Shown("StorePanel"));
    TapAt("MenuCanvas/StorePanel/Popup/Card/MEDIC PACK_1/Buy");
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic), 1);
    EXPECT_EQ(TextAt("MenuCanvas/StorePanel/Popup/Card/Result"), "Bought 1 medic pack for 50 coins.");
    TapAt("MenuCanvas/StorePanel/Popup/Card/Close");
    // The pistol's damage up a level: 400 left.
    TapAt("MenuCanvas/CharacterSelection/WeaponsButton");
    ASSERT_TRUE(Shown("Weapon_Selection"));
    TapAt("MenuCanvas/Weapon_Selection/Weapon_1/Card/Unlocked/DAMAGERow/UpgradeButton");
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_(1, Keys::WeaponAttribute::damage)), 2);
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 400);
    TapAt("MenuCanvas/Weapon_Selection/Header/Back");
    // The second rider for exactly the 400 left, the third not covered by the nothing left.
    ASSERT_TRUE(Shown("CharacterSelection"));
    TapAt("MenuCanvas/CharacterSelection/NextButton");
    TapAt("MenuCanvas/CharacterSelection/Rider_2/Card/Locked/BuyButton");
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::characters_unlocked_(2)), 1);
    EXPECT_EQ(Prefs::GetInt(Keys::character_sel_1), 2);
    EXPECT_EQ(TextAt("MenuCanvas/CharacterSelection/PurchaseBanner/Line"), "VOLT is yours, for 400 coins.");
    EXPECT_EQ(TextAt("MenuCanvas/CharacterSelection/Header/Coins/CoinsValue"), "0");
    TapAt("MenuCanvas/CharacterSelection/NextButton");
    TapAt("MenuCanvas/CharacterSelection/Rider_3/Card/Locked/BuyButton");
    ASSERT_TRUE(Shown("MenuCanvas/CharacterSelection/NotEnoughCoins"));
    EXPECT_EQ(TextAt("MenuCanvas/CharacterSelection/NotEnoughCoins/Card/Detail"), "It costs 900 coins. You have 0.");
    EXPECT_EQ(Prefs::GetInt(Keys::characters_unlocked_(3)), 0);
    TapAt("MenuCanvas/CharacterSelection/NotEnoughCoins/Card/OkButton");
    TapAt("MenuCanvas/CharacterSelection/PrevButton");

    // The level selection with only level 1 open, on the rider just bought.
    TapAt("MenuCanvas/CharacterSelection/Rider_2/Card/Unlocked/RideButton");
    ASSERT_TRUE(Shown("LevelSelection"));
    EXPECT_TRUE(LevelOpen(1));
    for (int n = 2; n <= 24; ++n) EXPECT_FALSE(LevelOpen(n)) << "level " << n;

    // Level 1, won by the autopilot in the real round.
    TapObject(LevelTile(1));
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_EQ(game_data::Instance()->level_no, 1);
    ASSERT_TRUE(StepUntilScene("Airport_1"));
    Step(2);
    EXPECT_EQ(RiderModelsOf(2), RiderModelsOf(0)) << "the rider bought rides, on his own bike";
    EXPECT_GT(RiderModelsOf(2), 0);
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
    EXPECT_GT(coins, 0) << "two levels won pay coins";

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
    // The shop as left: the rider bought and chosen, the upgrade, the item.
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic), 1);
    TapAt("MenuCanvas/MainMenuPanel/Play");
    EXPECT_TRUE(Shown("MenuCanvas/CharacterSelection/Rider_2/Card/Unlocked/ChosenBadge"));
    TapAt("MenuCanvas/CharacterSelection/WeaponsButton");
    EXPECT_EQ(TextAt("MenuCanvas/Weapon_Selection/Weapon_1/Card/Unlocked/DAMAGERow/UpgradeButton/Price"), "120");
    TapAt("MenuCanvas/Weapon_Selection/Header/Back");
    TapAt("MenuCanvas/CharacterSelection/Rider_2/Card/Unlocked/RideButton");
    EXPECT_TRUE(LevelOpen(3));
    EXPECT_FALSE(LevelOpen(4));
}

} // namespace
