// The rider panel as a player uses it, on its shipped prefab in a stand-in of the menu: the rider
// drives in from the entry point with his wheels turning and stops on the centre, next and previous
// wrap round the three riders, a rider bought with exactly the price leaves no coins and becomes the
// rider, a rider the coins do not cover changes nothing and shows the notice with the price and the
// balance, RIDE moves on to the level selection, and the panel's header reaches the menu.
#include "ShopFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/WheelSpinner.h"
#include "game/front_end/character_selection.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

class RiderShop : public ShopFixture {};

// Gives the model only when exactly one is active; none and several both come back as nullptr.
// Entry 0 of Characters is empty, hence the test on c. A non-null result proves that a single
// rider stands on the stage.
GameObject *ShownModel(character_selection *inPanel) {
    GameObject *shown = nullptr;
    int count = 0;
    for (const Ref<GameObject> &c : inPanel->Characters)
        if (c && c.Get()->activeSelf()) {
            shown = c.Get();
            ++count;
        }
    return count == 1 ? shown : nullptr;
}

TEST_F(RiderShop, FirstShowingOwnsRiderOneAndDrivesHimInWithTurningWheels) {
    OpenMenu();
    Show("CharacterSelection");
    EXPECT_EQ(Prefs::GetInt(Keys::characters_unlocked_(1)), 1);
    EXPECT_EQ(Prefs::GetInt(Keys::characters_unlocked_(2)), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::characters_unlocked_(3)), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::character_sel_1), 1);
    EXPECT_TRUE(Shown("CharacterSelection/Rider_1/Card/Unlocked/RideButton"));
    EXPECT_TRUE(Shown("CharacterSelection/Rider_1/Card/Unlocked/ChosenBadge")) << "rider 1 is the one the player rides";
    EXPECT_FALSE(Shown("CharacterSelection/Rider_1/Card/Locked"));
    EXPECT_FALSE(Shown("CharacterSelection/Rider_2"));

    character_selection *panel = riders();
    ASSERT_EQ(panel->Characters.size(), 4u) << "three models made from the show prefabs, entry 0 empty";
    GameObject *model = ShownModel(panel);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "BikeShow_1");
    auto *wheels = model->GetComponent<WheelSpinner>();
    ASSERT_NE(wheels, nullptr);
    // Taken before any further frame, since the drive is measured against it: after ten frames he
    // must be more than 0.5 to the right.
    const float startX = model->transform()->position().x;
    EXPECT_LT(startX, -8.0f) << "it starts at the entry point";
    Step(10);
    EXPECT_GT(model->transform()->position().x, startX + 0.5f);
    EXPECT_TRUE(wheels->enabled()) << "wheels turn while it drives in";
    // The turn is compared across a single frame, so the wheels must be moving at this very
    // moment, not merely have moved earlier.
    const Quat wheelTurn = wheels->wheels[0].Get()->localRotation();
    Step(1);
    EXPECT_NE(wheels->wheels[0].Get()->localRotation(), wheelTurn);
    // Two seconds more must cover the rest of the way to x = 0; by then the spinner has to be
    // disabled as well.
    StepSeconds(2.0);
    EXPECT_TRUE(panel->Arrived());
    EXPECT_NEAR(model->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_FALSE(wheels->enabled()) << "and stand still once it has stopped";
}

TEST_F(RiderShop, NextAndPreviousWrapAndOnlyTheRiderOnShowIsOnTheStage) {
    OpenMenu();
    Show("CharacterSelection");
    character_selection *panel = riders();
    // Starting on rider 1, three presses give 2, 3 and 1 again, so the wrap is reached within the
    // loop and the empty entry 0 must not come up.
    const char *order[] = {"BikeShow_2", "BikeShow_3", "BikeShow_1"};
    for (const char *expected : order) {
        TapPath("CharacterSelection/NextButton");
        ASSERT_NE(ShownModel(panel), nullptr) << "exactly one model on the stage";
        EXPECT_EQ(ShownModel(panel)->name(), expected);
    }
    EXPECT_EQ(panel->current_character, 1) << "next from 3 gives 1";
    // The opposite wrap: stepping back from 1 must skip the empty entry 0 and land on 3.
    TapPath("CharacterSelection/PrevButton");
    EXPECT_EQ(panel->current_character, 3) << "previous from 1 gives 3";
    EXPECT_TRUE(Shown("CharacterSelection/Rider_3/Card/Locked/BuyButton"));
    EXPECT_EQ(Text("CharacterSelection/Rider_3/Card/Locked/PricePill/Price"), "900");
    EXPECT_EQ(Prefs::GetInt(Keys::character_sel_1), 1) << "browsing chooses nothing";
}

