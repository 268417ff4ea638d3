/*
 * Runs the store panel: it shows the offers of the chosen category, turns a buy click into a debit
 * and a new item count, and stops the game clock while open in a level. On the first showing
 * OnEnable runs before Start, so Start completes the pausing once it knows whether this is a
 * level. The counts are kept in Prefs, and the total_ members are copies that LoadCounts refreshes
 * before and after a purchase. The three buy methods share Buy, and OnDisable undoes the clock
 * change.
 */
#include "game/front_end/store_selection.h"

#include "game/framework/Extensions.h"
#include "game/framework/SaveKeys.h"
#include "game/front_end/Shop.h"
#include "game/front_end/purchase_meta.h"
#include "game/front_end/store_item_controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(store_selection)
void store_selection::Reflect(TypeBuilder<store_selection> &t) {
    t.Field("Panels", &store_selection::Panels)
        .Field("Selected_Sprite", &store_selection::Selected_Sprite)
        .Field("Normal_Sprite", &store_selection::Normal_Sprite)
        .Field("selectedColor", &store_selection::selectedColor)
        .Field("normalColor", &store_selection::normalColor)
        .Field("medic_panels", &store_selection::medic_panels)
        .Field("power_panels", &store_selection::power_panels)
        .Field("Butt_Kick_Panels", &store_selection::Butt_Kick_Panels)
        .Field("nec_panel", &store_selection::nec_panel)
        .Op("button_item_clicked", &store_selection::button_item_clicked)
        .Op("open_medic", &store_selection::open_medic)
        .Op("open_power", &store_selection::open_power)
        .Op("buy_medic_pack", &store_selection::buy_medic_pack)
        .Op("buy_power_pack", &store_selection::buy_power_pack)
        .Op("buy_Butt_Kick", &store_selection::buy_Butt_Kick)
        .Op("back_pressed", &store_selection::back_pressed)
        .Op("open_coin_packs", &store_selection::open_coin_packs)
        .Op("LoadCounts", &store_selection::LoadCounts);
}

namespace {
void ShowAll(const std::vector<Ref<GameObject>> &inList, bool inShown) {
    for (const Ref<GameObject> &g : inList) shop::Show(g, inShown);
}
} // namespace

// Copies the saved balance and item counts into the members, then refreshes the shop counters. In
// a level it also has the item controller recalculate, so that a purchase reaches the ride's own
// counts; in the menu that search is skipped.
void store_selection::LoadCounts() {
    total_coins = Prefs::GetInt(Keys::total_coins);
    total_medi_pack = Prefs::GetInt(Keys::Player_Medic);
    total_power_pack = Prefs::GetInt(Keys::Intant_Power_Kill);
    total_Butt_Kicks = Prefs::GetInt(Keys::Butt_Kicks);
    shop::RefreshCounters();
    if (is_game_play)
        if (auto *items = FindObjectOfType<store_item_controller>(true)) items->calculate_variable_values();
}

void store_selection::Start() {
    is_game_play = FindWithTag("Player") != nullptr;
    LoadCounts();
    // mPausedHere keeps the scale from being saved twice: a second save would record the 0 set by
    // the first, and closing the store would leave the ride frozen.
    if (is_game_play && !mPausedHere) {
        // The first showing ran before the level was known: stop the clock now.
        mScaleBefore = Time::timeScale();
        mPausedHere = true;
        Time::SetTimeScale(0.0f);
    }
}

void store_selection::OnEnable() {
    if (is_game_play) {
        // Saved before it is zeroed. A ride running at 1 gets 1 back on closing, and a level
        // already held at 0 gets 0 back.
        mScaleBefore = Time::timeScale();
        mPausedHere = true;
        Time::SetTimeScale(0.0f);
    }
    LoadCounts();
    // Must agree with the tab painted by the loop below, because button_item_clicked unpaints
    // previous_num. A negative value would switch the tab painting off there.
    previous_num = 1;
    // Tabs count from 1 and Panels[0] is passed over: with four entries, tabs 1 to 3 are painted
    // and tab 1 comes out selected.
    for (int i = 1; i < (int)Panels.size(); ++i) PaintTab(i, i == 1);
    ShowCategory(1);
    if (Transform *result = Extensions::Search(transform(), "Result"))
        if (auto *text = result->gameObject()->GetComponent<Text>()) text->SetText("");
}

void store_selection::OnDisable() {
    // Back to what the clock did before the store opened (the pause card keeps the level paused).
    if (mPausedHere) Time::SetTimeScale(mScaleBefore);
    else if (!is_game_play) Time::SetTimeScale(1.0f);
    mPausedHere = false;
}

// Ignores tab numbers outside the list and empty references. With no sprite set the tab keeps its
// present picture, and the colour alone marks the selection.
void store_selection::PaintTab(int inTab, bool inSelected) {
    if (inTab < 1 || inTab >= (int)Panels.size()) return;
    if (Image *tab = Panels[inTab].Get()) {
        const SpriteRef &sprite = inSelected ? Selected_Sprite : Normal_Sprite;
        if (sprite.IsSet()) tab->sprite = sprite;
        tab->color = inSelected ? selectedColor : normalColor;
    }
}

