// store1: a second store screen drawn directly each frame (immediate-mode GUI) while
// `is_store_selected` is raised: three medic-pack deals and three air-strike deals for coins, a back
// button (and outside a level a play button), and a not-enough-coins prompt with OK. Drawing is laid
// out for 1280 x 800 and scaled to the screen. The first time it draws it stops the game clock.
//
// It keeps its own keys: "medic_pack_count" and "air_strike_count" (created with 1), "armour_selected"
// (-1), "armour_equipped" (0) and "total_coins" (0). A deal is bought against the balance stored at
// that moment (never an older copy), so the balance cannot go below zero.
#pragma once

#include "engine/core/Component.h"

#include <vector>

class store1 : public eng::Behaviour {
    ENG_COMPONENT(store1, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<store1> &t);

    float native_width = 1280.0f;
    float native_height = 800.0f;
    bool is_store_selected = false;
    bool is_game_play = false;
    std::vector<int> medi_prices{500, 800, 1000};
    std::vector<int> medi_pack_deal{1, 3, 5};
    std::vector<int> air_strike_prices{500, 800, 1000};
    std::vector<int> air_strike_pack_deal{1, 3, 5};
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_air_strike_pack = 0;
    bool show_not_enough_propmt = false;
    bool called = false;

    void Awake() override;
    void Start() override;
    void OnGUI() override;

    /// Buys deal i of the medic packs (inAirStrike false) or the air strikes.
    void BuyDeal(bool inAirStrike, int inDeal);

private:
    void LoadCache();
};
