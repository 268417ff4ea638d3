// The game's sound output: voices that play clips, one-shots layered on them, and a global output gain.
//
// Backends: OpenAL Soft (openal/OpenAlAudioDevice.h, real sound) and a null device (NullAudioDevice.h:
// simulated time, a log of what played, an optional software mix for tests). CreateAudioDevice() picks
// OpenAL when asked and available and otherwise falls back to the null device with one log line, so the
// game always has a device. Both backends share everything in this class: handle bookkeeping, range
// checks and the rules below, so a game tested on the null device makes the calls the real one sees.
//
// A voice is what a game audio source is. It has one main clip (SetClip/Play/Stop/Pause/loop) and any
// number of one-shots (PlayOneShot) that play on top of it:
// - One-shots follow the voice's volume, mute and pitch while they play (changing them later affects
//   one-shots already playing) and are scaled by their own volumeScale.
// - Stop() stops the main clip only; one-shots already playing run to their end, as in the engine whose
//   sources this layer imitates. StopOneShots() silences them, DestroyVoice() stops everything.
// - Pause() holds the main clip and the one-shots together; a one-shot requested on a paused voice waits
//   with it. Play() and Unpause() release the hold. Pausing a voice that plays nothing does nothing.
// - IsPlaying() is true while the main clip or any one-shot plays, and false while the voice is paused.
// - Mute keeps everything playing (time advances, IsPlaying stays true), only silently.
// - At most kMaxOneShots one-shots play at once across the device; one more takes the place of the
//   one that started earliest.
//
// Lifecycle (main thread only; nothing here is thread-safe): create the device at start, create voices
// as sources appear, call Update(dt) once per frame with the real (unscaled) frame time, destroy the
// device at quit. Destroying the device releases every voice; handles to it must not outlive it.
//
// Failure modes: null or stale handles are ignored (getters return defaults). Values out of range are
// clamped: volume and listener gain to [0, 1], pitch to [kMinPitch, kMaxPitch]; NaN is ignored (the old
// value stays). CreateVoice() returns a null handle, with a warning, when kMaxVoices voices exist or the
// backend has no more sources. Play() without a clip does nothing.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceId.h"
#include "engine/core/SlotPool.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

enum class AudioBackend : uint8_t { Null, OpenAl };

class AudioDevice {
public:
    static constexpr int kMaxVoices = 200;
    static constexpr int kMaxOneShots = 32;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    virtual ~AudioDevice();
    AudioDevice(const AudioDevice &) = delete;
    AudioDevice &operator=(const AudioDevice &) = delete;

    virtual AudioBackend Backend() const = 0;

    // ----- voices
    VoiceId CreateVoice();
    /// Stops the voice (main clip and one-shots) and makes its handle stale.
    void DestroyVoice(VoiceId inVoice);
    bool IsValid(VoiceId inVoice) const { return mVoices.IsValid(inVoice); }
    int VoiceCount() const { return int(mVoices.Count()); }

    /// Sets the main clip (nullptr clears it). Stops the main clip if it was playing; one-shots go on.
    void SetClip(VoiceId inVoice, AudioClipPtr inClip);
    const AudioClipPtr &GetClip(VoiceId inVoice) const;

    /// Plays the main clip from its start (restarting it if it was playing) and ends a pause.
    void Play(VoiceId inVoice);
    /// Stops the main clip and rewinds it. One-shots are not stopped (see the header notes).
    void Stop(VoiceId inVoice);
    void Pause(VoiceId inVoice);
    void Unpause(VoiceId inVoice);
    bool IsPaused(VoiceId inVoice) const;
    /// Main clip or any one-shot playing, voice not paused.
    bool IsPlaying(VoiceId inVoice) const;
    /// Main clip playing (or paused mid-clip); one-shots not counted.
    bool IsClipPlaying(VoiceId inVoice) const;
    int ActiveOneShots(VoiceId inVoice) const;

    /// Seconds into the main clip (clip time, so pitch 2 advances it twice as fast); 0 when stopped.
    double GetPosition(VoiceId inVoice) const;
    /// Seeks a playing or paused main clip; ignored when it is stopped or past the clip's end.
    void SetPosition(VoiceId inVoice, double inSeconds);

