// store_selection: the item store panel (medic packs, power packs, kick items), in the main menu and in
// a level, where it stops the game clock while it is open. Three category tabs (the selected one in
// `Selected_Sprite` / `selectedColor`), the offers of the selected category, and buy buttons whose
// purchase_meta gives price and quantity.
//
// Purchase: the balance is read from the store at the moment of the purchase (not an older copy, which
// a coin pack bought meanwhile would have made wrong); when it covers the price, the debit and the
// items are written in the same frame; otherwise nothing changes and the coin-pack panel opens, its
// "Reason" label saying what was missing. A price or a quantity below zero buys nothing.
//
// Closing the store gives the game clock back the time scale it had when the store opened: opened
// from the pause card, the level stays paused under the card; opened during a ride, the ride goes on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

#include <vector>

class store_selection : public eng::Behaviour {
    ENG_COMPONENT(store_selection, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<store_selection> &t);

    std::vector<eng::Ref<eng::Image>> Panels;
    eng::SpriteRef Selected_Sprite;
    eng::SpriteRef Normal_Sprite;
    eng::Color selectedColor = eng::Color::Hex(0xffa62b);
    eng::Color normalColor = eng::Color::Hex(0x2b3650);
    std::vector<eng::Ref<eng::GameObject>> medic_panels;
    std::vector<eng::Ref<eng::GameObject>> power_panels;
    std::vector<eng::Ref<eng::GameObject>> Butt_Kick_Panels;
    eng::Ref<eng::GameObject> nec_panel;
    bool is_game_play = false;
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_power_pack = 0;
    int total_Butt_Kicks = 0;
    int previous_num = -1;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void button_item_clicked(int no);
    void open_medic(int no);
    void open_power(int no);
    void buy_medic_pack(eng::GameObject *obj_clicked);
    void buy_power_pack(eng::GameObject *obj_clicked);
    void buy_Butt_Kick(eng::GameObject *obj_clicked);
    void back_pressed();
    /// The coin-pack panel (`nec_panel`) over the store.
    void open_coin_packs();

    void LoadCounts();

private:
    enum class Item { Medic, Power, Kick };
    void Buy(eng::GameObject *inButton, Item inItem);
    void PaintTab(int inTab, bool inSelected);
    void ShowCategory(int inCategory);
    float mScaleBefore = 1.0f;
    bool mPausedHere = false;
};
