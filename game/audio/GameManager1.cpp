/*
 * Loads the saved music and sound levels into statics that other code reads without an instance.
 * Awake passes both keys through ReadLevel, which creates or repairs the saved value, so what it
 * puts in the statics lies within 0 to 1. Until then they hold the default level, where Gain is 1.
 */
#include "game/audio/GameManager1.h"

#include "game/framework/GameStatics.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <cmath>

using namespace eng;

float GameManager1::music_volume = GameManager1::kDefaultLevel;
float GameManager1::sound_volume = GameManager1::kDefaultLevel;

void GameManager1::RegisterStatics() {
    GameStatics::Add("GameManager1::music_volume", &music_volume);
    GameStatics::Add("GameManager1::sound_volume", &sound_volume);
}

ENG_DEFINE_COMPONENT(GameManager1)
void GameManager1::Reflect(TypeBuilder<GameManager1> &) {}

float GameManager1::ReadLevel(const Key<float> &inKey) {
    if (!Prefs::HasKey(inKey)) {
        Prefs::SetFloat(inKey, kDefaultLevel);
        return kDefaultLevel;
    }
    const float v = Prefs::GetFloat(inKey, kDefaultLevel);
    // NaN fails both comparisons and so drops through to the isnan test below; 1.7 is used as 1
    // and -0.2 as 0.
    if (v >= 0.0f && v <= 1.0f) return v;
    // Saved back as used, so the next reader finds a sound value and says nothing.
    const float used = std::isnan(v) ? kDefaultLevel : Clamp01(v);
    Log::Warning("saved \"{}\" is {}, not a level from 0 to 1; using {}", inKey.name(), v, used);
    Prefs::SetFloat(inKey, used);
    return used;
}

void GameManager1::Awake() {
    const float music = ReadLevel(Keys::music_value);
    const float sound = ReadLevel(Keys::sound_value);
    value = music;
    music_volume = music;
    sound_volume = sound;
}
