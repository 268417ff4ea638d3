// The menu scene "MainMenu" as a player uses it: every row of the back action, riders bought with
// exactly their price, an upgrade panel bought to full, a world opened, a locked level refusing the
// press, a finished level showing its stars and opening the next, the loading panel's figures, the
// control mode choice, the free-coins offer without videos, the erase confirmation, the development
// key, and quitting and starting again with everything kept.
#include "MenuFixture.h"

#include "game/dev/Autopilot.h"
#include "game/framework/KestEvents.h"
#include "game/framework/MenuStates.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/game_starter.h"
#include "game/menu_scene/LevelNames.h"
#include "game/menu_scene/LevelUnLocker.h"
#include "game/menu_scene/Loading.h"
#include "game/menu_scene/TotalCurrency.h"
#include "game/menu_scene/WatchVideoToGetCoins.h"
#include "game/framework/GameStatics.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace eng;

namespace {

// Adds readers for level cards, stars, bars and visibility to the menu fixture. A missing object
// gives null, false, 0 or -1 instead of a crash inside the helper, but tests that follow the
// pointer from Card need that card's world open first.
class MenuScene : public MenuFixture {
protected:
    // Expects the main menu with an owned rider preselected, as on an empty store. With a rider
    // still for sale, Select would open a purchase or shortage pop-up and the level selection
    // would not appear.
    void ToWorlds() {
        Press("Play");
        Press("Select");
    }
    LevelUnLocker *Card(int inLevel) {
        // Find passes over inactive objects, so a card is found while its world's panel is up and
        // is null otherwise.
        GameObject *g = Find("Level_" + std::to_string(inLevel));
        return g ? g->GetComponent<LevelUnLocker>() : nullptr;
    }
    bool Shows(std::string_view inName) {
        GameObject *g = Find(inName);
        return g && g->activeInHierarchy();
    }
    // Counts stars active in the whole hierarchy, so the card's panel must be showing. A card that
    // is not found gives 0, the same as a level without stars.
    int StarsShown(int inLevel) {
        LevelUnLocker *c = Card(inLevel);
        int n = 0;
        if (c)
            for (auto &s : c->Stars)
                if (s.Get() && s.Get()->activeInHierarchy()) ++n;
        return n;
    }
    float Fill(std::string_view inBar) {
        GameObject *g = At(inBar);
        auto *img = g ? g->GetComponent<Image>() : nullptr;
        // An empty bar is 0, so -1 tells a missing object or Image apart from a bar that has not
        // been filled.
        return img ? img->fillAmount : -1.0f;
    }
};

// KestDelegate::Function takes the handler as a template argument, so the handler is a plain
// function and its count lives outside the test. The test sets it to 0 before subscribing.
int sVideoRequests = 0;
void CountVideoRequest(const Sender &, const KestEventArgs &) { ++sVideoRequests; }

// One case of the back action: the way in, the way back, and the panels and menu states expected
// afterwards. An empty screensAfter means that none of the panels known to Screens is left on
// screen.
struct BackRow {
    const char *name;
    std::vector<const char *> path;   // buttons pressed from the main menu
    const char *back;                 // a back button's name, or nullptr for the back key
    const char *screensAfter;
    MenuStates currentAfter, previousAfter;
};

} // namespace

