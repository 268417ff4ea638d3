/*
 * Maps a stored mute key to one of two pictures. The key is read afresh at each redraw, so it must
 * be stored before the redraw is asked for.
 */
#include "game/front_end/sprite_switch.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(sprite_switch)
void sprite_switch::Reflect(TypeBuilder<sprite_switch> &t) {
    t.Field("ON", &sprite_switch::ON)
        .Field("OFF", &sprite_switch::OFF)
        .Field("isMusic", &sprite_switch::isMusic)
        .Op("sprite_swap", &sprite_switch::sprite_swap)
        .Op("sprite_swap2", &sprite_switch::sprite_swap2);
}

void sprite_switch::ShowMuted(bool inMuted) {
    if (GameObject *off = OFF.Get()) off->SetActive(inMuted);
    if (GameObject *on = ON.Get()) on->SetActive(!inMuted);
}

// Both operations read their own fixed key whatever isMusic says; Redraw is what chooses between
// them.
void sprite_switch::sprite_swap() { ShowMuted(Prefs::GetString(Keys::Music) == Keys::kMuted); }
void sprite_switch::sprite_swap2() { ShowMuted(Prefs::GetString(Keys::Sound) == Keys::kMuted); }
