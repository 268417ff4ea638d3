/*
 * Writes the offer's price through the shop's coin formatting once, at start; a price changed
 * later is not redrawn, and an unset label is skipped.
 */
#include "game/front_end/purchase_meta.h"

#include "game/front_end/Shop.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

ENG_DEFINE_COMPONENT(purchase_meta)
void purchase_meta::Reflect(eng::TypeBuilder<purchase_meta> &t) {
    t.Field("price", &purchase_meta::price).Field("number_of_items", &purchase_meta::number_of_items).Field("text_label", &purchase_meta::text_label);
}

void purchase_meta::Start() {
    if (eng::Text *label = text_label.Get()) label->SetText(shop::FormatCoins(price));
}