TEST_F(MenuScene, EveryRowOfTheBackAction) {
    // The states do not simply name the screen showing. Once the exit prompt is closed
    // MainMenuPanel is up, yet currentMenu still reads Exit; leaving the level selection puts
    // PlaySelections into both currentMenu and previousMenu.
    const BackRow rows[] = {
        {"main menu: the back key slides it out", {}, nullptr, "", MenuStates::mainMenu, MenuStates::mainMenu},
        {"rider selection", {"Play"}, "PlayerSelectionBack", "MainMenuPanel", MenuStates::PlaySelections, MenuStates::mainMenu},
        {"exit prompt", {"Exit"}, nullptr, "MainMenuPanel", MenuStates::Exit, MenuStates::mainMenu},
        {"store", {"Store"}, "StoreBack", "MainMenuPanel", MenuStates::StoreSelection, MenuStates::mainMenu},
        {"credits", {"Credit"}, "CreditsBack", "MainMenuPanel", MenuStates::CreditMenu, MenuStates::mainMenu},
        {"level selection", {"Play", "Select"}, "LevelSelectionBack", "PlayerSelectionPanel", MenuStates::PlaySelections, MenuStates::PlaySelections},
        {"control mode choice", {"Play", "Select", "Controls"}, "ControlSelectionBack", "LevelSelectionPanel", MenuStates::LevelSelection,
         MenuStates::PlaySelections},
        {"free coins from the rider selection", {"Play", "FreeCoin"}, "NoAvailable", "PlayerSelectionPanel", MenuStates::PlaySelections,
         MenuStates::mainMenu},
        {"free coins from the main menu", {"FreeCoins"}, "WatchVideoBack", "MainMenuPanel", MenuStates::FreeCoinsScene, MenuStates::mainMenu},
        {"airport", {"Play", "Select", "Airport"}, "PortBack", "LevelSelectionPanel", MenuStates::LevelSelection, MenuStates::PlaySelections},
        {"jungle", {"Play", "Select", "Jungle"}, "ForestBack", "LevelSelectionPanel", MenuStates::LevelSelection, MenuStates::PlaySelections},
        {"water", {"Play", "Select", "Water"}, "WaterBack", "LevelSelectionPanel", MenuStates::LevelSelection, MenuStates::PlaySelections},
        {"sky", {"Play", "Select", "Sky"}, "SkyLevelBack", "LevelSelectionPanel", MenuStates::LevelSelection, MenuStates::PlaySelections},
        {"a world by the back key", {"Play", "Select", "Water"}, nullptr, "LevelSelectionPanel", MenuStates::LevelSelection,
         MenuStates::PlaySelections},
    };
    for (const BackRow &r : rows) {
        SCOPED_TRACE(r.name);
        // The menu states are statics that outlive a scene load, so without this reset a row would
        // open on the screen where the row before it ended.
        GameStatics::ResetAll();
        Open();
        // Stops the test if a row does not begin on the main menu alone, since the presses that
        // follow would then mean nothing.
        ASSERT_EQ(Screens(), "MainMenuPanel");
        for (const char *b : r.path) Press(b);
        if (r.back)
            Press(r.back);
        else
            Back();
        EXPECT_EQ(Screens(), r.screensAfter);
        EXPECT_EQ(Menus::currentMenu, r.currentAfter);
        EXPECT_EQ(Menus::previousMenu, r.previousAfter);
    }
}

TEST_F(MenuScene, TheMainMenuRowsToggleOnASecondBack) {
    Open();
    Back();
    EXPECT_EQ(Screens(), "");
    Back();
    EXPECT_EQ(Screens(), "MainMenuPanel") << "a second press slides the main menu back in";
    // From here the same toggle is followed for a panel opened from the main menu: Back closes the
    // store but leaves currentMenu at StoreSelection, and that is what the next Back acts on.
    Press("Store");
    Back();
    EXPECT_EQ(Screens(), "MainMenuPanel");
    Back();
    EXPECT_EQ(Screens(), "StorePanel") << "the state stays: the next press swaps the pair back";
}

TEST_F(MenuScene, AWorldLeftByAnotherWayGoesNowhereButTheStateBecomesTheLevelSelection) {
    Open();
    ToWorlds();
    Press("Airport");
    // Written by hand to stand for a world reached from elsewhere. Back compares against
    // previousMenu before it slides the panel, but it rewrites both states either way.
    Menus::previousMenu = MenuStates::mainMenu;
    Back();
    EXPECT_EQ(Screens(), "AirportPanel") << "the world panel stays: it was not opened from the level selection";
    EXPECT_EQ(Menus::currentMenu, MenuStates::LevelSelection);
    EXPECT_EQ(Menus::previousMenu, MenuStates::PlaySelections);
}

TEST_F(MenuScene, LoadingAndInAppStatesIgnoreTheBackKey) {
    for (MenuStates s : {MenuStates::loading, MenuStates::InAppMenu}) {
        GameStatics::ResetAll();
        Open();
        // Only the state is set, no panel is opened, so a handler that wrongly reacted would show
        // up as a change to the main menu or to currentMenu.
        Menus::currentMenu = s;
        Back();
        EXPECT_EQ(Screens(), "MainMenuPanel");
        EXPECT_EQ(Menus::currentMenu, s);
    }
}

TEST_F(MenuScene, TheExitPromptHidesTheCoinCounterAndNoBringsItBack) {
    Open();
    EXPECT_TRUE(Shows("CoinCounter"));
    Press("Exit");
    EXPECT_EQ(Screens(), "ExitPanel");
    EXPECT_FALSE(Shows("CoinCounter"));
    Press("No");
    EXPECT_EQ(Screens(), "MainMenuPanel");
    EXPECT_TRUE(Shows("CoinCounter"));
    Press("Exit");
    EXPECT_FALSE(Shows("CoinCounter"));
    Back();
    EXPECT_TRUE(Shows("CoinCounter")) << "the back key closes the prompt too";
    EXPECT_EQ(device.quitRequests, 0);
    // The prompt was closed by the back key, which leaves currentMenu at Exit. This second Back
    // therefore slides the prompt in again and puts Yes on screen for the press below.
    Back();
    Press("Yes");
    EXPECT_EQ(device.quitRequests, 1);
}

