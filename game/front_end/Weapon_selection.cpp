/*
 * Runs the weapon pages: browsing changes current_weapon, and buying or equipping copies that
 * weapon into game_data. Pages and name buttons are numbered from 1, and current_weapon indexes
 * both lists, so a change hides the old page, moves the number, shows the new page and repaints
 * the names. Coins, counters and notices go through the shop functions. WeaponShowcase reads
 * current_weapon to choose its model, so the field must hold the number of the page on show.
 */
#include "game/front_end/Weapon_selection.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(Weapon_selection)
void Weapon_selection::Reflect(TypeBuilder<Weapon_selection> &t) {
    t.Field("guns", &Weapon_selection::guns)
        .Field("name_btns", &Weapon_selection::name_btns)
        .Field("name_red_image", &Weapon_selection::name_red_image)
        .Field("name_black_image", &Weapon_selection::name_black_image)
        .Field("name_red_color", &Weapon_selection::name_red_color)
        .Field("name_black_color", &Weapon_selection::name_black_color)
        .Field("total_weapons", &Weapon_selection::total_weapons)
        .Field("not_enough_coinobj", &Weapon_selection::not_enough_coinobj)
        .Field("bought_notice", &Weapon_selection::bought_notice)
        .Field("character_selection_panel", &Weapon_selection::character_selection_panel)
        .Op("weapon_btn_click", &Weapon_selection::weapon_btn_click)
        .Op("next_weapon_btn_click", &Weapon_selection::next_weapon_btn_click)
        .Op("prev_weapon_btn_click", &Weapon_selection::prev_weapon_btn_click)
        .Op("buy_weapon", &Weapon_selection::buy_weapon)
        .Op("next_pressed", &Weapon_selection::next_pressed)
        .Op("back_pressed", &Weapon_selection::back_pressed)
        .Op("show_total_coins", &Weapon_selection::show_total_coins);
}

namespace {
// Slot 0 is never used: a list of 7 entries holds weapons 1 to 6. Any other index gives null.
GameObject *At(const std::vector<Ref<GameObject>> &inList, int inIndex) {
    return inIndex >= 1 && inIndex < (int)inList.size() ? inList[inIndex].Get() : nullptr;
}
void Paint(Image *inButton, const SpriteRef &inSprite, const Color &inColor) {
    if (!inButton) return;
    // With no picture set the button keeps the one it has and only its tint changes.
    if (inSprite.IsSet()) inButton->sprite = inSprite;
    inButton->color = inColor;
}
} // namespace

// Copies the upgrade levels as they are saved now, each counting as 1 when nothing is saved. The
// copy does not follow later changes to the saved levels; it is renewed by the next call.
void Weapon_selection::StoreChosen(int inWeapon) {
    game_data *data = game_data::Instance();
    data->ist_weapon_no(inWeapon);
    data->ist_clip_size = Prefs::GetInt(Keys::weapon_(inWeapon, Keys::WeaponAttribute::clipsize), 1);
    data->ist_damage = Prefs::GetInt(Keys::weapon_(inWeapon, Keys::WeaponAttribute::damage), 1);
    data->zoom = Prefs::GetInt(Keys::weapon_(inWeapon, Keys::WeaponAttribute::zoom), 1);
}

void Weapon_selection::PaintNames() {
    for (int i = 1; i < (int)name_btns.size(); ++i)
        Paint(name_btns[i].Get(), i == current_weapon ? name_red_image : name_black_image,
              i == current_weapon ? name_red_color : name_black_color);
}

void Weapon_selection::OnEnable() {
    shop::RefreshCounters();
    int n = game_data::Instance()->ist_weapon_no();
    // A stored number without a page falls back to weapon 1; with 7 entries, both 0 and 7 do.
    if (n < 1 || n >= (int)guns.size()) n = 1;
    for (int i = 1; i < (int)guns.size(); ++i) shop::Show(guns[i], i == n);
    current_weapon = n;
    StoreChosen(current_weapon);
    PaintNames();
}

