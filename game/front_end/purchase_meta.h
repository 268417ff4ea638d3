// purchase_meta: price and quantity of one item offer, on its buy button; writes the price into its
// label when it starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class purchase_meta : public eng::Behaviour {
    ENG_COMPONENT(purchase_meta, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<purchase_meta> &t);

    int price = 0;
    int number_of_items = 1;
    eng::Ref<eng::Text> text_label;

    void Start() override;
};