TEST_F(MenuScene, ARiderBoughtWithExactlyHisPriceLeavesNothing) {
    // Exactly the second rider's price, the boundary at which buying must still work; the next
    // test covers one coin less. It is set before Open so that the coin counter starts with it.
    Prefs::SetInt(Keys::TotalCurrency, 2500);
    Open();
    EXPECT_EQ(Label("Coins"), "2500");
    Press("Play");
    EXPECT_EQ(Label("RiderName"), "BLAZE");
    EXPECT_EQ(Label("SelectLabel"), "select") << "the first rider is always owned";
    EXPECT_EQ(Label("Price"), "Purchased");
    Press("Next");
    EXPECT_EQ(Label("RiderName"), "VIPER");
    EXPECT_EQ(Label("SelectLabel"), "Buy");
    EXPECT_EQ(Label("Price"), "2500");
    Press("Select");
    EXPECT_EQ(Screens(), "PurchasePopUp");
    EXPECT_EQ(Label("BuyLine"), "Do you want to purchace this for 2500?");
    Press("PYes");
    EXPECT_EQ(Screens(), "PlayerSelectionPanel");
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 0);
    EXPECT_EQ(Label("Coins"), "0");
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Pucharse_status_of_(1)), 1);
    EXPECT_EQ(Label("SelectLabel"), "select");
    EXPECT_EQ(Label("Price"), "Purchased");
    // The purchase leaves the rider chosen as well as owned. The index counts from zero: BLAZE is
    // 0, VIPER 1 and TITAN 2.
    EXPECT_EQ(Prefs::GetInt(Keys::PlayerIndex), 1);
    // The next rider costs more than nothing: the notice, and nothing changes.
    Press("Next");
    EXPECT_EQ(Label("RiderName"), "TITAN");
    Press("Select");
    EXPECT_EQ(Screens(), "InsufficientPopUp");
    Press("backToplayerMenu");
    EXPECT_EQ(Screens(), "PlayerSelectionPanel");
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Pucharse_status_of_(2)), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 0);
    // Next wraps to the first, Previous from the first to the last.
    Press("Next");
    EXPECT_EQ(Label("RiderName"), "BLAZE");
    Press("Previous");
    EXPECT_EQ(Label("RiderName"), "TITAN");
}

TEST_F(MenuScene, OneCoinShortOfTheRiderShowsTheNoticeAndCancelKeepsTheCoins) {
    // The price is 2500, so 2499 must bring the shortage notice, and the 2501 set further down
    // must bring the purchase question.
    Prefs::SetInt(Keys::TotalCurrency, 2499);
    Open();
    Press("Play");
    Press("Next");
    Press("Select");
    EXPECT_EQ(Screens(), "InsufficientPopUp");
    Press("backToplayerMenu");
    // Changed in the store while the menu is open: Select has to compare the price with the coins
    // saved at the time of the press, not with an amount remembered from when the scene was
    // loaded.
    Prefs::SetInt(Keys::TotalCurrency, 2501);
    Press("Select");
    EXPECT_EQ(Screens(), "PurchasePopUp");
    Press("PNo");
    EXPECT_EQ(Screens(), "PlayerSelectionPanel");
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 2501);
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Pucharse_status_of_(1)), 0);
}

TEST_F(MenuScene, TheRiderTurnsTenDegreesPerDragEvent) {
    Open();
    Press("Play");
    Transform *table = Find("Turntable")->transform();
    const float before = table->localEulerAngles().y;
    const Vec2 at = ScreenPointOf("TurnArea");
    PointerDown(at);
    // A frame between press and first move lets the UI register the pointer as down before the
    // drag begins.
    Step(1);
    // Moves to the right: a drag event a frame, whatever the distance.
    for (float dx : {30.0f, 60.0f, 200.0f}) {
        PointerMove({at.x + dx, at.y});
        // One step per move, so the three moves arrive as three separate drag events; without it
        // they could fall into a single frame.
        Step(1);
    }
    PointerUp({at.x + 200.0f, at.y});
    Step(1);
    auto turned = [&](float a) {
        // Signed difference brought into -180 to 180, so a turn through zero reads correctly. With
        // before at 10 and a at 340: 340 - 10 + 540 = 870, the remainder by 360 is 150, and 150 -
        // 180 gives -30.
        float d = std::fmod(a - before + 540.0f, 360.0f) - 180.0f;
        return d;
    };
    EXPECT_NEAR(turned(table->localEulerAngles().y), -30.0f, 0.5f) << "three drag events to the right: three steps of -10";
}

