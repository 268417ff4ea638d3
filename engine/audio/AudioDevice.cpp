/*
 * Checks every call on a voice before a backend sees it. A public method turns the handle into a
 * slot, drops or clamps bad values, stores the setting in mVoices and then calls the backend's Do
 * method with the slot. With a handle that is not valid, setters do nothing and getters return a
 * fixed default. The paused flag is kept here too, under the rule that it may stay set only while
 * the voice has a sound to hold. CreateAudioDevice() chooses the backend.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/openal/OpenAlAudioDevice.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

bool IsFinite(float inValue) { return std::isfinite(inValue); }

// GetClip() returns a reference, so it needs an empty pointer that outlives the call for handles
// that are not valid.
const AudioClipPtr sNoClip;

} // namespace

AudioDevice::~AudioDevice() = default;

int AudioDevice::Resolve(VoiceId inVoice) const { return mVoices.IsValid(inVoice) ? int(inVoice.Slot()) : -1; }

// Returns null for a handle that is not valid, and then outSlot is -1; callers must test the
// pointer before they cast the slot to unsigned.
AudioDevice::VoiceSettings *AudioDevice::Live(VoiceId inVoice, int &outSlot) {
    outSlot = Resolve(inVoice);
    return outSlot < 0 ? nullptr : &mVoices.At(uint32_t(outSlot));
}

// A pause holds sounds; once nothing is left to hold, the voice must not stay paused, or the next
// one-shot would wait for an Unpause nobody calls.
void AudioDevice::EndIdlePause(uint32_t inSlot) {
    VoiceSettings &v = mVoices.At(inSlot);
    // Call this after the backend has stopped the sound, since it asks the backend what is left.
    // Only the flag is cleared; DoUnpause is not called.
    if (v.paused && !DoIsClipPlaying(inSlot) && DoActiveOneShots(inSlot) == 0) v.paused = false;
}

VoiceId AudioDevice::CreateVoice() {
    if (VoiceCount() >= kMaxVoices) {
        Log::Warning("Audio: no voice created, {} voices already exist", kMaxVoices);
        return {};
    }
    // The voice is added first because the backend is told its slot number; if the backend
    // refuses, the entry is taken out again.
    const VoiceId voice = mVoices.Add(VoiceSettings{});
    if (!DoCreateVoice(voice.Slot())) {
        mVoices.Remove(voice);
        Log::Warning("Audio: no voice created, the backend has no free source");
        return {};
    }
    return voice;
}

void AudioDevice::DestroyVoice(VoiceId inVoice) {
    int slot;
    if (!Live(inVoice, slot)) return;
    // The backend lets go while the slot still belongs to this voice and its settings are still
    // there.
    DoDestroyVoice(uint32_t(slot));
    mVoices.RemoveAt(uint32_t(slot));  // the settings go back to defaults: lets go of the clip
}

void AudioDevice::SetClip(VoiceId inVoice, AudioClipPtr inClip) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    if (!v) return;
    // The old clip is stopped while v->clip still holds it, so its samples cannot go away under
    // the backend. One-shots are left alone.
    if (DoIsClipPlaying(uint32_t(slot))) DoStop(uint32_t(slot));
    v->clip = std::move(inClip);
    DoSetClip(uint32_t(slot));
    EndIdlePause(uint32_t(slot));
}

const AudioClipPtr &AudioDevice::GetClip(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot < 0 ? sNoClip : mVoices.At(uint32_t(slot)).clip;
}

void AudioDevice::Play(VoiceId inVoice) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    if (!v) return;
    // The pause ends even when the voice has no clip, so one-shots held by it are released too.
    if (v->paused) {
        v->paused = false;
        DoUnpause(uint32_t(slot));
    }
    if (v->clip) DoPlay(uint32_t(slot));
}

void AudioDevice::Stop(VoiceId inVoice) {
    int slot;
    if (!Live(inVoice, slot)) return;
    DoStop(uint32_t(slot));
    // If one-shots are still held, the voice stays paused and they wait for Unpause() or Play().
    EndIdlePause(uint32_t(slot));
}

void AudioDevice::Pause(VoiceId inVoice) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    if (!v || v->paused) return;
    // A silent voice is not paused, the other half of the rule in EndIdlePause().
    if (!DoIsClipPlaying(uint32_t(slot)) && DoActiveOneShots(uint32_t(slot)) == 0) return;
    v->paused = true;
    DoPause(uint32_t(slot));
}

void AudioDevice::Unpause(VoiceId inVoice) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    if (!v || !v->paused) return;
    v->paused = false;
    DoUnpause(uint32_t(slot));
}

bool AudioDevice::IsPaused(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot >= 0 && mVoices.At(uint32_t(slot)).paused;
}

bool AudioDevice::IsPlaying(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    // A paused voice does not count as playing here, while IsClipPlaying() asks the backend
    // without looking at the flag. A backend must go on reporting a paused clip as playing, or
    // EndIdlePause() would drop the pause after StopOneShots().
    if (slot < 0 || mVoices.At(uint32_t(slot)).paused) return false;
    return DoIsClipPlaying(uint32_t(slot)) || DoActiveOneShots(uint32_t(slot)) > 0;
}

bool AudioDevice::IsClipPlaying(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot >= 0 && DoIsClipPlaying(uint32_t(slot));
}

int AudioDevice::ActiveOneShots(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot < 0 ? 0 : DoActiveOneShots(uint32_t(slot));
}

double AudioDevice::GetPosition(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot < 0 ? 0.0 : DoGetPosition(uint32_t(slot));
}

void AudioDevice::SetPosition(VoiceId inVoice, double inSeconds) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    // The end itself is out of range: a clip of 2 s takes 0 up to but not including 2, and an
    // empty clip takes nothing.
    if (!v || !v->clip || !std::isfinite(inSeconds) || inSeconds < 0.0 || inSeconds >= v->clip->Length()) return;
    if (!DoIsClipPlaying(uint32_t(slot))) return;
    DoSetPosition(uint32_t(slot), inSeconds);
}

void AudioDevice::SetVolume(VoiceId inVoice, float inVolume) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    // std::clamp returns NaN unchanged, so it is turned away first. Infinity is ignored as well,
    // not clamped, and the old volume stays.
    if (!v || !IsFinite(inVolume)) return;
    v->volume = std::clamp(inVolume, 0.0f, 1.0f);
    DoApplyGain(uint32_t(slot));
}

float AudioDevice::GetVolume(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot < 0 ? 0.0f : mVoices.At(uint32_t(slot)).volume;
}

void AudioDevice::SetPitch(VoiceId inVoice, float inPitch) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    if (!v || !IsFinite(inPitch)) return;
    v->pitch = std::clamp(inPitch, kMinPitch, kMaxPitch);
    DoApplyPitch(uint32_t(slot));
}

float AudioDevice::GetPitch(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot < 0 ? 1.0f : mVoices.At(uint32_t(slot)).pitch;
}

void AudioDevice::SetLoop(VoiceId inVoice, bool inLoop) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    // Setting the same value again stops here, so it can be repeated every frame without reaching
    // the backend.
    if (!v || v->loop == inLoop) return;
    v->loop = inLoop;
    DoApplyLoop(uint32_t(slot));
}

bool AudioDevice::GetLoop(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot >= 0 && mVoices.At(uint32_t(slot)).loop;
}

void AudioDevice::SetMute(VoiceId inVoice, bool inMute) {
    int slot;
    VoiceSettings *v = Live(inVoice, slot);
    if (!v || v->mute == inMute) return;
    // Mute is kept apart from the volume, so GetVolume() still gives the set value and unmuting
    // needs nothing restored.
    v->mute = inMute;
    DoApplyGain(uint32_t(slot));
}

bool AudioDevice::GetMute(VoiceId inVoice) const {
    const int slot = Resolve(inVoice);
    return slot >= 0 && mVoices.At(uint32_t(slot)).mute;
}

void AudioDevice::PlayOneShot(VoiceId inVoice, AudioClipPtr inClip, float inVolumeScale) {
    int slot;
    if (!Live(inVoice, slot) || !inClip) return;
    // A bad scale plays at full scale instead of losing the sound. Unlike Play(), this does not
    // end a pause.
    if (!IsFinite(inVolumeScale)) inVolumeScale = 1.0f;
    DoPlayOneShot(uint32_t(slot), inClip, std::clamp(inVolumeScale, 0.0f, 1.0f));
}

void AudioDevice::StopOneShots(VoiceId inVoice) {
    int slot;
    if (!Live(inVoice, slot)) return;
    DoStopOneShots(uint32_t(slot));
    EndIdlePause(uint32_t(slot));
}

void AudioDevice::SetListenerGain(float inGain) {
    if (!IsFinite(inGain)) return;
    mListenerGain = std::clamp(inGain, 0.0f, 1.0f);
    DoSetListenerGain(mListenerGain);
}

void AudioDevice::PauseAll() {
    // Calls do not nest: one ResumeAll() undoes several PauseAll(). The voices' own paused flags
    // are not touched, so IsPaused() does not show this pause.
    if (mAllPaused) return;
    mAllPaused = true;
    DoPauseAll();
}

void AudioDevice::ResumeAll() {
    if (!mAllPaused) return;
    mAllPaused = false;
    DoResumeAll();
}

void AudioDevice::Update(float inDeltaSeconds) {
    // A bad delta counts as no time passed, but the backend still gets its update.
    if (!IsFinite(inDeltaSeconds) || inDeltaSeconds < 0.0f) inDeltaSeconds = 0.0f;
    DoUpdate(inDeltaSeconds);
}

// The result is never null: when a real device is not wanted or does not open, the null device
// takes its place. Only a failed open is logged.
std::unique_ptr<AudioDevice> CreateAudioDevice(bool inPreferReal) {
    if (inPreferReal) {
        std::string why;
        bool nullOutput = false;
        if (auto real = OpenAlAudioDevice::Open(why, &nullOutput)) return real;
        // The null driver is what its user asked for (ALSOFT_DRIVERS=null, or drivers in alsoft.conf),
        // not a fault to warn about.
        if (nullOutput)
            Log::Info("Audio: {}; running without sound", why);
        else
            Log::Warning("Audio: {}; running without sound", why);
    }
    return std::make_unique<NullAudioDevice>();
}

} // namespace eng
