// music_sound_on_off: makes the audio source on its object follow the player's sound settings. With
// `isMusic` it follows the music switch "Music" and the music level, otherwise the sound switch
// "Sound" and the sound level: the source is muted exactly while its switch holds "yes", and plays at
// the volume its scene gave it times GameManager1::Gain(level). It looks when it is created, when it
// starts, when it is enabled and every frame, so a switch or a slider moved anywhere (a menu, the
// pause panel) is heard on the next frame. An object without an audio source is left alone.
//
// stop_ingame_play_vic() (bound in a scene) plays `victory_sound` once on the source, if `isMusic`.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class music_sound_on_off : public eng::Behaviour {
    ENG_COMPONENT(music_sound_on_off, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<music_sound_on_off> &t);

    bool isMusic = true;
    eng::AudioClipRef victory_sound;

    void Awake() override;
    void Start() override { Follow(); }
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

    void stop_ingame_play_vic();

private:
    void Follow();
    eng::Ref<eng::AudioSource> mSource;
    /// The source's volume as the scene set it, before any level was applied.
    float mSceneVolume = 1.0f;
    /// The switch as last read, and the store's change count then (read again only when it moved).
    bool mMuted = false;
    uint64_t mPrefsSeen = ~0ull;
};
