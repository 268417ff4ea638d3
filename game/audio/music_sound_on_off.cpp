/*
 * Works by polling: Awake() keeps the source and its scene volume, then each Follow() writes only
 * the mute or volume that differs.
 */
#include "game/audio/music_sound_on_off.h"

#include "game/audio/GameManager1.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/storage/PlayerPrefs.h"

using namespace eng;

ENG_DEFINE_COMPONENT(music_sound_on_off)
void music_sound_on_off::Reflect(TypeBuilder<music_sound_on_off> &t) {
    t.Field("isMusic", &music_sound_on_off::isMusic)
        .Field("victory_sound", &music_sound_on_off::victory_sound)
        .Op("stop_ingame_play_vic", &music_sound_on_off::stop_ingame_play_vic);
}

void music_sound_on_off::Awake() {
    mSource = GetComponent<AudioSource>();
    // Read before the first Follow(), which overwrites the source's volume.
    if (const AudioSource *s = mSource.Get()) mSceneVolume = s->volume;
    Follow();
}

void music_sound_on_off::Follow() {
    AudioSource *s = mSource.Get();
    if (!s) return;
    // mPrefsSeen starts at all ones, so the first call reads the switch.
    if (const uint64_t seen = eng::PlayerPrefs::ChangeCount(); seen != mPrefsSeen) {
        mMuted = Prefs::GetString(isMusic ? Keys::Music : Keys::Sound) == Keys::kMuted;
        mPrefsSeen = seen;
    }
    if (s->mute != mMuted) s->SetMute(mMuted);
    const float level = isMusic ? GameManager1::music_volume : GameManager1::sound_volume;
    // Scaled from the scene volume, not the current one, so repeated calls don't compound: 0.8 at
    // a gain of 0.5 stays 0.4.
    const float volume = Clamp01(mSceneVolume * GameManager1::Gain(level));
    if (s->volume != volume) s->SetVolume(volume);
}

void music_sound_on_off::stop_ingame_play_vic() {
    if (!isMusic) return;
    // With no source or no clip, nothing is played.
    if (AudioSource *s = mSource.Get())
        if (AudioClipPtr clip = victory_sound.Get()) s->PlayOneShot(clip);
}
