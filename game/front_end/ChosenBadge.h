// ChosenBadge: on an owned rider's or weapon's page, shows `chosen` (YOUR RIDER, EQUIPPED) when that
// number is the stored choice ("character_sel_1" or "weapon_sel_1") and `notChosen` (OWNED, the
// EQUIP button) otherwise, each time the page is shown. The panels show a page again after a choice.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

class ChosenBadge : public eng::Behaviour {
    ENG_COMPONENT(ChosenBadge, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<ChosenBadge> &t);

    /// "rider" or "weapon".
    std::string kind = "rider";
    int number = 1;
    eng::Ref<eng::GameObject> chosen;
    eng::Ref<eng::GameObject> notChosen;

    void OnEnable() override { refresh(); }
    void refresh();
};
