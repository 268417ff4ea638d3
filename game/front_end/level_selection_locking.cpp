/*
 * Opens or locks the level buttons each time the panel is enabled. OnEnable reads the chosen
 * mode's unlocked count, has OpenInMission turn it into a count for the mission on show, then
 * walks the two button lists with it. The mode and the mission come from shared state, so both
 * must be set before the panel is shown.
 */
#include "game/front_end/level_selection_locking.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/main_menu_1.h"
#include "game/front_end/mission_sel_locking.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using namespace eng;

ENG_DEFINE_COMPONENT(level_selection_locking)
void level_selection_locking::Reflect(TypeBuilder<level_selection_locking> &t) {
    t.Field("unlocked_levels", &level_selection_locking::unlocked_levels).Field("locked_levels", &level_selection_locking::locked_levels);
}

int level_selection_locking::OpenInMission(int inUnlocked, int inMission, int inLevelsInMission) {
    if (inLevelsInMission <= 0) return 0;
    // Missions count from 0. With 24 levels each and 30 unlocked, a is 1: mission 1 opens 30 % 24
    // = 6 levels, mission 0 returns 30, which covers all of its 24, and mission 2 returns 0.
    const int a = inUnlocked / inLevelsInMission;
    if (a == inMission) return inUnlocked % inLevelsInMission;
    return a > inMission ? inUnlocked : 0;
}

void level_selection_locking::OnEnable() {
    const auto key = Keys::ModeLevelsUnlocked(game_data::Instance()->ModeNo);
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, 1);
    levels_unlocked = std::max(1, Prefs::GetInt(key));
    mission_selected = main_menu_1::mission_no;
    const int m = mission_sel_locking::levels_in_mission;
    const int count = OpenInMission(levels_unlocked, mission_selected, m);
    // A list shorter than the mission yields null, and that button is skipped.
    auto at = [](const std::vector<Ref<GameObject>> &inList, int i) { return i < (int)inList.size() ? inList[i].Get() : nullptr; };
    for (int i = 1; i <= m; ++i) {
        if (GameObject *open = at(unlocked_levels, i)) {
            open->SetActive(i <= count);
            if (i <= count)
                if (Animator *anim = open->GetComponent<Animator>()) {
                    if (i == levels_unlocked) {
                        anim->SetFloat("unlocked", 1.0f);
                        anim->SetEnabled(true);
                    } else if (i < levels_unlocked) {
                        anim->SetEnabled(false);
                    }
                }
        }
        if (GameObject *locked = at(locked_levels, i)) locked->SetActive(i > count);
    }
    if (GameObject *cam = FindWithTag("MainCamera")) cam->SendMessage("Click");
}
