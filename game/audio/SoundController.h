// SoundController: the sound object of a scene. Gameplay, HUD and menus never hold audio sources;
// they ask for sounds by name through the event hub (one-shots, loop start and stop, global on/off)
// and this answers: a pool of sources for one-shots and one looping source per loop, found by a
// substring match on names. The engine source it publishes in `engineSound` is the bike's engine note.
// It makes its cues and the engine note when it is created (the scene's load), and plays one-shots
// at their table volume scaled by the player's sound level (unchanged at the first-launch level).
#pragma once

#include "game/framework/KestEvent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

/// One entry of the one-shot table.
struct SoundsAndName {
    static void Reflect(eng::RecordBuilder<SoundsAndName> &r);
    std::string name;
    eng::AudioClipRef clip;
    float volume = 0.5f;
};

/// The looping sounds the game requests by name.
struct LoopSounds {
    static const std::string MainMenuBG, AirportLevel, ForestLevel, WaterLevel, EngineSound;
};
/// The one-shot sounds the game requests by name.
struct SingleShotSounds {
    static const std::string Click, GameComplete, ObstacleHit, PlayerDeath;
};

class SoundController : public eng::Behaviour {
    ENG_COMPONENT(SoundController, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<SoundController> &t);

    std::vector<eng::Ref<eng::AudioSource>> audioSources;
    std::vector<eng::Ref<eng::AudioSource>> loopSounds;
    std::vector<SoundsAndName> SingleShotSounds;
    eng::Ref<eng::AudioSource> _engineSound;
    static eng::Ref<eng::AudioSource> engineSound;
    /// Lists engineSound with GameStatics.
    static void RegisterStatics();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void playSingleShotSoundFromName(const Sender &obj, const KestEventArgs &args);
    void playLoopSoundFromName(const Sender &obj, const KestEventArgs &args);
    void stopLoopSoundFromName(const Sender &obj, const KestEventArgs &args);
    void StartMusic(const Sender &obj, const KestEventArgs &args);
    void StopMusic(const Sender &obj, const KestEventArgs &args);

    void PlaySingleSoundFromAuidoSourceList(const eng::AudioClipPtr &clip, float volume);
    void SetUpData();
    void StopSounds() {}

    /// A table volume at the player's sound level (GameManager1::Gain), clipped at full scale.
    static float AtSoundLevel(float inVolume);

private:
    void CollectChildSources();
};