// Hides the three lists before showing one, so an object that sits in two lists still ends up
// shown when its category is chosen. A number other than 1, 2 or 3 leaves the offers hidden.
void store_selection::ShowCategory(int inCategory) {
    ShowAll(medic_panels, false);
    ShowAll(power_panels, false);
    ShowAll(Butt_Kick_Panels, false);
    if (inCategory == 1) ShowAll(medic_panels, true);
    if (inCategory == 2) ShowAll(power_panels, true);
    if (inCategory == 3) ShowAll(Butt_Kick_Panels, true);
}

void store_selection::button_item_clicked(int no) {
    if (previous_num >= 0) {
        // Unpainting comes first, so a click on the tab already selected leaves it selected.
        PaintTab(previous_num, false);
        PaintTab(no, true);
        previous_num = no;
    }
    ShowCategory(no);
    shop::Click();
}

void store_selection::open_medic(int no) {
    shop::Click();
    ShowAll(medic_panels, false);
    ShowAll(power_panels, false);
    // Offers count from 0, unlike the tabs: open_medic(0) shows the first medic offer. A number
    // out of range leaves the medic list hidden.
    if (no >= 0 && no < (int)medic_panels.size()) shop::Show(medic_panels[no], true);
}

void store_selection::open_power(int no) {
    shop::Click();
    ShowAll(medic_panels, false);
    ShowAll(power_panels, false);
    if (no >= 0 && no < (int)power_panels.size()) shop::Show(power_panels[no], true);
}

// Takes the offer from the clicked button's purchase_meta. A missing button, a missing
// purchase_meta or a negative value is logged and ends the purchase; a price or quantity of 0
// passes this test.
void store_selection::Buy(GameObject *inButton, Item inItem) {
    auto *meta = inButton ? inButton->GetComponent<purchase_meta>() : nullptr;
    if (!meta || meta->price < 0 || meta->number_of_items < 0) {
        Log::Error("store_selection: the buy button '{}' has no valid price and quantity; nothing bought",
                   inButton ? inButton->name() : std::string("?"));
        return;
    }
    // The new item count is built on these members, so they must hold what is saved now and not
    // what was saved when the panel opened. total_coins is also the balance quoted in the refusal.
    LoadCounts();
    if (!shop::Spend(meta->price)) {
        if (GameObject *nec = nec_panel.Get()) {
            if (Transform *reason = Extensions::Search(nec->transform(), "Reason"))
                if (auto *text = reason->gameObject()->GetComponent<Text>())
                    text->SetText(fmt::format("Not enough coins: that costs {}, you have {}.", shop::FormatCoins(meta->price),
                                              shop::FormatCoins(total_coins < 0 ? 0 : total_coins)));
            nec->SetActive(true);
        }
        return;
    }
    // The items and the debit land in this frame's store commit together.
    switch (inItem) {
    case Item::Medic: Prefs::SetInt(Keys::Player_Medic, shop::AddCount(total_medi_pack, meta->number_of_items)); break;
    case Item::Power: Prefs::SetInt(Keys::Intant_Power_Kill, shop::AddCount(total_power_pack, meta->number_of_items)); break;
    case Item::Kick: Prefs::SetInt(Keys::Butt_Kicks, shop::AddCount(total_Butt_Kicks, meta->number_of_items)); break;
    }
    // Indexed by the value of Item, so the names must keep the enum's order: Medic 0, Power 1,
    // Kick 2.
    static const char *kWhat[] = {"medic pack", "power pack", "kick"};
    Log::Info("shop: {} x{} bought for {} coins, {} left", kWhat[int(inItem)], meta->number_of_items, meta->price, shop::Balance());
    LoadCounts();
    if (Transform *result = Extensions::Search(transform(), "Result"))
        if (auto *text = result->gameObject()->GetComponent<Text>())
            text->SetText(fmt::format("Bought {} {}{} for {} coins.", meta->number_of_items, kWhat[int(inItem)],
                                      meta->number_of_items == 1 ? "" : "s", shop::FormatCoins(meta->price)));
}

void store_selection::buy_medic_pack(GameObject *obj_clicked) {
    Buy(obj_clicked, Item::Medic);
    shop::Click();
}
void store_selection::buy_power_pack(GameObject *obj_clicked) {
    Buy(obj_clicked, Item::Power);
    shop::Click();
}
void store_selection::buy_Butt_Kick(GameObject *obj_clicked) {
    Buy(obj_clicked, Item::Kick);
    shop::Click();
}

void store_selection::back_pressed() {
    gameObject()->SetActive(false);
    shop::Click();
}

void store_selection::open_coin_packs() {
    shop::Show(nec_panel, true);
    shop::Click();
}
