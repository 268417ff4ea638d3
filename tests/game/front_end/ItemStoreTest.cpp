// The item store and the coin packs on their shipped prefabs: tabs show their category only, an offer
// bought with exactly the balance leaves no coins and adds its items, one the balance does not cover
// opens the coin packs with the reason and changes nothing (also when the coins changed since the store
// opened), the clock in a level stops while the store is open and goes back to what it was; a coin pack
// goes through the store seam and the player reads what happened; panels grow into view, also paused.
#include "ShopFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/front_end/CoinPackPurchase.h"
#include "game/front_end/popup_scaling.h"
#include "game/front_end/store_selection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/PurchaseService.h"
#include "engine/services/TestStorePurchaseService.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

// Tests of the item store inside the menu scene. Offers are addressed by path below the card, so a
// renamed prefab object shows up as a failed lookup.
class ItemStore : public ShopFixture {
public:
    void OpenStore() {
        OpenMenu();
        Show("StorePanel");
    }
    const std::string kCard = "StorePanel/Popup/Card";
    // Offer("MEDIC PACK", 2) gives "StorePanel/Popup/Card/MEDIC PACK_2"; the number counts from 1
    // within a category.
    std::string Offer(const char *inName, int inNumber) { return kCard + "/" + inName + "_" + std::to_string(inNumber); }
};

TEST_F(ItemStore, EachTabShowsItsOwnOffers) {
    OpenStore();
    EXPECT_TRUE(Shown(Offer("MEDIC PACK", 1)));
    EXPECT_FALSE(Shown(Offer("KICK", 1)));
    TapPath(kCard + "/Tab_3");
    for (int o = 1; o <= 3; ++o) {
        EXPECT_TRUE(Shown(Offer("KICK", o))) << o;
        EXPECT_FALSE(Shown(Offer("MEDIC PACK", o))) << o;
        EXPECT_FALSE(Shown(Offer("POWER PACK", o))) << o;
    }
    // The tab number is also the index into Panels, so pressing Tab_3 must leave 3 here and move
    // the selected colour from panel 1 to panel 3.
    EXPECT_EQ(itemStore()->previous_num, 3);
    EXPECT_EQ(itemStore()->Panels[3].Get()->color, itemStore()->selectedColor);
    EXPECT_EQ(itemStore()->Panels[1].Get()->color, itemStore()->normalColor);
    // Shown again, the store opens on its first tab with its offers.
    TapPath(kCard + "/Close");
    // Tab 3 was chosen when the panel closed, so this fails if the choice outlives a close.
    Show("StorePanel");
    EXPECT_TRUE(Shown(Offer("MEDIC PACK", 2)));
    EXPECT_FALSE(Shown(Offer("KICK", 2)));
}

TEST_F(ItemStore, AnOfferBoughtWithExactlyTheBalanceLeavesNoCoinsAndAddsItsItems) {
    // The price itself, the smallest balance that still buys: 120 - 120 leaves 0. The one medic
    // pack already owned makes the expected count 1 + 3 = 4, which tells adding from overwriting.
    SetCoins(120);
    Prefs::SetInt(Keys::Player_Medic, 1);
    OpenStore();
    ASSERT_EQ(Text(Offer("MEDIC PACK", 2) + "/Buy/Price"), "120");
    EXPECT_EQ(Text(kCard + "/Owned/Count_medic"), "1");
    TapPath(Offer("MEDIC PACK", 2) + "/Buy");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic), 4);
    EXPECT_EQ(Text(kCard + "/Owned/Count_medic"), "4");
    EXPECT_EQ(Text(kCard + "/Result"), "Bought 3 medic packs for 120 coins.");
    EXPECT_EQ(Text(kCard + "/Coins/CoinsValue"), "0");
    EXPECT_FALSE(Shown("CoinPackPanel"));
}

TEST_F(ItemStore, AnOfferTheBalanceDoesNotCoverOpensTheCoinPacksAndChangesNothing) {
    // One coin below the price of 120, the other side of the boundary the test above covers.
    SetCoins(119);
    OpenStore();
    TapPath(Offer("MEDIC PACK", 2) + "/Buy");
    EXPECT_EQ(Coins(), 119);
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic), 0);
    ASSERT_TRUE(Shown("CoinPackPanel"));
    EXPECT_EQ(Text("CoinPackPanel/Popup/Card/Reason"), "Not enough coins: that costs 120, you have 119.");
    // The coins went elsewhere after the store opened: the purchase reads the balance of the moment.
    TapPath("CoinPackPanel/Popup/Card/Close");
    SetCoins(200);
    Show("StorePanel");
    // Written behind the open panel's back. The store opened on 200, enough for the offer, while
    // 30 is not, so a purchase checked against a remembered balance would go through and fail the
    // lines below.
    SetCoins(30);
    TapPath(Offer("MEDIC PACK", 1) + "/Buy");
    EXPECT_EQ(Coins(), 30) << "the store's older copy said 200";
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic), 0);
}