    void SetVolume(VoiceId inVoice, float inVolume);
    float GetVolume(VoiceId inVoice) const;
    /// Playback rate: 1.4 plays 1.4 times faster and higher. Applies to the voice's one-shots too.
    void SetPitch(VoiceId inVoice, float inPitch);
    float GetPitch(VoiceId inVoice) const;
    void SetLoop(VoiceId inVoice, bool inLoop);
    bool GetLoop(VoiceId inVoice) const;
    void SetMute(VoiceId inVoice, bool inMute);
    bool GetMute(VoiceId inVoice) const;

    /// Plays inClip once on top of whatever the voice plays, at voice volume times inVolumeScale.
    void PlayOneShot(VoiceId inVoice, AudioClipPtr inClip, float inVolumeScale = 1.0f);
    void StopOneShots(VoiceId inVoice);

    // ----- global
    /// Gain of the whole output (the listener), 0..1.
    void SetListenerGain(float inGain);
    float GetListenerGain() const { return mListenerGain; }
    /// Holds all output (window focus lost) without changing any voice's state; ResumeAll continues.
    void PauseAll();
    void ResumeAll();
    bool IsAllPaused() const { return mAllPaused; }

    /// Once per frame with the real frame time in seconds.
    void Update(float inDeltaSeconds);

protected:
    struct VoiceSettings {
        AudioClipPtr clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool mute = false;
        bool paused = false;

        float Gain() const { return mute ? 0.0f : volume; }
    };

    AudioDevice() = default;

    /// Slot of a live voice, or -1.
    int Resolve(VoiceId inVoice) const;
    VoiceId HandleOf(uint32_t inSlot) const { return mVoices.HandleOf(inSlot); }
    const VoiceSettings &Settings(uint32_t inSlot) const { return mVoices.At(inSlot); }
    bool IsLive(uint32_t inSlot) const { return mVoices.IsAlive(inSlot); }
    uint32_t SlotCapacity() const { return mVoices.Capacity(); }

    // Backend hooks. The base has checked the handle and clamped the values; Settings(slot) already
    // holds the new state when a hook runs.
    virtual bool DoCreateVoice(uint32_t inSlot) = 0;
    virtual void DoDestroyVoice(uint32_t inSlot) = 0;
    virtual void DoSetClip(uint32_t inSlot) = 0;
    virtual void DoPlay(uint32_t inSlot) = 0;
    virtual void DoStop(uint32_t inSlot) = 0;
    virtual void DoPause(uint32_t inSlot) = 0;
    virtual void DoUnpause(uint32_t inSlot) = 0;
    virtual bool DoIsClipPlaying(uint32_t inSlot) const = 0;
    virtual int DoActiveOneShots(uint32_t inSlot) const = 0;
    virtual double DoGetPosition(uint32_t inSlot) const = 0;
    virtual void DoSetPosition(uint32_t inSlot, double inSeconds) = 0;
    virtual void DoApplyGain(uint32_t inSlot) = 0;
    virtual void DoApplyPitch(uint32_t inSlot) = 0;
    virtual void DoApplyLoop(uint32_t inSlot) = 0;
    virtual void DoPlayOneShot(uint32_t inSlot, const AudioClipPtr &inClip, float inVolumeScale) = 0;
    virtual void DoStopOneShots(uint32_t inSlot) = 0;
    virtual void DoSetListenerGain(float inGain) = 0;
    virtual void DoPauseAll() = 0;
    virtual void DoResumeAll() = 0;
    virtual void DoUpdate(float inDeltaSeconds) = 0;

private:
    VoiceSettings *Live(VoiceId inVoice, int &outSlot);
    void EndIdlePause(uint32_t inSlot);

    SlotPool<VoiceSettings, VoiceId> mVoices;
    float mListenerGain = 1.0f;
    bool mAllPaused = false;
};

/// The game's device: OpenAL when inPreferReal and a device that plays opens, otherwise the null
/// device (one log line says why; OpenAL Soft's own null driver counts as no device). Never returns null.
std::unique_ptr<AudioDevice> CreateAudioDevice(bool inPreferReal);

} // namespace eng
