/*
 * Turns the saved number of unlocked levels into open and locked pictures. The work is done on
 * enable alone, so a change in the count shows the next time the row is enabled.
 */
#include "game/front_end/mission_sel_locking.h"

#include "game/framework/GameStatics.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

using namespace eng;

int mission_sel_locking::levels_in_mission = 24;

ENG_DEFINE_COMPONENT(mission_sel_locking)
void mission_sel_locking::Reflect(TypeBuilder<mission_sel_locking> &t) {
    t.Field("mission_unlocked", &mission_sel_locking::mission_unlocked).Field("mission_locked", &mission_sel_locking::mission_locked);
}

void mission_sel_locking::RegisterStatics() { GameStatics::Add("mission_sel_locking::levels_in_mission", &levels_in_mission); }

void mission_sel_locking::OnEnable() {
    levels_unlocked = Prefs::GetInt(Keys::levels_unlocked, 0);
    // Integer division: 23 unlocked levels give 0, 24 give 1 and 47 still 1. A mission size of 0
    // gives 0, leaving just mission 0 open.
    const int open = levels_in_mission != 0 ? levels_unlocked / levels_in_mission : 0;
    for (int i = 0; i < 3; ++i) {
        const bool unlocked = i <= open;
        // The two lists are checked separately, so either may be shorter than three or hold unset
        // entries.
        if (i < (int)mission_unlocked.size())
            if (GameObject *g = mission_unlocked[i].Get()) g->SetActive(unlocked);
        if (i < (int)mission_locked.size())
            if (GameObject *g = mission_locked[i].Get()) g->SetActive(!unlocked);
    }
}