TEST_F(MenuScene, AnUpgradePanelBoughtToFull) {
    // The sum of the four step prices, 6600, so the coins run out exactly with the last step:
    // 6200, 5300, 3500, then 0.
    Prefs::SetInt(Keys::TotalCurrency, 400 + 900 + 1800 + 3500);
    Open();
    Press("Store");
    EXPECT_FLOAT_EQ(Fill("UpgradeNeon/Card/Progress/Fill"), 0.0f);
    const int prices[] = {400, 900, 1800, 3500};
    const float fills[] = {0.25f, 0.5f, 0.75f, 1.0f};
    int left = 400 + 900 + 1800 + 3500;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Read before the press, because the label shows the price of the step still to be bought
        // and moves on once that step is paid.
        EXPECT_EQ(TextAt("UpgradeNeon/Card/Price"), std::to_string(prices[i]));
        Press("BuyNeon");
        left -= prices[i];
        EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), left);
        // The number of steps bought is saved under the panel's own name; the bar shows it in
        // quarters, so two steps read as 0.5.
        EXPECT_EQ(PlayerPrefs::GetInt("UpgradeNeon"), i + 1);
        EXPECT_FLOAT_EQ(Fill("UpgradeNeon/Card/Progress/Fill"), fills[i]);
    }
    EXPECT_EQ(left, 0) << "the last step took exactly what was left";
    EXPECT_FALSE(Shows("BuyNeon")) << "a full bar hides the buy button";
    EXPECT_EQ(TextAt("UpgradeNeon/Card/Done"), "COMPLETE!");
    EXPECT_EQ(PlayerPrefs::GetInt("UpgradeTrophies"), 0) << "the other panels heard the presses and did nothing";
    // No coins for the next panel: the notice, the store slides away, "ok" brings it back.
    Press("BuyTrophies");
    EXPECT_EQ(Screens(), "StoreNoCoinsPopUp");
    Press("ok");
    EXPECT_EQ(Screens(), "StorePanel");
    EXPECT_EQ(PlayerPrefs::GetInt("UpgradeTrophies"), 0);
}

TEST_F(MenuScene, AWorldOpensWithItsLevelCardsAndEveryWorldsFirstLevelIsOpenOnAFreshInstall) {
    Open();
    ToWorlds();
    Press("Jungle");
    EXPECT_EQ(Screens(), "JunglePanel");
    EXPECT_EQ(Prefs::GetInt(Keys::Area), 1);
    EXPECT_EQ(Menus::currentMenu, MenuStates::Jungle);
    EXPECT_EQ(Menus::previousMenu, MenuStates::LevelSelection);
    // The jungle's cards, numbered on from the airport's.
    GameObject *grid = Find("JunglePanel")->transform()->Find("Levels")->gameObject();
    // At least two cards are needed, because the checks below compare the open first level with
    // the locked one after it.
    ASSERT_GE(grid->transform()->childCount(), 2);
    const std::string first = grid->transform()->GetChild(0)->gameObject()->name();
    // The first number is read from the card's name, so "Level_12" would give 12, and the test
    // does not depend on how many levels the airport has. The loop then expects the following
    // cards to count on without a gap.
    int n = std::stoi(first.substr(first.find('_') + 1));
    for (int i = 0; i < grid->transform()->childCount(); ++i)
        EXPECT_EQ(grid->transform()->GetChild(i)->gameObject()->name(), "Level_" + std::to_string(n + i));
    ASSERT_NE(Card(n), nullptr);
    EXPECT_TRUE(Card(n)->IsOpen()) << "no stars anywhere, yet the world's first level is open";
    // The lock is looked up by path under its card, which reaches it even when it is switched off;
    // Find alone would give null here.
    EXPECT_FALSE(At("Level_" + std::to_string(n) + "/Lock")->activeSelf());
    EXPECT_FALSE(Card(n + 1)->IsOpen());
    EXPECT_TRUE(At("Level_" + std::to_string(n + 1) + "/Lock")->activeSelf());
    Press("ForestBack");
    Press("Airport");
    EXPECT_TRUE(Card(1)->IsOpen()) << "level 1 too";
    // Inside the card sits a button named after the scene it loads, which is why other tests press
    // "AirportLevel_1" and not "Level_1".
    EXPECT_EQ(TextAt("Level_1/AirportLevel_1/Number"), "1");
}

TEST_F(MenuScene, ALockedLevelRefusesThePress) {
    Open();
    ToWorlds();
    Press("Airport");
    ASSERT_FALSE(Card(2)->IsOpen());
    Tap("AirportLevel_2");
    Settle();
    // Choosing a level writes this key. The store starts without it, so its absence shows that the
    // press was refused before anything was saved.
    EXPECT_FALSE(Prefs::HasKey(Keys::LevelName)) << "nothing was chosen";
    EXPECT_FALSE(Shows("LoadingPanel"));
    EXPECT_EQ(Screens(), "AirportPanel");
}

