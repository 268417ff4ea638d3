/*
 * Keeps one weapon attribute's level in the preferences, draws it as a bar and sells the next
 * level. Awake builds the key and seeds it, OnEnable redraws, and an upgrade press checks the
 * bounds, spends the coins, stores the raised level and then tells the other displays. The pips
 * class reads its own clip-size key and draws its price button through the same helper, but spends
 * nothing.
 */
#include "game/front_end/inventory.h"

#include "game/framework/SaveKeys.h"
#include "game/front_end/Shop.h"
#include "game/front_end/Weapon_selection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

using namespace eng;

namespace {
void SetPriceButton(const Ref<GameObject> &inButton, const Ref<Text> &inLabel, const std::vector<int> &inPrices, int inLevel,
                    int inFinal) {
    // A level's price sits at that level's own index. At level 1 with a final level of 3 and four
    // prices, entry 2 is shown; at level 3, or with a list too short for the next level, the
    // button hides and the label empties. The lower bound keeps a negative stored level from
    // indexing before the list.
    const bool more = inLevel < inFinal && inLevel + 1 >= 0 && inLevel + 1 < (int)inPrices.size();
    shop::Show(inButton, more);
    if (Text *t = inLabel.Get()) t->SetText(more ? shop::FormatCoins(inPrices[inLevel + 1]) : std::string());
}
} // namespace

ENG_DEFINE_COMPONENT(inventory)
void inventory::Reflect(TypeBuilder<inventory> &t) {
    t.Field("weapon_number", &inventory::weapon_number)
        .Field("inventory_name", &inventory::inventory_name)
        .Field("initial_value", &inventory::initial_value)
        .Field("final_value", &inventory::final_value)
        .Field("upgrade_prices", &inventory::upgrade_prices)
        .Field("bar_image", &inventory::bar_image)
        .Field("upgrade_btn", &inventory::upgrade_btn)
        .Field("upgrade_price_text", &inventory::upgrade_price_text)
        .Field("not_enough_coinobj", &inventory::not_enough_coinobj)
        .Op("upgrade_pressed", &inventory::upgrade_pressed)
        .Op("redraw", &inventory::redraw);
}

void inventory::Awake() {
    // The key comes from scene data (the attribute's name), so it has no kind to check at compile time.
    weapon_name = "weapon_" + std::to_string(weapon_number) + "_" + inventory_name;
    // Seeding just a missing key keeps levels already bought. It has to happen before the first
    // redraw, which reads the key.
    if (!PlayerPrefs::HasKey(weapon_name)) PlayerPrefs::SetInt(weapon_name, initial_value);
}

int inventory::Level() const { return PlayerPrefs::GetInt(weapon_name); }

void inventory::redraw() {
    const int level = Level();
    if (Image *bar = bar_image.Get()) bar->SetFillAmount(float(level) * 0.2f);
    SetPriceButton(upgrade_btn, upgrade_price_text, upgrade_prices, level, final_value);
    next_invent_no = level < final_value ? level + 1 : level;
}

void inventory::upgrade_pressed() {
    const int level = Level();
    // The same bounds as the price button's, checked again because this operation can be called
    // while the button is hidden.
    if (level >= final_value || level + 1 < 0 || level + 1 >= (int)upgrade_prices.size()) return;
    const int32_t price = upgrade_prices[level + 1];
    // The level rises only after a successful debit; otherwise the stored level is untouched and
    // the notice gets the price and the balance.
    if (shop::Spend(price)) {
        // The new level and the debit land in this frame's store commit together.
        PlayerPrefs::SetInt(weapon_name, level + 1);
        redraw();
        Log::Info("shop: {} upgraded to {} for {} coins, {} left", weapon_name, level + 1, price, shop::Balance());
        if (auto *panel = gameObject()->GetComponentInParent<Weapon_selection>())
            shop::AnnouncePurchase(panel->bought_notice, fmt::format("{} up to level {}, for {} coins.", shop::NameOn(gameObject(), "Caption"), level + 1, shop::FormatCoins(price)));
        // The coin labels sit elsewhere in the hierarchy, so this climbs to the root and looks
        // through its direct children; the first one with the name gets the message and ends the
        // search.
        Transform *top = transform();
        while (top->parent()) top = top->parent();
        for (Transform *c : top->children())
            if (c->gameObject()->name() == "Weapon_Selection") {
                c->gameObject()->SendMessage("show_total_coins");
                break;
            }
        // The direct call above updates this bar; the message is for the pips on the same object,
        // which read the level just stored.
        gameObject()->SendMessage("redraw");
    } else {
        shop::ShowNotEnoughCoins(not_enough_coinobj, price, shop::Balance());
    }
    shop::Click();
}

ENG_DEFINE_COMPONENT(clip_size_controller)
void clip_size_controller::Reflect(TypeBuilder<clip_size_controller> &t) {
    t.Field("weapon_number", &clip_size_controller::weapon_number)
        .Field("initial_value", &clip_size_controller::initial_value)
        .Field("final_value", &clip_size_controller::final_value)
        .Field("upgrade_price_text", &clip_size_controller::upgrade_price_text)
        .Field("upgrade_btn", &clip_size_controller::upgrade_btn)
        .Field("blips", &clip_size_controller::blips)
        .Field("upgrade_prices", &clip_size_controller::upgrade_prices)
        .Op("redraw", &clip_size_controller::redraw);
}

void clip_size_controller::Awake() {
    weapon_name = std::to_string(weapon_number);
    const auto key = Keys::weapon_(weapon_number, Keys::WeaponAttribute::clipsize);
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, initial_value);
}

void clip_size_controller::redraw() {
    const int level = Prefs::GetInt(Keys::weapon_(weapon_number, Keys::WeaponAttribute::clipsize));
    // Pips count from 1, so entry 0 is left alone. With four entries and level 2, pips 1 and 2
    // show and pip 3 hides.
    for (int j = 1; j < (int)blips.size(); ++j) shop::Show(blips[j], j <= level);
    SetPriceButton(upgrade_btn, upgrade_price_text, upgrade_prices, level, final_value);
}
