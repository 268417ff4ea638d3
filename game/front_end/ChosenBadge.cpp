/*
 * Compares its number with the stored choice and shows one of two objects accordingly.
 */
#include "game/front_end/ChosenBadge.h"

#include "game/framework/game_data.h"
#include "game/front_end/Shop.h"

#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(ChosenBadge)
void ChosenBadge::Reflect(eng::TypeBuilder<ChosenBadge> &t) {
    t.Field("kind", &ChosenBadge::kind)
        .Field("number", &ChosenBadge::number)
        .Field("chosen", &ChosenBadge::chosen)
        .Field("notChosen", &ChosenBadge::notChosen)
        .Op("refresh", &ChosenBadge::refresh);
}

void ChosenBadge::refresh() {
    game_data *data = game_data::Instance();
    // Any kind other than "weapon" reads the character. The read creates an absent key with 1, so
    // number 1 starts out chosen.
    const int stored = kind == "weapon" ? data->ist_weapon_no() : data->ist_character_no();
    shop::Show(chosen, stored == number);
    shop::Show(notChosen, stored != number);
}