TEST_F(MenuScene, AFinishedLevelShowsItsStarsAndOpensTheNext) {
    Open();
    ToWorlds();
    Press("Airport");
    Press("AirportLevel_1");
    EXPECT_EQ(Prefs::GetString(Keys::LevelName), "AirportLevel_1");
    // Press has settled for 0.7 s, still short of the second that the panel waits before it starts
    // the load, so the menu and its loading panel are still there to look at.
    EXPECT_TRUE(OnScreen("LoadingPanel"));
    ASSERT_TRUE(StepUntilScene("AirportLevel_1"));
    Step(2);
    Tap("TapToPlay");
    // Added once the level scene is active, so that the pilot belongs to the level and finds the
    // ride already built.
    GameObject::Create("Pilot")->AddComponent<Autopilot>();
    // The limit is StepUntil's 10 s of wall time, not ride time, so the whole ride has to be
    // simulated within it.
    ASSERT_TRUE(StepUntil([&] { return Shows("LevelWonPanel"); })) << "the autopilot finishes level 1";
    StepSeconds(0.5);
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(1)), 3) << "the autopilot beats the three-star time";
    EXPECT_TRUE(Shows("Star3"));
    EXPECT_EQ(Label("StarsText"), "TOP TIME!");
    // This is the won card's button; the scene it leads to has the same name. Tap is used because
    // the scene may change, and the menu is settled separately once it is active.
    Tap("MainMenu");
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    Step(1);
    Settle();
    EXPECT_EQ(Screens(), "AirportPanel") << "back on the world the level was chosen in";
    EXPECT_EQ(StarsShown(1), 3);
    EXPECT_TRUE(Card(2)->IsOpen()) << "the stars open the next level";
    // Opening goes one level at a time: level 1 has its stars, level 2 has none yet, so level 3
    // stays shut.
    EXPECT_FALSE(Card(3)->IsOpen());
    // And the way back from there leads where it would have.
    Press("PortBack");
    EXPECT_EQ(Screens(), "LevelSelectionPanel");
    Press("LevelSelectionBack");
    EXPECT_EQ(Screens(), "PlayerSelectionPanel");
    Press("PlayerSelectionBack");
    EXPECT_EQ(Screens(), "MainMenuPanel");
}

TEST_F(MenuScene, TheLoadingPanelsFigures) {
    Open();
    auto *loading = FindObjectOfType<Loading>(true);
    ASSERT_NE(loading, nullptr);
    // Six known headings, each with one more dot than the last, so the text shown tells which
    // index was picked.
    loading->loadingStrings = {"Loading", "Loading.", "Loading..", "Loading...", "Loading....", "Loading....."};
    struct Row {
        float progress;
        float bar;
        const char *label, *heading;
    };
    // The bar is the load progress divided by 0.9 and capped at 1, and the heading index is the
    // bar times 5, rounded. For 0.36 that gives a bar of 0.4, the label "40%" and index 2; 0.95
    // would give more than 1 and is held at "100%" and index 5.
    const Row rows[] = {
        {0.0f, 0.0f, "0%", "Loading"},           {0.36f, 0.4f, "40%", "Loading.."},
        {0.45f, 0.5f, "50%", "Loading.."},       // heading index 2.5: entry 2 (halves to even)
        {0.63f, 0.7f, "70%", "Loading...."},     // 3.5: entry 4
        {0.9f, 1.0f, "100%", "Loading....."},    {0.95f, 1.0f, "100%", "Loading....."},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.progress);
        loading->ShowProgress(r.progress);
        EXPECT_NEAR(Fill("LoadingBar/Fill"), r.bar, 1e-5f);
        EXPECT_EQ(Label("LoadingPercent"), r.label);
        EXPECT_EQ(Label("LoadingHeading"), r.heading);
    }
}

TEST_F(MenuScene, TheLevelLoadStartsOneSecondAfterThePanelShows) {
    Open();
    ToWorlds();
    Press("Airport");
    // Tap and not Press: Press would settle for another 0.7 s, and the 0.9 s below would then run
    // past the moment this test looks at.
    Tap("AirportLevel_1");
    EXPECT_EQ(Label("LoadingPercent"), "1%");
    auto *loading = FindObjectOfType<Loading>(true);
    // The press took a frame after the release; the panel has been up that long. Just short of a
    // second: no load yet.
    StepSeconds(0.9);
    EXPECT_EQ(loading->async, nullptr) << "never sooner than a second";
    EXPECT_EQ(Label("LoadingPercent"), "1%");
    // Brings the total to 1.05 s plus the frame of the press, just over the limit.
    StepSeconds(0.15);
    // Started once the second is up; a quick load may already have replaced the menu (and its panel).
    const Loading *still = FindObjectOfType<Loading>(true);
    // The Loading object is looked up again because the earlier pointer may belong to a menu scene
    // that is already gone. Either outcome proves the start: the level is active, or the menu is
    // still up with a load under way.
    EXPECT_TRUE(engine().scenes().GetActiveScene().name == "AirportLevel_1" || (still && still->async != nullptr))
        << "started once the second is up";
    ASSERT_TRUE(StepUntilScene("AirportLevel_1"));
}

