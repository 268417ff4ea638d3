/*
 * Plays voice-over clips in turn during a scene. Awake prepares them, Start plays a randomly drawn
 * one at once and launches a routine, and that routine plays another after each wait until
 * OnDisable stops it. PlayClip does the playing for both.
 */
#include "game/audio/Sounds_Manager_NEW.h"

#include "game/framework/KestHelper.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(Sounds_Manager_NEW)
void Sounds_Manager_NEW::Reflect(TypeBuilder<Sounds_Manager_NEW> &t) {
    t.Field("BG_VoiceOvers", &Sounds_Manager_NEW::BG_VoiceOvers);
}

void Sounds_Manager_NEW::PlayClip(int inIndex) {
    AudioSource *s = m_audioSource.Get();
    // Callers needn't check anything first: a missing source or an index outside the list simply
    // plays nothing.
    if (!s || inIndex < 0 || inIndex >= (int)BG_VoiceOvers.size()) return;
    if (AudioClipPtr clip = BG_VoiceOvers[(size_t)inIndex].Get()) s->PlayOneShot(clip, 1.0f);
}

void Sounds_Manager_NEW::Awake() {
    // Made while the scene loads: the rotation's first turns come during the ride.
    for (const AudioClipRef &c : BG_VoiceOvers)
        if (c.IsSet()) AudioLibrary::Shared().Prepare(c.path);
}

void Sounds_Manager_NEW::Start() {
    // Must come before the first PlayClip, which reads this reference and stays silent without it.
    m_audioSource = GetComponent<AudioSource>();
    const int n = (int)BG_VoiceOvers.size();
    if (n < 2) {
        Log::Warning("Sounds_Manager_NEW on '{}': BG_VoiceOvers holds {} clip(s), at least two are needed; no voice-overs",
                     gameObject()->name(), n);
        return;
    }
    if (!m_audioSource) {
        Log::Warning("Sounds_Manager_NEW on '{}': no audio source on the object; no voice-overs", gameObject()->name());
        return;
    }
    PlayClip(KestHelper::RandomRange(1, n - 1));
    StartRoutine(VoiceOverRotation(), "VoiceOverRotation");
}

Routine Sounds_Manager_NEW::VoiceOverRotation() {
    // The size is read once, so the wrap-around below relies on the list keeping its length while
    // the routine runs.
    const int n = (int)BG_VoiceOvers.size();
    for (;;) {
        co_await WaitForSeconds(kSecondsBetweenClips);
        if (counter + 1 == n) counter = 0;
        PlayClip(counter);
        ++counter;
    }
}

// The routine is found by its name, so this text must match the one given to StartRoutine.
void Sounds_Manager_NEW::OnDisable() { StopRoutine("VoiceOverRotation"); }
