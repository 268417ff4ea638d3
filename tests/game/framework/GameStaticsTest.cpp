// The one list of the game's statics that live across scenes: every owner's statics are on it, one
// call puts them all back at their start values (hub subscriptions dropped), and registering again
// neither duplicates an entry nor moves its start value.
#include "FrameworkFixture.h"

#include "game/RegisterGame.h"
#include "game/audio/SoundController.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestButton.h"
#include "game/framework/KestResolutionManager.h"
#include "game/framework/game_data.h"
#include "game/hud/INGameUI.h"
#include "game/ride/GameController.h"

#include <algorithm>

using namespace fwtest;

namespace {

// The fixture has already called ResetAll, so each test begins with every listed static at its
// start value.
class GameStaticsTest : public FrameworkFixture {};

// Does nothing; it only gives the subscriptions below a target.
void Hear(const Sender &, const KestEventArgs &) {}

TEST_F(GameStaticsTest, EveryOwnersStaticsAreListed) {
    const std::vector<std::string> names = GameStatics::Names();
    for (const char *n : {"Kest::GameRestart", "Kest::RetryCountLeft", "Kest::TotalRetryCount", "KestEvents::OnGameStart",
                          "KestEvents::displayLeaderBoard", "KestEvents::isEffectsEnabled", "KestEvents::isVideoAvailableToShow",
                          "KestButton::buttonDown", "KestButton::buttonUp", "KestResolutionManager::count",
                          "KestResolutionManager::OnlyOnce", "Singleton<game_data>::_mInstance", "SoundController::engineSound",
                          "INGameUI::currentRaceTime", "GameManager::level_start_count"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    // Walks the hub's own list, so a newly added event that is not registered as a static fails
    // here by name.
    for (KestEvent *e : KestEvents::All())
        EXPECT_NE(std::find(names.begin(), names.end(), std::string("KestEvents::") + e->name()), names.end()) << e->name();
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy puts equal names side by side, so finding no equal neighbours means there are
    // no duplicates.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each static once";
}

// Every value set here differs from its start value, otherwise the reset could not be seen. Start
// values are not all zero: TotalRetryCount goes back to 5 and isEffectsEnabled to true.
TEST_F(GameStaticsTest, ResetAllPutsEveryStaticBackAtItsStartValue) {
    Kest::GameRestart = true;
    Kest::RetryCountLeft = 4;
    Kest::TotalRetryCount = 9;
    KestEvents::isEffectsEnabled = false;
    KestEvents::isVideoAvailableToShow = true;
    KestResolutionManager::OnlyOnce = true;
    KestResolutionManager::count = 12;
    INGameUI::currentRaceTime = 21.5f;
    GameManager::level_start_count = 3;
    KestEvents::OnGameStart.Subscribe(KestDelegate::Function<&Hear>());
    KestButton::buttonUp.Subscribe(KestDelegate::Function<&Hear>());
    // Kept to show that the reset drops only the static pointer and leaves the object alive.
    game_data *before = game_data::Instance();
    before->level_no = 6;

    GameStatics::ResetAll();

    EXPECT_FALSE(Kest::GameRestart);
    EXPECT_EQ(Kest::RetryCountLeft, 0);
    EXPECT_EQ(Kest::TotalRetryCount, 5);
    EXPECT_TRUE(KestEvents::isEffectsEnabled);
    EXPECT_FALSE(KestEvents::isVideoAvailableToShow);
    EXPECT_FALSE(KestResolutionManager::OnlyOnce);
    EXPECT_EQ(KestResolutionManager::count, 0);
    EXPECT_EQ(INGameUI::currentRaceTime, 0.0f);
    EXPECT_EQ(GameManager::level_start_count, 0);
    EXPECT_FALSE(KestEvents::OnGameStart.HasSubscribers());
    EXPECT_FALSE(KestButton::buttonUp.HasSubscribers());
    // Has to come before the Instance() call below, which looks the object up and fills the
    // pointer again.
    EXPECT_EQ(game_data::Peek(), nullptr) << "the singleton lets go of its instance";
    EXPECT_EQ(game_data::Instance(), before) << "and finds the live one again on the next access";
}

TEST_F(GameStaticsTest, RegisteringAgainKeepsOneEntryAndTheFirstStartValue) {
    const size_t count = GameStatics::Names().size();
    // Changed before registering again on purpose: if the second registration took the current
    // value as the start value, the reset would give 3 instead of 5.
    Kest::TotalRetryCount = 3;
    RegisterGame();
    // An entry added twice would raise this count.
    EXPECT_EQ(GameStatics::Names().size(), count);
    GameStatics::ResetAll();
    EXPECT_EQ(Kest::TotalRetryCount, 5);
}

} // namespace