TEST_F(ItemStore, InALevelTheStoreStopsTheClockAndClosingGivesBackWhatItWas) {
    OpenMenu();
    GameObject *player = GameObject::Create("Bike");
    // The scene is still the menu; the object tagged Player is the one thing added to it, and
    // is_game_play must come out true.
    player->SetTag("Player");
    Time::SetTimeScale(1.0f);
    Show("StorePanel");
    EXPECT_TRUE(itemStore()->is_game_play);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    TapPath(kCard + "/Close");
    EXPECT_EQ(Time::timeScale(), 1.0f) << "opened during a ride, the ride goes on";
    // Opened from the pause card: the level stays paused under the card.
    Time::SetTimeScale(0.0f);
    // The clock is already at 0 when the store opens, so closing has to restore the value found at
    // opening; a fixed 1 would pass the first half of the test and fail here.
    Show("StorePanel");
    TapPath(kCard + "/Close");
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(ItemStore, PanelsGrowIntoViewAlsoWhileTheGameIsPaused) {
    OpenMenu();
    // With the time scale at 0 scaled frame time is 0 as well, so growth that depended on it would
    // never finish.
    Time::SetTimeScale(0.0f);
    ObjAny("CoinPackPanel")->SetActive(true);
    Step(1);
    GameObject *popup = shoptest::FindPath("CoinPackPanel/Popup");
    ASSERT_NE(popup, nullptr);
    auto *pop = popup->GetComponent<popup_scaling>();
    EXPECT_LT(popup->transform()->localScale().x, 0.9f) << "it starts small";
    int frames = 0;
    // The cap of 100 frames turns a popup that stopped growing into a failed count and not an
    // endless loop.
    while (pop->incrementStep < 1.0f && frames < 100) {
        Step(1);
        ++frames;
    }
    // 33 steps of 0.03 reach 0.99 and the 34th passes 1. The Step right after activation made the
    // first of them before the loop began to count, hence the added 1.
    EXPECT_EQ(frames + 1, 34) << "0.03 of progress a frame with the clock stopped (the first in the showing frame)";
    EXPECT_NEAR(popup->transform()->localScale().x, 1.0f, 0.01f);
    // One more frame for the popup to settle before its scale is taken; after that the comparison
    // is exact, without tolerance.
    Step(1);
    const float done = popup->transform()->localScale().x;
    Step(5);
    EXPECT_EQ(popup->transform()->localScale().x, done) << "done, it does nothing more";
}

// Needs no menu or save folder, so it builds on the plain game fixture and loads a two-object
// scene from text.
class PopupScaling : public eng::test::GameFixture {};

TEST_F(PopupScaling, TheDisablingKindRevealsItsObjectsHalfWay) {
    // next_obj refers to objects by id, so the 2 there is the object named Reveal.
    LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Panel", "components": [{"type": "popup_scaling_disable", "speed": 1, "initial_scale_factor": 0.5,
        "final_scale_factor": 1, "curve": [[0, 0.2], [1, 0.2]], "next_obj": [2]}]},
      {"id": 2, "name": "Reveal"}]})");
    Step(1);
    auto *pop = ObjAny("Panel")->GetComponent<popup_scaling_disable>();
    EXPECT_FALSE(ObjAny("Reveal")->activeSelf());
    while (pop->incrementStep < 0.5f) Step(1);
    // Progress has reached 0.5 by now, yet the object is still hidden: the reveal belongs to the
    // update after the one that crosses half way.
    EXPECT_FALSE(ObjAny("Reveal")->activeSelf());
    Step(1);
    EXPECT_TRUE(ObjAny("Reveal")->activeSelf());
}

// --- coin packs ---------------------------------------------------------------------------------------------

class CoinPacks : public ShopFixture {
public:
    void SetUp() override {
        ShopFixture::SetUp();
        // The service is registered by address and is a member of this fixture, so it must be
        // unregistered before the fixture goes away. Registering it before the panel opens means
        // the panel never meets the tests without a store.
        PurchaseService::SetCurrent(&store);
        OpenMenu();
        Show("CoinPackPanel");
    }
    void TearDown() override { PurchaseService::SetCurrent(nullptr); }
    // Each row is found under its pack's heading, so the headings have to be unique within the
    // list.
    std::string Pack(const char *inHeading) { return std::string("CoinPackPanel/Popup/Card/Packs/") + inHeading; }
    std::string Result() { return Text("CoinPackPanel/Popup/Card/Result"); }
    // Keeps the requests it receives and answers when a test calls Complete, which lets a test
    // look at the time between press and answer.
    ScriptedPurchaseService store;
};

TEST_F(CoinPacks, ThePacksAreListedFromTheirRecords) {
    EXPECT_FALSE(Shown("CoinPackPanel/Popup/Card/Packs/PackRow")) << "the template hides";
    EXPECT_EQ(Text(Pack("HANDFUL") + "/Currency"), "500");
    EXPECT_EQ(Text(Pack("VAULT") + "/Currency"), "10,000");
    EXPECT_EQ(Text(Pack("POUCH") + "/BuyButton/Price"), "$1.99");
    // Compares positions on screen, since rows stacked on one spot would still pass the text
    // checks above.
    EXPECT_GT(shoptest::ScreenPoint(shoptest::FindPath(Pack("CHEST"))).x, shoptest::ScreenPoint(shoptest::FindPath(Pack("POUCH"))).x)
        << "the rows form a line";
}