void Weapon_selection::weapon_btn_click(int i) {
    if (i < 1 || i >= (int)guns.size()) return;
    // The old page is hidden while current_weapon still names it; after the assignment its number
    // would be lost.
    shop::Show(At(guns, current_weapon), false);
    shop::Show(At(guns, i), true);
    current_weapon = i;
    PaintNames();
    shop::Click();
}

void Weapon_selection::next_weapon_btn_click() {
    shop::Show(At(guns, current_weapon), false);
    // Wraps at total_weapons and not at the length of `guns`, so the two must agree: with 6
    // weapons, 6 goes to 1.
    current_weapon = current_weapon + 1 > total_weapons ? 1 : current_weapon + 1;
    shop::Show(At(guns, current_weapon), true);
    PaintNames();
    shop::Click();
}

void Weapon_selection::prev_weapon_btn_click() {
    shop::Show(At(guns, current_weapon), false);
    // The same ring backwards: 1 goes to total_weapons.
    current_weapon = current_weapon - 1 < 1 ? total_weapons : current_weapon - 1;
    shop::Show(At(guns, current_weapon), true);
    PaintNames();
    shop::Click();
}

// Hides every page first, the wanted one included, since switching on a page that is already on
// would not enable its behaviours again.
void Weapon_selection::Reshow(int inWeapon) {
    for (int i = 1; i < (int)guns.size(); ++i) shop::Show(guns[i], false);
    shop::Show(At(guns, inWeapon), true);
}

void Weapon_selection::buy_weapon(Object *coins_req) {
    const int32_t price = shop::PriceOn(coins_req);
    const auto unlockKey = Keys::weapons_unlocked_(current_weapon);
    // An unreadable price is -1 and ends here, before ownership or the balance is looked at.
    if (price < 0) {
        Log::Error("Weapon_selection: weapon {}'s price label does not hold a price; nothing bought", current_weapon);
    } else if (Prefs::GetInt(unlockKey) != 0) {
        // Owned already: nothing to pay for.
    } else if (shop::Spend(price)) {
        // The unlock, the choice and the debit land in this frame's store commit together.
        Prefs::SetInt(unlockKey, 1);
        // Reached only after Spend has returned true, so the choice is not saved for a purchase
        // that failed.
        Prefs::SetInt(Keys::current_weapon, current_weapon);
        StoreChosen(current_weapon);
        Reshow(current_weapon);
        // Must come after the debit, or the labels would reload the old balance.
        shop::RefreshCounters();
        Log::Info("shop: weapon {} bought for {} coins, {} left", current_weapon, price, shop::Balance());
        shop::AnnouncePurchase(bought_notice, fmt::format("{} bought and equipped, for {} coins.", shop::NameOn(At(guns, current_weapon)), shop::FormatCoins(price)));
    } else {
        // Spend wrote nothing, so the balance read here is the one that fell short.
        shop::ShowNotEnoughCoins(not_enough_coinobj, price, shop::Balance());
    }
    // Sounds for every outcome, including a refused purchase.
    shop::Click();
}

void Weapon_selection::next_pressed(GameObject *obj) {
    // The pressed button is painted like the selected name; without an object the weapon is stored
    // all the same.
    if (obj) Paint(obj->GetComponent<Image>(), name_red_image, name_red_color);
    StoreChosen(current_weapon);
    // Shown again, the page's badges say which weapon the rider carries now.
    Reshow(current_weapon);
    shop::Click();
}

void Weapon_selection::back_pressed() {
    gameObject()->SetActive(false);
    // The panel is closed first because a WeaponShowcase on it shows the rider panel again in its
    // OnDisable, and the message goes only to a panel that is active in the hierarchy.
    if (GameObject *c = character_selection_panel.Get(); c && c->activeInHierarchy()) c->SendMessage("make_character_enable");
    shop::Click();
}

void Weapon_selection::show_total_coins() { shop::RefreshCounters(); }
