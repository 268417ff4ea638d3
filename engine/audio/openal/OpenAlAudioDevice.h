// The real audio device, on OpenAL Soft.
//
// Each voice owns one OpenAL source for its main clip; one-shots borrow sources from a fixed pool of
// AudioDevice::kMaxOneShots made when the device opens, and Update() gives finished ones back, so playing
// sounds allocates nothing per frame. Clips are uploaded to OpenAL buffers on first use and shared by
// every voice that plays them; a buffer is freed once its clip has died (checked on the next upload).
// Sources are 2D: no distance attenuation, no panning.
//
// A streamed clip (music kept on disk, AudioClip::IsStreamed) is never uploaded whole: its voice queues
// kStreamBuffers buffers of kStreamFrames frames, and Update() refills the ones the mixer has finished,
// wrapping to the start for a loop, so about 0.75 s of it is in memory at a time. A frame that comes
// late (a level load) lets the queue run dry; the stream starts again where it stopped on the next
// Update, so a long stall is heard as a gap, never as the end of the song.
//
// Lifecycle: Open() makes the device and its context current for the process; only one can be open at a
// time (a second Open() fails). Destroying the device stops every sound and frees every OpenAL object.
// PauseAll()/ResumeAll() pause the whole mixer (ALC_SOFT_pause_device), falling back to pausing sources.
//
// Failure modes: Open() returns null with a reason when no device or context can be made (a machine
// without a sound card, or OpenAL Soft's own null driver when CreateAudioDevice() asks; it then uses
// the null device). A clip that cannot be uploaded
// (out of memory) logs an error and plays as silence. OpenAL's own mixer runs in real time on its own
// thread: a clip ends by the wall clock, and IsPlaying() reads the mixer's state directly.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class OpenAlAudioDevice final : public AudioDevice {
public:
    static constexpr int kStreamBuffers = 4;
    static constexpr size_t kStreamFrames = 8192;

    /// The name OpenAL Soft gives its null driver: it mixes in real time on its own thread and sends
    /// the result nowhere.
    static constexpr std::string_view kNullOutputName = "No Output";

    /// Opens the default output device. Null, with outWhy saying why, when none can be used. Given
    /// outRefusedNullOutput, the null driver (kNullOutputName) is refused too, before any context is
    /// made, and *outRefusedNullOutput says whether that was the reason: the game runs silent then, as
    /// on a machine without a sound card, instead of paying a mixer nobody hears. Without it (this
    /// device's own tests, which mix on that driver) the null driver opens like any other.
    static std::unique_ptr<OpenAlAudioDevice> Open(std::string &outWhy, bool *outRefusedNullOutput = nullptr);
    ~OpenAlAudioDevice() override;

    AudioBackend Backend() const override { return AudioBackend::OpenAl; }
    const std::string &DeviceName() const;
    /// OpenAL buffers held: one per clip uploaded, a dead clip's included until the next upload frees it.
    int BufferCount() const;
    /// Pool sources lent to one-shots and not yet given back by Update().
    int BusyOneShotSources() const;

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
    void DoApplyGain(uint32_t inSlot) override;
    void DoApplyPitch(uint32_t inSlot) override;
    void DoApplyLoop(uint32_t inSlot) override;
    void DoPlayOneShot(uint32_t inSlot, const AudioClipPtr &inClip, float inVolumeScale) override;
    void DoStopOneShots(uint32_t inSlot) override;
    void DoSetListenerGain(float inGain) override;
    void DoPauseAll() override;
    void DoResumeAll() override;
    void DoUpdate(float inDeltaSeconds) override;

private:
    struct State;
    explicit OpenAlAudioDevice(std::unique_ptr<State> inState);

    std::unique_ptr<State> mAl;
};

} // namespace eng