TEST_F(CoinPacks, ABoughtPackAddsItsCoinsAndSaysSo) {
    // A balance other than 0 shows that the pack is added to it: 7 + 1500 = 1507.
    SetCoins(7);
    TapPath(Pack("POUCH") + "/BuyButton");
    ASSERT_EQ(store.requests.size(), 1u);
    EXPECT_EQ(store.requests[0].id, "coins_1500");
    EXPECT_EQ(store.requests[0].price, "$1.99");
    EXPECT_EQ(Result(), "Waiting for the store...");
    EXPECT_EQ(Coins(), 7) << "nothing before the store answers";
    // A second press while the store is busy buys nothing more.
    TapPath(Pack("VAULT") + "/BuyButton");
    // Still the one request from the first press; the second was refused before it reached the
    // service, and so the single Complete below can credit one pack at most.
    EXPECT_EQ(store.requests.size(), 1u);
    EXPECT_EQ(Result(), "A purchase is already under way.");
    store.Complete(PurchaseOutcome::Purchased);
    EXPECT_EQ(Coins(), 1507);
    EXPECT_EQ(Result(), "+1,500 coins added. You have 1,507 coins.");
    // The result line is written as the answer arrives, whereas the balance label is read after
    // one more frame.
    Step(1);
    EXPECT_EQ(Text("CoinPackPanel/Popup/Card/Coins/CoinsValue"), "1507");
}

TEST_F(CoinPacks, ACancelledOrFailedPackAddsNothingAndSaysWhy) {
    TapPath(Pack("HANDFUL") + "/BuyButton");
    // A cancel shows the service's message as it stands; a failure, further down, puts "Purchase
    // failed: " in front of it.
    store.Complete(PurchaseOutcome::Cancelled, "You cancelled the purchase. No money was charged.");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Result(), "You cancelled the purchase. No money was charged.");
    // This second press also shows that a cancelled purchase no longer counts as under way.
    TapPath(Pack("HANDFUL") + "/BuyButton");
    store.Complete(PurchaseOutcome::Failed, "the card was declined.");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Result(), "Purchase failed: the card was declined.");
}

TEST_F(CoinPacks, CoinsOfAPackAreCreditedEvenWhenThePanelHasGone) {
    TapPath(Pack("CHEST") + "/BuyButton");
    Destroy(ObjAny("CoinPackPanel"));
    // Lets the destruction take effect before the answer comes, so the credit cannot depend on the
    // panel that asked for it.
    Step(1);
    store.Complete(PurchaseOutcome::Purchased);
    EXPECT_EQ(Coins(), 4000);
}

TEST_F(CoinPacks, WithoutAStoreTheAnswerIsThatThereIsNone) {
    // Cleared after the panel has opened, so the service has to be looked up at the press and its
    // absence answered with a message.
    PurchaseService::SetCurrent(nullptr);
    TapPath(Pack("HANDFUL") + "/BuyButton");
    Step(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Result(), "Purchase failed: There is no store on this device.");
}

TEST_F(CoinPacks, TheDesktopTestStoreAsksOnItsOwnSheetAndTheGameBelowTakesNoPresses) {
    TestStorePurchaseService desktop;
    // Short enough to keep the test quick, long enough that the check for 0 coins after the tap on
    // Buy falls inside it.
    desktop.processingSeconds = 0.25f;
    PurchaseService::SetCurrent(&desktop);
    TapPath(Pack("HANDFUL") + "/BuyButton");
    GameObject *sheet = desktop.Sheet();
    // The sheet exists while a purchase is open and must be gone after Cancel as well as after a
    // completed Buy.
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Text("TestStoreSheet/Card/Title"), "HANDFUL");
    EXPECT_EQ(Text("TestStoreSheet/Card/Price"), "$0.99");
    EXPECT_EQ(Text("TestStoreSheet/Card/Note"), "Desktop test store: no money is charged.");
    // A press on the pack below lands on the sheet's shade.
    GameObject *hit = UiSystem::Current()->RaycastTopmost(shoptest::ScreenPoint(shoptest::FindPath(Pack("VAULT") + "/BuyButton")));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Shade");
    TapPath("TestStoreSheet/Card/Cancel");
    EXPECT_EQ(desktop.Sheet(), nullptr);
    EXPECT_EQ(Result(), "You cancelled the purchase. No money was charged.");
    TapPath(Pack("HANDFUL") + "/BuyButton");
    TapPath("TestStoreSheet/Card/Buy");
    EXPECT_EQ(Text("TestStoreSheet/Card/Status"), "Processing...");
    EXPECT_EQ(Coins(), 0) << "not before the store has processed it";
    // 30 frames at 60 a second are 0.5 seconds, twice the processing time set above.
    Step(30);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(desktop.Sheet(), nullptr);
    EXPECT_EQ(Result(), "+500 coins added. You have 500 coins.");
    // The desktop store is a local of this test, so the registration has to move off it before it
    // goes out of scope.
    PurchaseService::SetCurrent(&store);
}

} // namespace
