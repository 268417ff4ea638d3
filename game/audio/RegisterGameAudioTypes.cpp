/*
 * Adds the ten audio components to the type registry, after the framework types that some of them
 * derive from.
 */
#include "game/audio/RegisterGameAudioTypes.h"

#include "game/audio/BgMusicHandler.h"
#include "game/audio/GameManager1.h"
#include "game/audio/InGameMusicHandler.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundSwitchToggle.h"
#include "game/audio/Sounds_Manager_NEW.h"
#include "game/audio/VolumeSliders.h"
#include "game/audio/music_sound_on_off.h"
#include "game/framework/RegisterGameFrameworkTypes.h"

#include "engine/core/TypeInfo.h"

void RegisterGameAudioTypes() {
    // BgMusicHandler and SoundSwitchToggle derive from Kest, a framework class, so the framework's
    // types go in first. A new audio component needs its own Add line below.
    RegisterGameFrameworkTypes();
    eng::TypeRegistry::Add<SoundController>();
    eng::TypeRegistry::Add<GameManager1>();
    eng::TypeRegistry::Add<music_sound_on_off>();
    eng::TypeRegistry::Add<VolumeSlider>();
    eng::TypeRegistry::Add<music_senstivity_value>();
    eng::TypeRegistry::Add<sound_senstivity_value>();
    eng::TypeRegistry::Add<SoundSwitchToggle>();
    eng::TypeRegistry::Add<BgMusicHandler>();
    eng::TypeRegistry::Add<Sounds_Manager_NEW>();
    eng::TypeRegistry::Add<InGameMusicHandler>();
}
