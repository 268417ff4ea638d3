// playFX: the front end's sound cues, on the main camera's object. Every button of the menus asks that
// object, by the by-name message "Click", for the click; the other operations play the other cues.
// Each plays its clip once through the audio source of the same object at its own volume, and only
// while the sound-effects volume is above 0 (the "sound_value" level of the settings slider) and the
// sound switch is on ("Sound" is not "yes"). A clip
// left unset plays nothing; so does an empty `player_killed` list.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <vector>

class playFX : public eng::Behaviour {
    ENG_COMPONENT(playFX, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<playFX> &t);

    eng::AudioClipRef click, back_btn_sound, buy_btn_sound, play_sound, air_strike_sound, request_air_strike, open_fire,
        mission_accomplish, under_heavy_fire;
    std::vector<eng::AudioClipRef> player_killed;

    void Click();
    void back_press();
    void buy_press();
    void play_btn_pressed();
    void play_air_strike_sound();
    void play_request_air_strike();
    void play_open_fire_sound();
    void play_mission_accomplish_sound();
    void play_under_heavy_fire();
    void play_player_killed_sound();

private:
    void Play(const eng::AudioClipRef &inClip, float inVolume);
};
