/*
 * Shows one weapon model out of a list, picked by the number game_data holds, and can play a
 * random voice clip. Start and later OnEnable calls go through Equip, which reads the number
 * again, while Show_Weapon and Hide_Weapon work on the number last read.
 */
#include "game/front_end/weapon_equip.h"

#include "game/framework/KestHelper.h"
#include "game/framework/game_data.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(weapon_equip)
void weapon_equip::Reflect(TypeBuilder<weapon_equip> &t) {
    t.Field("weapons_obj", &weapon_equip::weapons_obj)
        .Field("PlayerVoiceNotes", &weapon_equip::PlayerVoiceNotes)
        .Op("Show_Weapon", &weapon_equip::Show_Weapon)
        .Op("Hide_Weapon", &weapon_equip::Hide_Weapon)
        .Op("Player_Voice_WaveEnd", &weapon_equip::Player_Voice_WaveEnd);
}

void weapon_equip::Equip() {
    weapon_no_to_equip = game_data::Instance()->ist_weapon_no();
    // Hides the whole list, since the choice may have moved: going from 2 to 0 must not leave
    // model 2 showing beside model 0.
    for (const Ref<GameObject> &w : weapons_obj)
        if (GameObject *g = w.Get()) g->SetActive(false);
    Show_Weapon();
}

void weapon_equip::Start() {
    mStarted = true;
    Equip();
}

void weapon_equip::OnEnable() {
    // The first OnEnable comes before Start, which equips by itself; mStarted leaves that first
    // showing to Start.
    if (mStarted) Equip();
}

void weapon_equip::Show_Weapon() {
    if (weapon_no_to_equip >= 0 && weapon_no_to_equip < (int)weapons_obj.size())
        if (GameObject *g = weapons_obj[weapon_no_to_equip].Get()) g->SetActive(true);
}

void weapon_equip::Hide_Weapon() {
    if (weapon_no_to_equip >= 0 && weapon_no_to_equip < (int)weapons_obj.size())
        if (GameObject *g = weapons_obj[weapon_no_to_equip].Get()) g->SetActive(false);
}

void weapon_equip::Player_Voice_WaveEnd() {
    if (PlayerVoiceNotes.empty()) return;
    auto *source = gameObject()->GetComponent<AudioSource>();
    if (!source) return;
    const AudioClipRef &clip = PlayerVoiceNotes[(size_t)KestHelper::RandomRange(0, (int)PlayerVoiceNotes.size())];
    if (AudioClipPtr c = clip.Get()) source->PlayOneShot(c, 1.0f);
}
