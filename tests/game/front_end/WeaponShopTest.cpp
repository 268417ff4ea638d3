// The weapon panel on its shipped prefab: the first weapon owned and equipped, the name buttons
// painted, a weapon bought with exactly the price, the upgrade bars (a fifth a level, the next price on
// the button, hidden at the top level, nothing bought without the coins), the clip-size pips, and the
// showroom: the chosen weapon turning where the rider stood while the rider panel steps aside.
#include "ShopFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/WeaponShowcase.h"
#include "game/front_end/Weapon_selection.h"
#include "game/front_end/character_selection.h"
#include "game/front_end/inventory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

using namespace eng;

namespace {

// Tests that need coins or an owned weapon write them to the save before OpenWeapons, so the
// panels come up on that state. After that they act by tapping paths, and they check both what is
// shown and the saved keys, because a label could be right while the save is wrong.
class WeaponShop : public ShopFixture {
public:
    // Goes in through the rider panel's own button and does not show Weapon_Selection directly.
    // That way the rider panel has been open and has stepped aside, which the last test relies on
    // when Back has to bring it up again.
    void OpenWeapons() {
        OpenMenu();
        Show("CharacterSelection");
        TapPath("CharacterSelection/WeaponsButton");
    }
};

// The row sits on the Unlocked side of weapon 2's card, so a test has to own weapon 2 and bring it
// on show with Name_2 before FindPath can reach it. The object at this path carries the inventory
// component.
const char *kDamage = "Weapon_Selection/Weapon_2/Card/Unlocked/DAMAGERow";

TEST_F(WeaponShop, TheFirstWeaponIsOwnedAndEquippedAndTheNamesShowWhichIsOnShow) {
    OpenWeapons();
    // Nothing was seeded, so opening the panel itself must have written this key and the equipped
    // slot below.
    EXPECT_EQ(Prefs::GetInt(Keys::weapons_unlocked_(1)), 1);
    for (int n = 2; n <= 6; ++n) EXPECT_EQ(Prefs::GetInt(Keys::weapons_unlocked_(n)), 0) << n;
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_sel_1), 1);
    EXPECT_TRUE(Shown("Weapon_Selection/Weapon_1/Card/Unlocked/EquippedBadge"));
    EXPECT_FALSE(Shown("Weapon_Selection/Weapon_1/Card/Unlocked/EquipButton"));
    Weapon_selection *panel = weapons();
    // name_btns is indexed by weapon number, so the first weapon's button is slot 1.
    EXPECT_EQ(panel->name_btns[1].Get()->color, panel->name_red_color);
    EXPECT_EQ(panel->name_btns[2].Get()->color, panel->name_black_color);
    TapPath("Weapon_Selection/Names/Name_5");
    EXPECT_EQ(panel->current_weapon, 5);
    EXPECT_EQ(panel->name_btns[5].Get()->color, panel->name_red_color);
    EXPECT_EQ(panel->name_btns[1].Get()->color, panel->name_black_color);
    EXPECT_TRUE(Shown("Weapon_Selection/Weapon_5/Card/Locked/BuyButton"));
    // The label must agree with the price ShopKillTest counts for the same weapon, entry 5 of
    // kWeaponPrices.
    EXPECT_EQ(Text("Weapon_Selection/Weapon_5/Card/Locked/PricePill/Price"), "750");
    // From weapon 5 the first tap gives 6 and the second has to wrap to 1.
    TapPath("Weapon_Selection/NextButton");
    TapPath("Weapon_Selection/NextButton");
    EXPECT_EQ(panel->current_weapon, 1) << "next from 6 gives 1";
    TapPath("Weapon_Selection/PrevButton");
    EXPECT_EQ(panel->current_weapon, 6) << "previous from 1 gives 6";
}

TEST_F(WeaponShop, AWeaponBoughtWithExactlyThePriceIsOwnedEquippedAndPaidFor) {
    // Exactly the price of weapon 2: 150 - 150 = 0. A purchase that asked for more coins than the
    // price would fail here.
    SetCoins(150);
    OpenWeapons();
    TapPath("Weapon_Selection/Names/Name_2");
    TapPath("Weapon_Selection/Weapon_2/Card/Locked/BuyButton");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::weapons_unlocked_(2)), 1);
    // Buying also equips: the chosen weapon and the equipped slot both move to 2 without a tap on
    // an equip button.
    EXPECT_EQ(Prefs::GetInt(Keys::current_weapon), 2);
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_sel_1), 2);
    EXPECT_TRUE(Shown("Weapon_Selection/Weapon_2/Card/Unlocked/EquippedBadge"));
    EXPECT_EQ(Text("Weapon_Selection/PurchaseBanner/Line"), "STINGER SMG bought and equipped, for 150 coins.");
    // Back to the pistol, equipped again by its button.
    TapPath("Weapon_Selection/Names/Name_1");
    // Weapon 1 lost its badge when the purchase equipped weapon 2, so its EquipButton is there to
    // tap, unlike in the first test.
    TapPath("Weapon_Selection/Weapon_1/Card/Unlocked/EquipButton");
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_sel_1), 1);
    EXPECT_TRUE(Shown("Weapon_Selection/Weapon_1/Card/Unlocked/EquippedBadge"));
}

