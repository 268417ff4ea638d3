/*
 * Answers sound requests that arrive as events carrying a name. Awake readies clips and fills two
 * lists of sources, and OnEnable then connects the handlers to the event hub until OnDisable.
 * One-shots look up their clip in a table and play on a free source of the pool, at a volume
 * scaled by the shared sound level. Loops have a source each, and its enabled flag doubles as the
 * record of whether the loop has been started.
 */
#include "game/audio/SoundController.h"

#include "game/audio/GameManager1.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/storage/PlayerPrefs.h"

using namespace eng;

// Requests are matched as substrings of the loop sources' names, case included, so renaming a
// source in the scene can cut it off from its text here.
const std::string LoopSounds::MainMenuBG = "MainMenuBG";
const std::string LoopSounds::AirportLevel = "AirportLevel";
const std::string LoopSounds::ForestLevel = "ForestLevel";
const std::string LoopSounds::WaterLevel = "WaterLevel";
const std::string LoopSounds::EngineSound = "EngineSound";
const std::string SingleShotSounds::Click = "Click";
const std::string SingleShotSounds::GameComplete = "GameComplete";
const std::string SingleShotSounds::ObstacleHit = "ObstacleHit";
const std::string SingleShotSounds::PlayerDeath = "PlayerDeath";

Ref<AudioSource> SoundController::engineSound;

void SoundController::RegisterStatics() { GameStatics::Add("SoundController::engineSound", &engineSound); }

void SoundsAndName::Reflect(RecordBuilder<SoundsAndName> &r) {
    r.Field("name", &SoundsAndName::name).Field("clip", &SoundsAndName::clip).Field("volume", &SoundsAndName::volume);
}

ENG_DEFINE_COMPONENT(SoundController)
void SoundController::Reflect(TypeBuilder<SoundController> &t) {
    t.Field("audioSources", &SoundController::audioSources)
        .Field("loopSounds", &SoundController::loopSounds)
        .Field("SingleShotSounds", &SoundController::SingleShotSounds)
        .Field("_engineSound", &SoundController::_engineSound)
        .Op("SetUpData", &SoundController::SetUpData)
        .Op("StopSounds", &SoundController::StopSounds);
}

// Rebuilds the list from scratch, dropping what it held. Sources on this object itself are left
// out because they serve one-shots; as loops they would be disabled by Awake.
void SoundController::CollectChildSources() {
    loopSounds.clear();
    std::vector<AudioSource *> found;
    gameObject()->GetComponentsInChildren(found);
    for (AudioSource *s : found)
        if (s->gameObject() != gameObject()) loopSounds.emplace_back(s);
}

void SoundController::Awake() {
    // The cues and the engine note are made while the scene loads, so the first crash or finish of a
    // ride does not stop a frame to make its sound. Music is prepared by whoever picks it.
    for (const SoundsAndName &e : SingleShotSounds)
        if (e.clip.IsSet()) AudioLibrary::Shared().Prepare(e.clip.path);
    if (const AudioSource *engine = _engineSound.Get(); engine && engine->clip.IsSet())
        AudioLibrary::Shared().Prepare(engine->clip.path);
    // A list of fewer than four counts as not set up and is replaced by the child sources, not
    // added to.
    if (loopSounds.size() < 4) CollectChildSources();
    // Six are appended to whatever is listed, so a list of 4 ends up with 10 and one of 5 stays as
    // it is.
    if (audioSources.size() < 5)
        for (int i = 0; i < 6; ++i) audioSources.emplace_back(gameObject()->AddComponent<AudioSource>());
    for (auto &s : loopSounds)
        if (AudioSource *a = s.Get()) {
            // playLoopSoundFromName starts only disabled sources, so a loop left enabled here
            // would ignore its first request.
            a->SetEnabled(false);
            a->SetLoop(true);
        }
}

void SoundController::OnEnable() {
    KestEvents::PlaySingleShotSound.Subscribe<&SoundController::playSingleShotSoundFromName>(this);
    KestEvents::PlayLoopSound.Subscribe<&SoundController::playLoopSoundFromName>(this);
    KestEvents::StopLoopSound.Subscribe<&SoundController::stopLoopSoundFromName>(this);
    KestEvents::playSound.Subscribe<&SoundController::StartMusic>(this);
    KestEvents::MuteSound.Subscribe<&SoundController::StopMusic>(this);
    engineSound = _engineSound;
}