TEST_F(MenuScene, AnUnknownLevelStaysAtOnePercentAndSaysSo) {
    Open();
    ToWorlds();
    // Written straight into the store, as no card leads to this level. The control choice shows it
    // as the level to ride, and picking a mode tries to load it.
    Prefs::SetString(Keys::LevelName, "AirportLevel_99");
    Press("Controls");
    EXPECT_EQ(Label("ModeNow"), "Now: not chosen yet   ·   Rides: AirportLevel_99");
    Press("TouchMode");
    EXPECT_EQ(Prefs::GetInt(Keys::Controller), 1);
    EXPECT_EQ(Menus::currentMenu, MenuStates::loading);
    EXPECT_EQ(Menus::previousMenu, MenuStates::LevelSelection);
    // Well past the one-second delay, so the load has had its chance and the figures below are the
    // final state, not the wait before it.
    StepSeconds(3.0);
    EXPECT_EQ(engine().scenes().GetActiveScene().name, "MainMenu");
    EXPECT_EQ(Label("LoadingPercent"), "1%");
    EXPECT_TRUE(Shows("LoadingFailed"));
    EXPECT_EQ(Label("FailedText"), "Level \"Airport · level 99\" could not be found.");
    // The way out.
    Press("LoadingBack");
    EXPECT_EQ(Screens(), "LevelSelectionPanel");
}

TEST_F(MenuScene, TiltModeSavesTheModeAndLoadsTheLastLevel) {
    Open();
    ToWorlds();
    // Stands for a level chosen earlier: picking a control mode loads whatever level name is
    // saved, without a card being pressed.
    Prefs::SetString(Keys::LevelName, "WaterLevel_17");
    Press("Controls");
    EXPECT_EQ(Screens(), "ControllerPanel");
    Press("TiltMode");
    EXPECT_EQ(Prefs::GetInt(Keys::Controller), 0);
    EXPECT_TRUE(OnScreen("LoadingPanel"));
    ASSERT_TRUE(StepUntilScene("WaterLevel_17"));
    Step(2);
    // The level rides in tilt mode: its lean buttons are gone, its throttle and brake stay.
    ASSERT_NE(At("LeanForward"), nullptr);
    // At is used here because the lean buttons are expected to be switched off, and its fallback
    // search also finds inactive objects. activeSelf asks about the button itself, whatever its
    // parents do.
    EXPECT_FALSE(At("LeanForward")->activeSelf());
    EXPECT_FALSE(At("LeanBack")->activeSelf());
    EXPECT_TRUE(At("Throttle")->activeSelf());
}

TEST_F(MenuScene, FreeCoinsWithoutAVideoSayThereIsNone) {
    Open();
    Press("FreeCoins");
    EXPECT_FALSE(Shows("Watch")) << "no advertising network answers: never a video";
    EXPECT_TRUE(Shows("NoAvailable"));
    sVideoRequests = 0;
    KestEvents::showVideo.Subscribe(KestDelegate::Function<&CountVideoRequest>());
    auto *offer = FindObjectOfType<WatchVideoToGetCoins>();
    ASSERT_NE(offer, nullptr);
    offer->ShowVideo();
    offer->ShowVideo();
    const int asked = sVideoRequests;
    // The event is static and outlives this test, so the counter is taken off again before the
    // result is checked.
    KestEvents::showVideo.Unsubscribe(KestDelegate::Function<&CountVideoRequest>());
    EXPECT_EQ(asked, 2) << "one request a press, not two";
    // Called directly in place of a video service. The store started empty, so the total
    // afterwards is the reward itself.
    offer->afterWatchedVideo();
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 1000) << "the reward, once a service calls it";
}

TEST_F(MenuScene, TheSaveStoreIsErasedOnlyAfterTheConfirmation) {
    Prefs::SetInt(Keys::TotalCurrency, 777);
    Prefs::SetInt(Keys::Level_(1), 2);
    Open();
    Press("Credit");
    Press("ResetProgress");
    EXPECT_TRUE(Shows("ResetConfirm"));
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 777) << "asking erases nothing";
    Press("ResetNo");
    EXPECT_FALSE(Shows("ResetConfirm"));
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 777);
    Press("ResetProgress");
    Tap("ResetYes");
    // The erase starts the menu scene over, so it gets two frames to come up before the usual
    // settling for its first panel.
    Step(2);
    Settle();
    // HasKey and not GetInt: a value read as 0 could also be a saved zero, while a missing key
    // shows that the entry itself is gone.
    EXPECT_FALSE(Prefs::HasKey(Keys::TotalCurrency));
    EXPECT_FALSE(Prefs::HasKey(Keys::Level_(1)));
    EXPECT_EQ(Label("Coins"), "0");
    EXPECT_EQ(Screens(), "MainMenuPanel") << "the menu starts over";
    // Reloading the scene is not enough for this. Had currentMenu stayed at CreditMenu, this press
    // would have brought the credits back instead of sliding the main menu out.
    Back();
    EXPECT_EQ(Screens(), "") << "and the back key acts on the main menu it shows";
}

