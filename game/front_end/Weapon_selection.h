// Weapon_selection: the weapon panel of the main menu, over the rider panel. One page per weapon
// (`guns[i]`: its name, its lock side with price and buy button, its equip button and upgrade bars)
// and a row of name buttons, the one on show painted red (picture `name_red_image`, tint
// `name_red_color`) and the others black. "Equip" stores the weapon as the one the rider carries.
//
// Purchase (buy_weapon) as the rider panel's: unlock, choice, "current_weapon" and the debit in one
// frame, or, when the balance falls short, nothing but the not-enough-coins notice. The chosen
// weapon's upgrade levels are copied into game_data whenever a weapon is stored as chosen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

#include <vector>

class Weapon_selection : public eng::Behaviour {
    ENG_COMPONENT(Weapon_selection, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<Weapon_selection> &t);

    std::vector<eng::Ref<eng::GameObject>> guns;
    std::vector<eng::Ref<eng::Image>> name_btns;
    eng::SpriteRef name_red_image;
    eng::SpriteRef name_black_image;
    eng::Color name_red_color = eng::Color::Hex(0xe5484d);
    eng::Color name_black_color = eng::Color::Hex(0x1c2233);
    int total_weapons = 6;
    int current_weapon = 0;
    eng::Ref<eng::GameObject> not_enough_coinobj;
    eng::Ref<eng::GameObject> bought_notice;  ///< a PurchaseBanner: what a purchase or upgrade did (optional)
    eng::Ref<eng::GameObject> character_selection_panel;

    void OnEnable() override;

    void weapon_btn_click(int i);
    void next_weapon_btn_click();
    void prev_weapon_btn_click();
    void buy_weapon(eng::Object *coins_req);
    void next_pressed(eng::GameObject *obj);
    void back_pressed();
    void show_total_coins();

    /// Stores a weapon as the rider's, with its upgrade levels into game_data.
    static void StoreChosen(int inWeapon);

private:
    void PaintNames();
    void Reshow(int inWeapon);
};
