/*
 * Plays one-shot cues on request: the public operations hand a clip and a fixed loudness to Play,
 * the single place that checks the saved sound settings and reaches the audio source. The settings
 * are read again at each cue, so a changed switch counts from the next one. The player-killed cue
 * first draws one clip from its list.
 */
#include "game/front_end/playFX.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <random>

using namespace eng;

ENG_DEFINE_COMPONENT(playFX)
void playFX::Reflect(TypeBuilder<playFX> &t) {
    t.Field("click", &playFX::click)
        .Field("back_btn_sound", &playFX::back_btn_sound)
        .Field("buy_btn_sound", &playFX::buy_btn_sound)
        .Field("play_sound", &playFX::play_sound)
        .Field("air_strike_sound", &playFX::air_strike_sound)
        .Field("request_air_strike", &playFX::request_air_strike)
        .Field("open_fire", &playFX::open_fire)
        .Field("mission_accomplish", &playFX::mission_accomplish)
        .Field("under_heavy_fire", &playFX::under_heavy_fire)
        .Field("player_killed", &playFX::player_killed)
        .Op("Click", &playFX::Click)
        .Op("back_press", &playFX::back_press)
        .Op("buy_press", &playFX::buy_press)
        .Op("play_btn_pressed", &playFX::play_btn_pressed)
        .Op("play_air_strike_sound", &playFX::play_air_strike_sound)
        .Op("play_request_air_strike", &playFX::play_request_air_strike)
        .Op("play_open_fire_sound", &playFX::play_open_fire_sound)
        .Op("play_mission_accomplish_sound", &playFX::play_mission_accomplish_sound)
        .Op("play_under_heavy_fire", &playFX::play_under_heavy_fire)
        .Op("play_player_killed_sound", &playFX::play_player_killed_sound);
}

// The saved level is a gate here and not a factor: 0.1 and 0.9 both pass the clip on at inVolume.
// A save without the level reads as 0.5, so cues are heard before the slider was ever moved.
void playFX::Play(const AudioClipRef &inClip, float inVolume) {
    // The sound-effects switch silences the cues as it silences every one-shot sound.
    if (!inClip.IsSet() || Prefs::GetFloat(Keys::sound_value, 0.5f) <= 0.0f || Prefs::GetString(Keys::Sound) == Keys::kMuted) return;
    if (AudioSource *source = gameObject()->GetComponent<AudioSource>())
        if (AudioClipPtr clip = inClip.Get()) source->PlayOneShot(clip, inVolume);
}

void playFX::Click() { Play(click, 0.3f); }
void playFX::back_press() { Play(back_btn_sound, 0.8f); }
void playFX::buy_press() { Play(buy_btn_sound, 0.8f); }
void playFX::play_btn_pressed() { Play(play_sound, 0.3f); }
void playFX::play_air_strike_sound() { Play(air_strike_sound, 1.0f); }
void playFX::play_request_air_strike() { Play(request_air_strike, 1.0f); }
void playFX::play_open_fire_sound() { Play(open_fire, 1.0f); }
void playFX::play_mission_accomplish_sound() { Play(mission_accomplish, 1.0f); }
void playFX::play_under_heavy_fire() { Play(under_heavy_fire, 1.0f); }

void playFX::play_player_killed_sound() {
    // On an empty list size() - 1 would wrap to the largest size_t, and the draw would index far
    // past the end.
    if (player_killed.empty()) return;
    // Static, so it is seeded once, at the first call, and shared by all playFX objects. Three
    // clips give index 0, 1 or 2 with equal chance, and the same clip may come twice running.
    static std::minstd_rand sDraw{std::random_device{}()};
    Play(player_killed[std::uniform_int_distribution<size_t>(0, player_killed.size() - 1)(sDraw)], 1.0f);
}
