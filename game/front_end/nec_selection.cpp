/*
 * Fills the coin-pack rows and, on close, hands control back to the screen underneath. The rows
 * are written at Awake and again at Start. Closing looks at which panels are shown at that moment
 * and wakes them by by-name messages, then hides this panel and refreshes the coin counters.
 */
#include "game/front_end/nec_selection.h"

#include "game/framework/Extensions.h"
#include "game/front_end/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

using namespace eng;

ENG_DEFINE_COMPONENT(nec_selection)
void nec_selection::Reflect(TypeBuilder<nec_selection> &t) {
    t.Field("coins_count", &nec_selection::coins_count)
        .Field("buy_prices", &nec_selection::buy_prices)
        .Field("pack_coins_text_fields", &nec_selection::pack_coins_text_fields)
        .Field("pack_price_text_fields", &nec_selection::pack_price_text_fields)
        .Field("main_menu_panel", &nec_selection::main_menu_panel)
        .Field("adv_panel", &nec_selection::adv_panel)
        .Field("weapon_selection_panel", &nec_selection::weapon_selection_panel)
        .Field("settings_panel", &nec_selection::settings_panel)
        .Field("Character_Selection_Panel", &nec_selection::Character_Selection_Panel)
        .Op("ok_pressed", &nec_selection::ok_pressed)
        .Op("show_val", &nec_selection::show_val)
        .Op("set_prev_panel", &nec_selection::set_prev_panel);
}

// Fields and values are paired by index. With four fields and three values the fourth field keeps
// the text it had in the scene.
void nec_selection::WriteTexts() {
    for (size_t i = 0; i < pack_coins_text_fields.size(); ++i)
        if (Text *t = pack_coins_text_fields[i].Get(); t && i < coins_count.size()) t->SetText(shop::FormatCoins(coins_count[i]));
    for (size_t i = 0; i < pack_price_text_fields.size(); ++i)
        if (Text *t = pack_price_text_fields[i].Get(); t && i < buy_prices.size()) t->SetText(buy_prices[i]);
}

void nec_selection::Awake() {
    WriteTexts();
    ads_obj = FindWithTag("ads_obj");
}

void nec_selection::Start() {
    WriteTexts();
    ads_obj = FindWithTag("ads_obj");
}

void nec_selection::OnDisable() {
    // The reason a purchase elsewhere opened this panel is said once.
    if (Transform *reason = Extensions::Search(transform(), "Reason"))
        if (auto *text = reason->gameObject()->GetComponent<Text>()) text->SetText("");
}

// The panels beneath must still be active when this runs, because their shown state decides what
// is restored. More than one branch can apply in the same press.
void nec_selection::ok_pressed() {
    if (shop::IsShown(main_menu_panel) && adv_panel) shop::Show(adv_panel, true);
    // With the settings panel also shown, the weapon screen is not asked to bring its character
    // back.
    if (shop::IsShown(weapon_selection_panel) && !shop::IsShown(settings_panel))
        weapon_selection_panel.Get()->SendMessage("make_character_enable");
    // The panel is used without a null check here, on the strength of IsShown having just answered
    // true for it.
    if (shop::IsShown(Character_Selection_Panel)) {
        Character_Selection_Panel.Get()->SendMessage("Enable_EveryThing");
        Character_Selection_Panel.Get()->SendMessage("activate_character");
    }
    gameObject()->SetActive(false);
    shop::RefreshCounters();
    shop::Click();
}

void nec_selection::show_val() { shop::RefreshCounters(); }

void nec_selection::set_prev_panel(GameObject *setter_obj) { mPrevious = setter_obj; }
