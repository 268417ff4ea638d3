/*
 * Switches a list of objects so that the one at a given index shows and the others are hidden.
 */
#include "game/front_end/characer_selection_env.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(characer_selection_env)
void characer_selection_env::Reflect(TypeBuilder<characer_selection_env> &t) {
    t.Field("characters", &characer_selection_env::characters)
        .Op("make_charater_on", &characer_selection_env::make_charater_on)
        .Op("make_allcharater_off", &characer_selection_env::make_allcharater_off);
}

// Everything is hidden before the index is checked, so 0 with an empty entry, -1 or an index past
// the end leaves nothing on show.
void characer_selection_env::make_charater_on(int id) {
    make_allcharater_off();
    if (characters.empty() || id < 0 || id >= (int)characters.size()) return;
    if (GameObject *g = characters[id].Get()) g->SetActive(true);
}

void characer_selection_env::make_allcharater_off() {
    for (const Ref<GameObject> &c : characters)
        if (GameObject *g = c.Get()) g->SetActive(false);
}
