// inventory: one upgrade bar of one weapon attribute ("weapon_<n>_<inventory_name>"), created with
// `initial_value`. The bar fills a fifth per level; below `final_value` the upgrade button shows the
// price of the next level (`upgrade_prices[level + 1]`), at the last level it hides and the price
// label empties. An upgrade debits the price and raises the level in the same frame, or, when the
// balance falls short, changes nothing and shows the not-enough-coins notice. At the last level (or
// with no price for the next one) the button buys nothing.
//
// After an upgrade the coin labels refresh through the object named "Weapon_Selection" among the
// children of the top object of this bar's hierarchy ("show_total_coins"), and the bar's own object
// hears "redraw" (the clip-size pips next to a clip-size bar draw themselves again).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
} // namespace eng

class inventory : public eng::Behaviour {
    ENG_COMPONENT(inventory, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<inventory> &t);

    int weapon_number = 1;
    std::string inventory_name;
    int initial_value = 1;
    int final_value = 3;
    std::vector<int> upgrade_prices;
    eng::Ref<eng::Image> bar_image;
    eng::Ref<eng::GameObject> upgrade_btn;
    eng::Ref<eng::Text> upgrade_price_text;
    eng::Ref<eng::GameObject> not_enough_coinobj;
    std::string weapon_name;
    int next_invent_no = 0;

    void Awake() override;
    void OnEnable() override { redraw(); }
    void redraw();
    void upgrade_pressed();
    int Level() const;
};

/// The clip-size upgrade shown as pips: pip j (1..) shows while j <= the level
/// ("weapon_<n>_clipsize", created with `initial_value`); the button and price as an upgrade bar's.
/// It buys nothing itself: an inventory bar of the same attribute on its object does.
class clip_size_controller : public eng::Behaviour {
    ENG_COMPONENT(clip_size_controller, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<clip_size_controller> &t);

    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    eng::Ref<eng::Text> upgrade_price_text;
    eng::Ref<eng::GameObject> upgrade_btn;
    std::vector<eng::Ref<eng::GameObject>> blips;
    std::vector<int> upgrade_prices;
    std::string weapon_name;

    void Awake() override;
    void OnEnable() override { redraw(); }
    void redraw();
};