// The limit case: 400 coins against a price of 400 must be accepted, and 400 - 400 leaves 0.
// Buying also chooses the rider, so character_sel_1 moves from 1 to 2 without RIDE being pressed.
TEST_F(RiderShop, ARiderBoughtWithExactlyThePriceLeavesNoCoinsAndIsTheRider) {
    OpenMenu();
    SetCoins(400);
    Show("CharacterSelection");
    TapPath("CharacterSelection/NextButton");
    ASSERT_EQ(Text("CharacterSelection/Rider_2/Card/Locked/PricePill/Price"), "400");
    TapPath("CharacterSelection/Rider_2/Card/Locked/BuyButton");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::characters_unlocked_(2)), 1);
    EXPECT_EQ(Prefs::GetInt(Keys::character_sel_1), 2);
    EXPECT_TRUE(Shown("CharacterSelection/Rider_2/Card/Unlocked/RideButton"));
    EXPECT_TRUE(Shown("CharacterSelection/Rider_2/Card/Unlocked/ChosenBadge"));
    EXPECT_FALSE(Shown("CharacterSelection/NotEnoughCoins"));
    EXPECT_EQ(Text("CharacterSelection/Header/Coins/CoinsValue"), "0") << "the coin label follows";
    // The player is told what the coins bought; the line goes after a few seconds.
    EXPECT_TRUE(Shown("CharacterSelection/PurchaseBanner"));
    EXPECT_EQ(Text("CharacterSelection/PurchaseBanner/Line"), "VOLT is yours, for 400 coins.");
    // The banner has to last beyond 2.5 seconds and be gone by 3.5, so the two waits bracket its
    // time rather than fix it.
    StepSeconds(2.5);
    EXPECT_TRUE(Shown("CharacterSelection/PurchaseBanner"));
    StepSeconds(1.0);
    EXPECT_FALSE(Shown("CharacterSelection/PurchaseBanner"));
    // Bought is bought: the same purchase asked again (a stale button) takes nothing.
    SetCoins(1000);
    Object *price = shoptest::FindPath("CharacterSelection/Rider_2/Card/Unlocked");  // not a price: refused as well
    riders()->buy_character(price);
    EXPECT_EQ(Coins(), 1000);
}

// One coin short: 399 against 400. The refusal must leave coins, ownership and the chosen rider as
// they were, because a purchase changes all three.
TEST_F(RiderShop, ARiderTheCoinsDoNotCoverChangesNothingAndSaysWhatIsMissing) {
    OpenMenu();
    SetCoins(399);
    Show("CharacterSelection");
    TapPath("CharacterSelection/NextButton");
    TapPath("CharacterSelection/Rider_2/Card/Locked/BuyButton");
    EXPECT_EQ(Coins(), 399);
    EXPECT_EQ(Prefs::GetInt(Keys::characters_unlocked_(2)), 0);
    EXPECT_FALSE(Shown("CharacterSelection/PurchaseBanner")) << "nothing was bought";
    EXPECT_EQ(Prefs::GetInt(Keys::character_sel_1), 1);
    ASSERT_TRUE(Shown("CharacterSelection/NotEnoughCoins"));
    EXPECT_EQ(Text("CharacterSelection/NotEnoughCoins/Card/Detail"), "It costs 400 coins. You have 399.");
    EXPECT_EQ(ShownModel(riders()), nullptr) << "the notice stands where the model was";
    // OK: the rider the player was looking at is back.
    TapPath("CharacterSelection/NotEnoughCoins/Card/OkButton");
    EXPECT_FALSE(Shown("CharacterSelection/NotEnoughCoins"));
    // The model comes back as BikeShow_2, so the panel must remember the rider on show while the
    // notice is up and not fall back to the chosen rider 1.
    ASSERT_NE(ShownModel(riders()), nullptr);
    EXPECT_EQ(ShownModel(riders())->name(), "BikeShow_2");
    EXPECT_TRUE(Shown("CharacterSelection/Rider_2/Card/Locked/BuyButton"));
}

