// GameManager1: the sound levels of the run. When it is created it reads the music and the sound
// level from "music_value" and "sound_value" (creating either with 0.5 when absent) into the statics
// that every scene shares; the volume sliders keep them current afterwards.
//
// A level scales what a source plays: Gain(level) is 2 x level, so the first-launch level 0.5 plays
// every source at the volume its scene gave it, 0 silences it and 1 doubles it (clipped at full
// scale). The mute followers (music_sound_on_off) apply the music or the sound level to their source,
// the sound object applies the sound level to its one-shots.
//
// Saved levels are checked where they are read: a value outside 0..1 is clamped and one that is not
// a number reads as 0.5, with one log line naming the key, and the value used is saved in its place.
#pragma once

#include "game/framework/SaveKey.h"

#include "engine/core/Component.h"

class GameManager1 : public eng::Behaviour {
    ENG_COMPONENT(GameManager1, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<GameManager1> &t);

    static constexpr float kDefaultLevel = 0.5f;

    /// The current levels, 0..1, shared by the whole run.
    static float music_volume;
    static float sound_volume;
    /// Lists the two levels with GameStatics.
    static void RegisterStatics();

    /// The music level read when this was created.
    float value = kDefaultLevel;

    void Awake() override;

    /// A saved level as the game may use it: created with 0.5 when absent, kept within 0..1.
    static float ReadLevel(const Key<float> &inKey);
    /// What a source's own volume is multiplied by at that level.
    static float Gain(float inLevel) { return 2.0f * inLevel; }
};
