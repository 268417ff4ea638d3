// UnlockLevel: a button gated on a saved key. When created the dark cover `BlackImage` shows and the
// framework button on the same object is disabled; when it starts, the key `PreLevelName` holding
// exactly 1 opens it (cover hidden, button enabled). Any other value, a star count of 2 or 3
// included, leaves it closed.
//
// AllLevelsUnlock: in a build whose product name contains "allLevels", every level is given three
// stars when it is enabled ("Level_0" to "Level_79" = 3). Otherwise it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class GameObject;
}

class UnlockLevel : public eng::Behaviour {
    ENG_COMPONENT(UnlockLevel, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<UnlockLevel> &t);

    eng::Ref<eng::GameObject> BlackImage;
    std::string PreLevelName;

    void Awake() override;
    void Start() override;
};

class AllLevelsUnlock : public eng::Behaviour {
    ENG_COMPONENT(AllLevelsUnlock, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<AllLevelsUnlock> &) {}
    static constexpr int kLevelKeys = 80;
    void OnEnable() override;
};