// Follows the request out of the panel and back: the notice closes, the coin packs open over an
// empty stage, and closing them restores rider 2, although he was not bought.
TEST_F(RiderShop, GetCoinsOnTheNoticeOpensTheCoinPacksThroughTheMenu) {
    OpenMenu();
    SetCoins(10);
    Show("CharacterSelection");
    TapPath("CharacterSelection/NextButton");
    TapPath("CharacterSelection/Rider_2/Card/Locked/BuyButton");
    TapPath("CharacterSelection/NotEnoughCoins/Card/GetCoinsButton");
    EXPECT_TRUE(Shown("CoinPackPanel"));
    EXPECT_FALSE(Shown("CharacterSelection/NotEnoughCoins"));
    EXPECT_EQ(ShownModel(riders()), nullptr) << "the menu asked the panel to clear the stage";
    // Closing the packs brings the rider on show back.
    TapPath("CoinPackPanel/Popup/Card/Close");
    EXPECT_FALSE(Shown("CoinPackPanel"));
    ASSERT_NE(ShownModel(riders()), nullptr);
    EXPECT_EQ(ShownModel(riders())->name(), "BikeShow_2");
}

TEST_F(RiderShop, RideStoresTheRiderAndMovesOnToTheLevels) {
    OpenMenu();
    // Ownership is written directly, without a purchase, so rider 3 is owned while rider 1 stays
    // the chosen one; in that state OwnedBadge shows.
    Prefs::SetInt(Keys::characters_unlocked_(3), 1);
    Show("CharacterSelection");
    TapPath("CharacterSelection/PrevButton");
    EXPECT_TRUE(Shown("CharacterSelection/Rider_3/Card/Unlocked/OwnedBadge")) << "owned, not chosen";
    TapPath("CharacterSelection/Rider_3/Card/Unlocked/RideButton");
    // Browsing left the choice alone; RIDE is what stores 3, and it is read back here through
    // game_data.
    EXPECT_EQ(game_data::Instance()->ist_character_no(), 3);
    EXPECT_FALSE(Shown("CharacterSelection"));
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_EQ(ShownModel(riders()), nullptr) << "the stage empties with the panel";
}

// Characters has entries 0 to 3, so a stored 7 would index past its end. The panel falls back to
// rider 1 and the saved value must become 1 too, so the bad number is not met again on the next
// showing.
TEST_F(RiderShop, AStoredRiderOutsideTheListShowsRiderOne) {
    OpenMenu();
    Prefs::SetInt(Keys::character_sel_1, 7);
    Show("CharacterSelection");
    EXPECT_EQ(riders()->current_character, 1);
    EXPECT_EQ(Prefs::GetInt(Keys::character_sel_1), 1);
    EXPECT_TRUE(Shown("CharacterSelection/Rider_1"));
}

// Each button leads from the rider panel to another one, which is closed again before the next
// press, so the rider panel must still answer after every round trip. Back comes last because it
// leaves for the main menu.
TEST_F(RiderShop, TheHeaderButtonsReachTheMenuAboveThePanel) {
    OpenMenu();
    Show("CharacterSelection");
    TapPath("CharacterSelection/WeaponsButton");
    EXPECT_TRUE(Shown("Weapon_Selection"));
    TapPath("Weapon_Selection/Header/Back");
    TapPath("CharacterSelection/StoreButton");
    EXPECT_TRUE(Shown("StorePanel"));
    TapPath("StorePanel/Popup/Card/Close");
    TapPath("CharacterSelection/Header/AddCoins");
    EXPECT_TRUE(Shown("CoinPackPanel"));
    TapPath("CoinPackPanel/Popup/Card/Close");
    TapPath("CharacterSelection/Header/Back");
    EXPECT_FALSE(Shown("CharacterSelection"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
}

} // namespace
