// nec_selection: the coin-pack panel ("not enough coins"): the packs with their coins and prices, a
// close button, and whatever panel lay under it shown again on close. The packs' rows are either
// written here from `coins_count` / `buy_prices` into their text fields, or built by an InAppDesigner
// under the panel; each row's buy button carries a CoinPackPurchase.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Text;
}

class nec_selection : public eng::Behaviour {
    ENG_COMPONENT(nec_selection, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<nec_selection> &t);

    std::vector<int> coins_count;
    std::vector<std::string> buy_prices;
    std::vector<eng::Ref<eng::Text>> pack_coins_text_fields;
    std::vector<eng::Ref<eng::Text>> pack_price_text_fields;
    eng::Ref<eng::GameObject> main_menu_panel;
    eng::Ref<eng::GameObject> adv_panel;
    eng::Ref<eng::GameObject> weapon_selection_panel;
    eng::Ref<eng::GameObject> settings_panel;
    eng::Ref<eng::GameObject> Character_Selection_Panel;
    eng::Ref<eng::GameObject> ads_obj;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void ok_pressed();
    void show_val();
    void set_prev_panel(eng::GameObject *setter_obj);

private:
    void WriteTexts();
    eng::Ref<eng::GameObject> mPrevious;
};