TEST_F(MenuScene, ThePKeyAddsCoinsOnlyInTheDevelopmentFlavour) {
    Open();
    KeyDown("p");
    Step(1);
    // Released for a frame, so that the second KeyDown counts as a new press and not as a key
    // still held.
    KeyUp("p");
    Step(1);
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 0) << "a release build ignores the key";
    // Switched while the menu is running: the flag has to be asked for when the key is pressed,
    // not remembered from when the scene opened.
    device.developmentBuild = true;
    KeyDown("p");
    Step(1);
    KeyUp("p");
    Step(1);
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), TotalCurrency::kDevelopmentCoins);
    EXPECT_EQ(Label("Coins"), std::to_string(TotalCurrency::kDevelopmentCoins));
}

TEST_F(MenuScene, QuittingAndStartingAgainKeepsEverything) {
    // The process id keeps test runs at the same time apart, and the folder is emptied first in
    // case an earlier process with the same id left one behind.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("throttle_menu_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "store.db").string();
    // The first run is started on the file too, so that everything saved below goes into the store
    // that the second Restart opens.
    Restart(file);
    Prefs::SetInt(Keys::TotalCurrency, 3000);
    Prefs::SetInt(Keys::Level_(1), 2);
    Press("Play");
    Press("Next");
    Press("Select");
    Press("PYes");
    Press("PlayerSelectionBack");
    Press("Store");
    Press("BuyNeon");
    Press("StoreBack");
    Press("Play");
    Press("Select");
    Press("Controls");
    Press("TiltMode");
    // 3000 less the rider at 2500 and the first neon step at 400 leaves 100, the figure the coin
    // counter must show after the restart.
    EXPECT_EQ(Prefs::GetInt(Keys::TotalCurrency), 3000 - 2500 - 400);
    // Quit (the engine's shutdown commits the store) and start the game again.
    Restart(file);
    EXPECT_EQ(Label("Coins"), "100");
    EXPECT_EQ(Prefs::GetInt(Keys::Controller), 0);
    Press("Play");
    EXPECT_EQ(Label("RiderName"), "VIPER") << "the rider chosen before";
    EXPECT_EQ(Label("SelectLabel"), "select") << "and still owned";
    Press("PlayerSelectionBack");
    Press("Store");
    EXPECT_FLOAT_EQ(Fill("UpgradeNeon/Card/Progress/Fill"), 0.25f);
    Press("StoreBack");
    Press("Play");
    Press("Select");
    Press("Airport");
    EXPECT_EQ(StarsShown(1), 2);
    EXPECT_TRUE(Card(2)->IsOpen());
    // Moves the engine off the store file before its folder is deleted.
    ResetEngine();
    std::filesystem::remove_all(dir);
}

namespace {

/// The world level scenes shipped, with their level numbers.
std::vector<std::pair<std::string, int>> WorldScenes() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto &e : std::filesystem::directory_iterator(std::filesystem::path(Content::Root()) / "scenes")) {
        const std::string name = e.path().stem().string();
        // Scenes that are not world levels, such as the menu, give no positive number and are left
        // out.
        if (int n = LevelNames::LevelOfScene(name); n > 0) out.emplace_back(name, n);
    }
    // A directory is listed in no fixed order. Sorting by number lets the tests rely on the
    // sequence, and on the last entry of a world being its last level.
    std::sort(out.begin(), out.end(), [](auto &a, auto &b) { return a.second < b.second; });
    return out;
}

/// Puts the bike into the finish gate of the level built, as a ride that reaches it does.
bool FinishTheRide(MenuFixture &f) {
    auto *s = FindObjectOfType<game_starter>();
    GameObject *player = FindWithTag("Player");
    if (!s || !s->levelRoot || !player) return false;
    // Searches from the level's root down, taking the newest entry first. The gate is matched by
    // part of its name, so a prefix or suffix around "LevelComplete" does no harm.
    std::vector<Transform *> todo{s->levelRoot->transform()};
    Transform *gate = nullptr;
    while (!todo.empty() && !gate) {
        Transform *t = todo.back();
        todo.pop_back();
        if (t->gameObject()->name().find("LevelComplete") != std::string::npos) gate = t;
        for (Transform *c : t->children()) todo.push_back(c);
    }
    if (!gate) return false;
    auto *rb = player->GetComponent<Rigidbody>();
    // The physics body is moved, not the transform, and is given some speed, so the level's own
    // finish detection ends the ride and shows the won panel.
    rb->SetPosition(gate->position());
    rb->SetVelocity({2, 0, 0});
    // Gives false when the won panel has not appeared within StepUntil's limit. Until it is shown
    // Find gives null, which counts as not yet.
    return f.StepUntil([] {
        GameObject *won = Find("LevelWonPanel");
        return won && won->activeInHierarchy();
    });
}

} // namespace

