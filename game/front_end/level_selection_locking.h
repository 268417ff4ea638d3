// level_selection_locking: the level panel of the main menu. Each time the panel is shown it opens the
// level buttons of the mission shown (`main_menu_1::mission_no`) by the unlocked-level count of the
// chosen mode ("<mode>levels_unlocked", created with 1): with M = 24 levels a mission, a count of c
// opens levels 1..c mod M of mission c / M, every level of an earlier mission and none of a later
// one. For each level i (1..24) the unlocked object is shown and the locked one hidden when i is open,
// the reverse otherwise; the newest open level's animator gets the flag "unlocked" and runs, older
// levels' animators stop. Then the main camera's object plays the click.
//
// `unlocked_levels` and `locked_levels` are indexed by level number; entry 0 stays empty. A count
// below 1 in the store (another build's) is read as 1, so level 1 is always open.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
}

class level_selection_locking : public eng::Behaviour {
    ENG_COMPONENT(level_selection_locking, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<level_selection_locking> &t);

    int levels_unlocked = 1;
    int mission_selected = 0;
    std::vector<eng::Ref<eng::GameObject>> unlocked_levels;
    std::vector<eng::Ref<eng::GameObject>> locked_levels;

    void OnEnable() override;
    /// How many levels of mission `inMission` a count of `inUnlocked` opens (M levels a mission).
    static int OpenInMission(int inUnlocked, int inMission, int inLevelsInMission);
};
