// characer_selection_env: a set of scenery models, one per rider (entry 0 empty); shows the one of
// the rider on show.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

class characer_selection_env : public eng::Behaviour {
    ENG_COMPONENT(characer_selection_env, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<characer_selection_env> &t);

    std::vector<eng::Ref<eng::GameObject>> characters;

    /// Hides them all and, if the list is not empty, shows `characters[id]` (when there is one).
    void make_charater_on(int id);
    void make_allcharater_off();
};
