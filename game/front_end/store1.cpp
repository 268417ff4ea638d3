/*
 * Draws a store and handles its clicks in the same pass: OnGUI lays out the deals, and a pressed
 * deal goes straight to BuyDeal, which spends coins and stores the new count. The member totals
 * are copies of the saved keys, taken by LoadCache at Start and around each purchase. A failed
 * payment raises the prompt flag, which swaps the deals for a message until OK is pressed.
 */
#include "game/front_end/store1.h"

#include "game/framework/SaveKeys.h"
#include "game/front_end/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/ImmediateGui.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(store1)
void store1::Reflect(TypeBuilder<store1> &t) {
    t.Field("native_width", &store1::native_width)
        .Field("native_height", &store1::native_height)
        .Field("is_store_selected", &store1::is_store_selected)
        .Field("is_game_play", &store1::is_game_play)
        .Field("medi_prices", &store1::medi_prices)
        .Field("medi_pack_deal", &store1::medi_pack_deal)
        .Field("air_strike_prices", &store1::air_strike_prices)
        .Field("air_strike_pack_deal", &store1::air_strike_pack_deal);
}

// Each default is written only where its key is missing, so counts already owned survive a new
// start.
void store1::Awake() {
    if (!Prefs::HasKey(Keys::medic_pack_count)) Prefs::SetInt(Keys::medic_pack_count, 1);
    if (!Prefs::HasKey(Keys::air_strike_count)) Prefs::SetInt(Keys::air_strike_count, 1);
    if (!Prefs::HasKey(Keys::armour_selected)) Prefs::SetInt(Keys::armour_selected, -1);
    if (!Prefs::HasKey(Keys::armour_equipped)) Prefs::SetInt(Keys::armour_equipped, 0);
    if (!Prefs::HasKey(Keys::total_coins)) Prefs::SetInt(Keys::total_coins, 0);
}

void store1::LoadCache() {
    total_coins = Prefs::GetInt(Keys::total_coins);
    total_medi_pack = Prefs::GetInt(Keys::medic_pack_count);
    total_air_strike_pack = Prefs::GetInt(Keys::air_strike_count);
}

void store1::Start() { LoadCache(); }

void store1::BuyDeal(bool inAirStrike, int inDeal) {
    const std::vector<int> &prices = inAirStrike ? air_strike_prices : medi_prices;
    const std::vector<int> &deals = inAirStrike ? air_strike_pack_deal : medi_pack_deal;
    // Both lists must hold the deal, and a negative amount is refused, before coins are touched.
    if (inDeal < 0 || inDeal >= (int)prices.size() || inDeal >= (int)deals.size() || deals[inDeal] < 0) return;
    // The counts may have changed elsewhere since the last read, and the new total is built on
    // these copies; a stale one would overwrite the change.
    LoadCache();
    // Payment comes first, so a refusal leaves the item count as it was. Deal 1 of the default
    // medic packs asks 800 coins for 3 packs.
    if (!shop::Spend(prices[inDeal])) {
        show_not_enough_propmt = true;
        return;
    }
    if (inAirStrike)
        Prefs::SetInt(Keys::air_strike_count, shop::AddCount(total_air_strike_pack, deals[inDeal]));
    else
        Prefs::SetInt(Keys::medic_pack_count, shop::AddCount(total_medi_pack, deals[inDeal]));
    LoadCache();
}

void store1::OnGUI() {
    if (!is_store_selected) return;
    GUI::Matrix &m = GUI::matrix();
    // On a 1920 x 1200 screen both factors are 1.5, so x 1040 lands at 1560. Another aspect ratio
    // stretches the two axes differently.
    m.scale = {float(Screen::width()) / native_width, float(Screen::height()) / native_height};
    m.offset = {};
    if (!called) {
        Time::SetTimeScale(0.0f);
        called = true;
    }
    if (!show_not_enough_propmt) {
        GUI::color() = Color::Hex(0x121826);
        GUI::Box({0, 0, native_width, native_height});
        GUI::color() = Color::Hex(0xffd27a);
        GUI::fontSize() = 36;
        GUI::Label({40, 30, 600, 60}, fmt::format("COINS {}", shop::FormatCoins(total_coins)));
        GUI::color() = Color::Hex(0xffa62b);
        GUI::fontSize() = 28;
        // Lowering is_store_selected does not leave the method: the rest of this pass is still
        // drawn, and the next one stops at the top.
        if (!is_game_play && GUI::Button({1040, 700, 200, 70}, "PLAY")) {
            Time::SetTimeScale(1.0f);
            is_store_selected = false;
            gameObject()->SendMessage("start_play");
        }
        if (GUI::Button({40, 700, 200, 70}, "BACK")) {
            Time::SetTimeScale(1.0f);
            is_store_selected = false;
        }
        for (int air = 0; air < 2; ++air) {
            const std::vector<int> &prices = air ? air_strike_prices : medi_prices;
            const std::vector<int> &deals = air ? air_strike_pack_deal : medi_pack_deal;
            for (int i = 0; i < (int)prices.size() && i < (int)deals.size(); ++i) {
                // Columns are 340 apart and rows 260: the third air-strike deal sits at x 820, y
                // 430 and ends at x 1120, inside the 1280 layout. A fourth would start at 1160 and
                // run past the edge.
                const GuiRect r{140.0f + 340.0f * float(i), 170.0f + 260.0f * float(air), 300, 200};
                GUI::color() = Color::Hex(0x2b3650);
                // The purchase happens in the middle of drawing, so the coin label above shows the
                // new balance from the next pass on.
                if (GUI::Button(r, fmt::format("{} x{}", air ? "AIR STRIKE" : "MEDIC PACK", deals[i]))) BuyDeal(air != 0, i);
                GUI::color() = Color::Hex(0xffd27a);
                GUI::Label({r.x, r.y + r.height - 60, r.width, 50}, shop::FormatCoins(prices[i]));
            }
        }
    } else {
        // The deals are not drawn while the prompt is up, so none can be pressed behind it.
        GUI::color() = Color(0, 0, 0, 0.75f);
        GUI::Box({0, 0, 1280, 800});
        GUI::color() = Color::Hex(0x121826);
        GUI::Box({390, 250, 500, 300}, "NOT ENOUGH COINS");
        GUI::color() = Color::Hex(0xffa62b);
        if (GUI::Button({540, 440, 200, 70}, "OK")) show_not_enough_propmt = false;
    }
}