TEST_F(WeaponShop, AWeaponTheCoinsDoNotCoverChangesNothingAndShowsTheNotice) {
    // One coin below the price of 150, the nearest balance that must be refused.
    SetCoins(149);
    OpenWeapons();
    TapPath("Weapon_Selection/Names/Name_2");
    TapPath("Weapon_Selection/Weapon_2/Card/Locked/BuyButton");
    EXPECT_EQ(Coins(), 149);
    EXPECT_EQ(Prefs::GetInt(Keys::weapons_unlocked_(2)), 0);
    // HasKey tells a key that was never written from one holding 0, so this shows that the refused
    // purchase did not touch the equipped weapon at all.
    EXPECT_FALSE(Prefs::HasKey(Keys::current_weapon));
    EXPECT_FALSE(Shown("Weapon_Selection/PurchaseBanner")) << "nothing was bought";
    EXPECT_EQ(Text("Weapon_Selection/NotEnoughCoins/Card/Detail"), "It costs 150 coins. You have 149.");
    TapPath("Weapon_Selection/NotEnoughCoins/Card/OkButton");
    EXPECT_FALSE(Shown("Weapon_Selection/NotEnoughCoins"));
}

TEST_F(WeaponShop, AnUpgradeRaisesTheBarByAFifthAndTheButtonShowsTheNextPrice) {
    // Ownership is written straight to the save, so the coins below pay for upgrades alone.
    Prefs::SetInt(Keys::weapons_unlocked_(2), 1);
    // 690 coins: the four steps from level 1 to level 5 cost 680, and the 10 left over show that
    // no step took more than its price.
    SetCoins(60 + 120 + 200 + 300 + 10);
    OpenWeapons();
    TapPath("Weapon_Selection/Names/Name_2");
    // The pointer is kept through the taps below, so the later checks read the same bar as it
    // changes and not a fresh copy.
    auto *bar = shoptest::FindPath(kDamage)->GetComponent<inventory>();
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_(2, Keys::WeaponAttribute::damage)), 1) << "created with the first level";
    // Level 1 of 5 fills 1/5 = 0.2 of the bar, and each further level adds another 0.2.
    EXPECT_FLOAT_EQ(bar->bar_image.Get()->fillAmount, 0.2f);
    EXPECT_EQ(Text(std::string(kDamage) + "/UpgradeButton/Price"), "60");
    TapPath(std::string(kDamage) + "/UpgradeButton");
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_(2, Keys::WeaponAttribute::damage)), 2);
    // 690 - 60 = 630, the figure the header label has to show as well.
    EXPECT_EQ(Coins(), 120 + 200 + 300 + 10);
    EXPECT_FLOAT_EQ(bar->bar_image.Get()->fillAmount, 0.4f);
    EXPECT_EQ(Text(std::string(kDamage) + "/UpgradeButton/Price"), "120") << "the price of the level after";
    EXPECT_EQ(Text("Weapon_Selection/PurchaseBanner/Line"), "DAMAGE up to level 2, for 60 coins.");
    EXPECT_EQ(Text("Weapon_Selection/Header/Coins/CoinsValue"), "630") << "the coin label follows the upgrade";
    // Levels 3, 4 and 5 cost 120 + 200 + 300 = 620, which takes 630 down to 10.
    for (int i = 0; i < 3; ++i) TapPath(std::string(kDamage) + "/UpgradeButton");
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_(2, Keys::WeaponAttribute::damage)), 5);
    EXPECT_EQ(Coins(), 10);
    EXPECT_FLOAT_EQ(bar->bar_image.Get()->fillAmount, 1.0f);
    EXPECT_FALSE(Shown(std::string(kDamage) + "/UpgradeButton")) << "nothing left to buy at the top level";
    // The row itself must still be found once its button has gone: only the button is hidden at
    // the top level.
    EXPECT_EQ(shoptest::FindPath(kDamage)->transform()->GetChild(0) != nullptr, true);
    // The hidden button can't be tapped, so the operation behind it is called directly.
    bar->upgrade_pressed();
    EXPECT_EQ(Coins(), 10) << "an upgrade at the top level buys nothing";
}

