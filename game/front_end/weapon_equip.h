// weapon_equip: the chosen weapon on the rider (the ride's bikes carry it on the rider's back, the
// menus' show bikes too). When it starts, it takes the stored weapon number ("weapon_sel_1") and hides
// every model of `weapons_obj`; Show_Weapon and Hide_Weapon show or hide the chosen one, and
// Player_Voice_WaveEnd plays one of `PlayerVoiceNotes` at full volume through the object's audio
// source. The rider's animation has no events to call them, so the weapon is shown as it starts, and
// each time the rider is shown again (a menu may have changed the choice meanwhile). A number outside
// the list shows no weapon.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

class weapon_equip : public eng::Behaviour {
    ENG_COMPONENT(weapon_equip, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<weapon_equip> &t);

    std::vector<eng::Ref<eng::GameObject>> weapons_obj;
    int weapon_no_to_equip = 0;
    std::vector<eng::AudioClipRef> PlayerVoiceNotes;

    void Start() override;
    void OnEnable() override;
    void Show_Weapon();
    void Hide_Weapon();
    void Player_Voice_WaveEnd();

private:
    void Equip();
    bool mStarted = false;
};