TEST_F(MenuScene, EveryWorldLevelRidesItsLevelWithTheMenusRider) {
    const auto scenes = WorldScenes();
    ASSERT_FALSE(scenes.empty());
    int previous = 0;
    for (const auto &[scene, level] : scenes) {
        SCOPED_TRACE(scene);
        // Catches both gaps and duplicates: levels 1, 2, 4 fail at 4, where 3 was due, and a
        // second 2 fails in the same way.
        EXPECT_EQ(level, previous + 1) << "the world levels cover the catalogue in order";
        previous = level;
        // The order matters: the store is emptied first, then the rider is set as owned and
        // chosen, and only then is the level loaded, since it reads the choice while it builds the
        // player.
        store().DeleteAll();
        Prefs::SetInt(Keys::PlayerIndex, 2);
        Prefs::SetInt(Keys::Player_Pucharse_status_of_(2), 1);
        GameStatics::ResetAll();
        LoadScene(scene);
        Step(2);
        auto *starter = FindObjectOfType<game_starter>();
        ASSERT_NE(starter, nullptr);
        EXPECT_EQ(starter->levelBuilt, level);
        EXPECT_EQ(game_data::Instance()->level_no, level);
        GameObject *player = FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        std::vector<MeshRenderer *> meshes;
        player->GetComponentsInChildren(meshes, true);
        bool third = false;
        // rfind limited to position 0 is a test for a prefix. Mesh paths count riders from 1 and
        // PlayerIndex from 0, so index 2 must give "bike:3:".
        for (MeshRenderer *m : meshes) third = third || m->mesh.path.rfind("bike:3:", 0) == 0;
        EXPECT_TRUE(third) << "the third rider (bought and chosen in the menu) rides";
    }
}

TEST_F(MenuScene, ThePauseCardsHomeInAWorldLevelLeadsBackToItsWorld) {
    Open();
    ToWorlds();
    Press("Jungle");
    // The card is named "Level_N", so putting "Forest" in front gives the scene name
    // "ForestLevel_N", from which the level number is read. This avoids a fixed number for the
    // jungle's first level.
    const int first = LevelNames::LevelOfScene("Forest" + Find("JunglePanel")->GetComponentInChildren<LevelUnLocker>()->gameObject()->name());
    const std::string scene = "ForestLevel_" + std::to_string(first);
    Press(scene);
    ASSERT_TRUE(StepUntilScene(scene));
    Step(2);
    Tap("TapToPlay");
    Step(5);
    Tap("Pause");
    ASSERT_TRUE(Shows("PausePanel"));
    // Spelled with a small m: the pause card's button has a different name from the "MainMenu"
    // button on the won card.
    Tap("Mainmenu");
    ASSERT_TRUE(StepUntilScene("MainMenu")) << "the pause card's home goes to the menu scene now that it exists";
    Step(1);
    Settle();
    // Pressing Jungle set the menu states, and these statics survive both scene changes, so the
    // menu opens on that world again.
    EXPECT_EQ(Screens(), "JunglePanel");
    EXPECT_FALSE(Card(first)->awardedStars) << "left unfinished: no stars";
}

TEST_F(MenuScene, NextOnAWorldLevelsWonCardRidesTheWorldsNextLevelThenGoesBackToTheMenu) {
    const auto scenes = WorldScenes();
    std::vector<std::pair<std::string, int>> airport;
    for (const auto &s : scenes)
        if (s.first.rfind("AirportLevel_", 0) == 0) airport.push_back(s);
    // Two levels are needed, so that Next on the first has a level to go to.
    ASSERT_GE(airport.size(), 2u);
    LoadScene(airport[0].first);
    Step(2);
    Tap("TapToPlay");
    ASSERT_TRUE(FinishTheRide(*this));
    StepSeconds(0.3);
    EXPECT_GE(Prefs::GetInt(Keys::Level_(airport[0].second)), 1) << "a finish always earns a star";
    Tap("Next");
    ASSERT_TRUE(StepUntilScene(airport[1].first));
    EXPECT_EQ(Prefs::GetString(Keys::LevelName), airport[1].first);
    // The world's last level: Next goes back to the menu, on this world.
    Menus::currentMenu = MenuStates::Airport;
    Menus::previousMenu = MenuStates::LevelSelection;
    LoadScene(airport.back().first);
    Step(2);
    Tap("TapToPlay");
    ASSERT_TRUE(FinishTheRide(*this));
    StepSeconds(0.3);
    Tap("Next");
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    Step(1);
    Settle();
    EXPECT_EQ(Screens(), "AirportPanel");
}