TEST_F(WeaponShop, AnUpgradeTheCoinsDoNotCoverChangesNothing) {
    Prefs::SetInt(Keys::weapons_unlocked_(2), 1);
    // One coin short of the 60 that level 2 costs.
    SetCoins(59);
    OpenWeapons();
    TapPath("Weapon_Selection/Names/Name_2");
    TapPath(std::string(kDamage) + "/UpgradeButton");
    // The level stays at 1 and not 0, because opening the panel creates the key with the first
    // level.
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_(2, Keys::WeaponAttribute::damage)), 1);
    EXPECT_EQ(Coins(), 59);
    EXPECT_EQ(Text("Weapon_Selection/NotEnoughCoins/Card/Detail"), "It costs 60 coins. You have 59.");
}

TEST_F(WeaponShop, TheClipSizePipsFollowItsUpgrade) {
    Prefs::SetInt(Keys::weapons_unlocked_(2), 1);
    SetCoins(1000);
    OpenWeapons();
    TapPath("Weapon_Selection/Names/Name_2");
    const std::string row = "Weapon_Selection/Weapon_2/Card/Unlocked/CLIP SIZERow";
    // Shown gives a bool, which adds 0 or 1, so the result is the number of the five pips on show.
    // It looks them up afresh on each call, so it can be used before and after the purchase.
    auto pips = [&] {
        int n = 0;
        for (int j = 1; j <= 5; ++j) n += Shown(row + "/Pip_" + std::to_string(j));
        return n;
    };
    EXPECT_EQ(pips(), 1);
    TapPath(row + "/UpgradeButton");
    EXPECT_EQ(Prefs::GetInt(Keys::weapon_(2, Keys::WeaponAttribute::clipsize)), 2);
    EXPECT_EQ(pips(), 2) << "the pips draw themselves again after the purchase";
    // The chosen weapon's levels go to game_data when it is equipped.
    TapPath("Weapon_Selection/Weapon_2/Card/Unlocked/EquipButton");
    // Weapon 2 was seeded as owned but not as equipped, so its card offered the equip button. The
    // 2 here is the clip-size level bought above, not a number of rounds.
    EXPECT_EQ(game_data::Instance()->ist_clip_size, 2);
}

TEST_F(WeaponShop, TheWeaponTurnsBesideWhereTheRiderStoodWhileTheRiderPanelStepsAside) {
    OpenWeapons();
    EXPECT_FALSE(Shown("CharacterSelection")) << "its header and rider would show through";
    // The pointer is held for the whole test, because the stage has to be checked again after Back
    // has switched it off.
    GameObject *stage = ObjAny("WeaponStage(Clone)");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->activeSelf());
    // The weapon card covers the right of the screen, where the rider stands: the display stands to
    // the left of the centre point, in the open middle.
    auto *showcase = ObjAny("Weapon_Selection")->GetComponent<WeaponShowcase>();
    ASSERT_NE(showcase, nullptr);
    EXPECT_LT(showcase->stage_offset.x, -1.0f);
    const Vec3 centre = ObjAny("CentrePoint")->transform()->position();
    // The stage stands at the centre point plus stage_offset, taken along the world's axes. Height
    // is not compared.
    EXPECT_NEAR(stage->transform()->position().x, centre.x + showcase->stage_offset.x, 1e-4f);
    EXPECT_NEAR(stage->transform()->position().z, centre.z + showcase->stage_offset.z, 1e-4f);
    // Joins the names of the weapons found on the turntable, so two on show at once would read
    // "Weapon_1Weapon_4" and fail the comparison, as would none.
    auto shownWeapon = [&] {
        std::string shown;
        for (int n = 1; n <= 6; ++n)
            if (GameObject *w = shoptest::FindPath("WeaponStage(Clone)/Turntable/Weapon_" + std::to_string(n))) shown += w->name();
        return shown;
    };
    EXPECT_EQ(shownWeapon(), "Weapon_1");
    TapPath("Weapon_Selection/Names/Name_4");
    EXPECT_EQ(shownWeapon(), "Weapon_4");
    // Copied by value before the frames run, so the comparison below has the old rotation to set
    // against the new one.
    const Quat before = shoptest::FindPath("WeaponStage(Clone)/Turntable")->transform()->rotation();
    Step(10);
    EXPECT_NE(shoptest::FindPath("WeaponStage(Clone)/Turntable")->transform()->rotation(), before) << "it turns";
    TapPath("Weapon_Selection/Header/Back");
    // Back switches the stage off and does not destroy it, so the pointer can still be used here.
    EXPECT_FALSE(stage->activeSelf());
    EXPECT_TRUE(Shown("CharacterSelection"));
    EXPECT_FALSE(riders()->Arrived()) << "the rider drives in again";
}

} // namespace
