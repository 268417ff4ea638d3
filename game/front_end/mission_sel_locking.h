// mission_sel_locking: the level selection's mission row. When the row is shown it opens mission i
// (0, 1, 2) when "levels_unlocked" / `levels_in_mission` (24) is at least i, showing its unlocked
// picture and hiding its lock, and the reverse for the others: the first mission is always open, the
// second from 24 unlocked levels, the third from 48.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
}

class mission_sel_locking : public eng::Behaviour {
    ENG_COMPONENT(mission_sel_locking, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<mission_sel_locking> &t);

    /// Levels per mission (the level selection reads it too).
    static int levels_in_mission;
    int levels_unlocked = 0;
    std::vector<eng::Ref<eng::GameObject>> mission_unlocked;
    std::vector<eng::Ref<eng::GameObject>> mission_locked;

    void OnEnable() override;
    static void RegisterStatics();
};