// Mirrors OnEnable line for line: a handler subscribed there and not removed here would still be
// called on a disabled object.
void SoundController::OnDisable() {
    KestEvents::PlaySingleShotSound.Unsubscribe<&SoundController::playSingleShotSoundFromName>(this);
    KestEvents::PlayLoopSound.Unsubscribe<&SoundController::playLoopSoundFromName>(this);
    KestEvents::StopLoopSound.Unsubscribe<&SoundController::stopLoopSoundFromName>(this);
    KestEvents::playSound.Unsubscribe<&SoundController::StartMusic>(this);
    KestEvents::MuteSound.Unsubscribe<&SoundController::StopMusic>(this);
}

// Plays every table entry whose name contains the requested text, so one request can sound several
// clips. The mute switch is read on each request, so a change takes effect with the next cue.
// Requests containing "Coin" go to the last source of the pool, busy or not; the others look for
// an idle one.
void SoundController::playSingleShotSoundFromName(const Sender &obj, const KestEventArgs &) {
    if (Prefs::GetString(Keys::Sound) == Keys::kMuted) return;
    std::string_view n = obj.Text();
    for (const SoundsAndName &e : SingleShotSounds) {
        if (e.name.find(n) == std::string::npos || !e.clip.IsSet()) continue;
        AudioClipPtr clip = e.clip.Get();
        if (!clip) continue;
        if (n.find("Coin") != std::string_view::npos) {
            if (!audioSources.empty())
                if (AudioSource *last = audioSources.back().Get()) {
                    last->PlayOneShot(clip);
                    last->SetVolume(AtSoundLevel(e.volume));
                }
        } else {
            PlaySingleSoundFromAuidoSourceList(clip, AtSoundLevel(e.volume));
        }
    }
}

// A table volume of 0.8 gives 0.8 at level 0.5 (gain 1), 0.4 at level 0.25, and 1 at level 1,
// where 1.6 is clipped.
float SoundController::AtSoundLevel(float inVolume) {
    return Clamp01(inVolume * GameManager1::Gain(GameManager1::sound_volume));
}

void SoundController::PlaySingleSoundFromAuidoSourceList(const AudioClipPtr &clip, float volume) {
    for (auto &s : audioSources) {
        AudioSource *a = s.Get();
        if (a && !a->isPlaying()) {
            a->SetVolume(volume);
            a->PlayOneShot(clip);
            return;
        }
    }
    // With no idle source, the clip is layered on the first one at the volume that source already
    // has; the volume argument isn't applied.
    if (!audioSources.empty())
        if (AudioSource *first = audioSources.front().Get()) first->PlayOneShot(clip);
}

void SoundController::playLoopSoundFromName(const Sender &obj, const KestEventArgs &) {
    std::string_view n = obj.Text();
    for (auto &s : loopSounds) {
        AudioSource *a = s.Get();
        // The enabled test makes repeated requests harmless: a loop already started carries on
        // instead of jumping back to its beginning.
        if (a && a->name().find(n) != std::string::npos && !a->enabled()) {
            a->SetEnabled(true);
            a->Play();
        }
    }
}

void SoundController::stopLoopSoundFromName(const Sender &obj, const KestEventArgs &) {
    std::string_view n = obj.Text();
    for (auto &s : loopSounds) {
        AudioSource *a = s.Get();
        if (a && a->name().find(n) != std::string::npos) {
            a->Stop();
            // Disabling is what lets playLoopSoundFromName start this loop again; Stop alone would
            // leave it refused.
            a->SetEnabled(false);
        }
    }
}

// Both act on the listener, so they affect effects as well as music, and they leave the loops'
// enabled flags alone.
void SoundController::StartMusic(const Sender &, const KestEventArgs &) { AudioListener::SetVolume(1.0f); }
void SoundController::StopMusic(const Sender &, const KestEventArgs &) { AudioListener::SetVolume(0.0f); }

void SoundController::SetUpData() {
    gameObject()->SetName("SoundController");
    CollectChildSources();
    std::vector<AudioSource *> all;
    gameObject()->GetComponentsInChildren(all);
    for (AudioSource *s : all) s->SetLoop(true);
}
