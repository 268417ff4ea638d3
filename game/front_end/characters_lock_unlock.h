// characters_lock_unlock and guns: the lock state of one rider or one weapon, on its page of the
// character or weapon panel. When created each builds its key ("characters_unlocked_<n>",
// "weapons_unlocked_<n>") and writes the first value where the key is missing (1 for number 1, else
// 0); each time its page is shown it shows `unlocked_obj` and hides `locked_obj` if the key holds a
// non-zero value, and the reverse otherwise. The buy button sits on the locked side, the rider's
// "ride" or the weapon's "equip" button on the unlocked side.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

class characters_lock_unlock : public eng::Behaviour {
    ENG_COMPONENT(characters_lock_unlock, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<characters_lock_unlock> &t);

    int this_character_no = 1;
    eng::Ref<eng::GameObject> locked_obj;
    eng::Ref<eng::GameObject> unlocked_obj;
    /// The key suffix: the number as decimal text.
    std::string character_string;
    int max_upgrade_limit = 5;

    void Awake() override;
    void OnEnable() override;
    bool Unlocked() const;
};

class guns : public eng::Behaviour {
    ENG_COMPONENT(guns, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<guns> &t);

    int this_weapon_no = 1;
    eng::Ref<eng::GameObject> locked_obj;
    eng::Ref<eng::GameObject> unlocked_obj;
    std::string weapon_string;
    int max_upgrade_limit = 5;

    void Awake() override;
    void OnEnable() override;
    bool Unlocked() const;
};
