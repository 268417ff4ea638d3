// show_values: a label that shows one stored counter as a whole number: the coin balance, medic packs,
// instant-power items or kicks (absent keys read 0). It reads all four when it wakes and shows its own
// one then, at start and whenever it is enabled, so a label on a panel shows the value of the moment
// the panel opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

enum class show_values_type : int { coins = 0, medic = 1, power = 2, buttkick = 3 };

class show_values : public eng::Behaviour {
    ENG_COMPONENT(show_values, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<show_values> &t);

    show_values_type type = show_values_type::coins;
    int coins_count = 0;
    int medic = 0;
    int power = 0;
    int buttkick = 0;
    eng::Ref<eng::Text> text;

    void Awake() override;
    void Start() override { show(); }
    void OnEnable() override { show(); }
    void show();
};
