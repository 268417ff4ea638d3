// The audio device without sound hardware: it keeps time instead of mixing, and remembers what played.
//
// Used when no real device opens, and by every test that checks what the game plays. Time is simulated:
// Update(dt) advances every playing sound by dt times pitch of clip time, so a non-looping clip of length L
// at pitch p stops reporting IsPlaying after L/p seconds of updates. PauseAll() freezes that time.
//
// What tests can read:
// - Events(): every play, stop, pause, unpause, one-shot and natural end, with the clip's name and the
//   voice's volume, pitch and mute at that moment, stamped with the simulated time.
// - PlayingSounds(): the sounds playing right now (main clips and one-shots) with their effective gain
//   (voice volume, one-shot scale, mute and listener gain multiplied) and pitch.
// - RenderMix(): a software mix (mono, kAudioSampleRate) of the next N samples, which also advances time
//   exactly like Update(N / rate). Linear interpolation; good enough to measure, not to ship.
//
// The event log grows until ClearEvents(); it is meant for tests and short sessions.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEvent.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class NullAudioDevice final : public AudioDevice {
public:
    struct PlayingSound {
        VoiceId voice;
        std::string clipName;
        bool oneShot = false;
        double position = 0.0; ///< seconds into the clip
        float gain = 0.0f;     ///< what reaches the output (0 when muted)
        float pitch = 1.0f;
    };

    NullAudioDevice();
    ~NullAudioDevice() override;

    AudioBackend Backend() const override { return AudioBackend::Null; }

    const std::vector<AudioEvent> &Events() const { return mEvents; }
    void ClearEvents() { mEvents.clear(); }
    /// Events of one kind, optionally only those of one clip name.
    int CountEvents(AudioEventKind inKind, std::string_view inClipName = {}) const;

    /// Main clips and one-shots of voices that are not paused. PauseAll() does not empty this list (the
    /// sounds are held, not stopped); IsAllPaused() tells.
    std::vector<PlayingSound> PlayingSounds() const;
    /// Simulated seconds since the device was created (frozen while all is paused).
    double Time() const { return mTime; }

    /// Mixes the next outMix.size() samples and advances time by as much. Silence while all is paused.
    void RenderMix(std::span<float> outMix);

protected:
    bool DoCreateVoice(uint32_t inSlot) override;
    void DoDestroyVoice(uint32_t inSlot) override;
    void DoSetClip(uint32_t inSlot) override;
    void DoPlay(uint32_t inSlot) override;
    void DoStop(uint32_t inSlot) override;
    void DoPause(uint32_t inSlot) override;
    void DoUnpause(uint32_t inSlot) override;
    bool DoIsClipPlaying(uint32_t inSlot) const override;
    int DoActiveOneShots(uint32_t inSlot) const override;
    double DoGetPosition(uint32_t inSlot) const override;
    void DoSetPosition(uint32_t inSlot, double inSeconds) override;
    void DoApplyGain(uint32_t) override {}
    void DoApplyPitch(uint32_t) override {}
    void DoApplyLoop(uint32_t) override {}
    void DoPlayOneShot(uint32_t inSlot, const AudioClipPtr &inClip, float inVolumeScale) override;
    void DoStopOneShots(uint32_t inSlot) override;
    void DoSetListenerGain(float) override {}
    void DoPauseAll() override {}
    void DoResumeAll() override {}
    void DoUpdate(float inDeltaSeconds) override;

private:
    struct MainState {
        bool active = false;
        double position = 0.0;
    };
    struct OneShot {
        bool active = false;
        uint32_t slot = 0;
        AudioClipPtr clip;
        float volumeScale = 1.0f;
        double position = 0.0;
        uint64_t order = 0;
    };

    void Record(AudioEventKind inKind, uint32_t inSlot, const AudioClip *inClip, float inVolumeScale = 1.0f);
    /// Advances every sound by inDelta seconds of real time; records natural ends.
    void Advance(double inDelta);

    std::vector<MainState> mMain;
    std::array<OneShot, kMaxOneShots> mOneShots;
    std::vector<AudioEvent> mEvents;
    uint64_t mOneShotCounter = 0;
    double mTime = 0.0;
};

} // namespace eng
