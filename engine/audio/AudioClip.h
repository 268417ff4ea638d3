// An immutable piece of sound: mono 16-bit PCM with a name.
//
// Clips are shared, never copied: whoever plays one holds a std::shared_ptr<const AudioClip>, so a clip
// stays alive while any voice (or a one-shot) still uses it, and the audio device may keep an uploaded
// copy keyed on it. Nothing changes what a clip sounds like after it is created.
//
// Three forms, one interface:
// - held: the samples are in memory from the start (Create, FromFloat);
// - deferred: the length is known, the samples are made the first time someone asks for them
//   (Samples(), SampleAt(), ReadFrames()). A device that only keeps time (the null device) needs the
//   length alone, so nothing is synthesized for it unless a test listens;
// - streamed: the samples stay on disk and are read in pieces (ReadFrames); a playing device queues
//   a few small buffers of it at a time. Samples() still works (it reads the whole clip into memory
//   once), for tools and tests.
// Length(), FrameCount() and Name() never make or read samples.
//
// Threading: the first Samples() of a deferred or streamed clip makes its samples; call it on the main
// thread (as every device does).
//
// Failure modes: Create() with a sample rate outside 8 kHz..192 kHz is a programmer error (assert).
// An empty clip is allowed; it has length 0 and plays as an instant, silent end. A deferred clip whose
// maker gives another length than promised is cut or padded with silence to the promised length (one
// warning), so what plays always matches what the null device timed; a stream that cannot be read
// reads as silence.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

/// Every clip the game makes itself is at this rate, and the null device mixes at it.
inline constexpr int kAudioSampleRate = 44100;

/// Frames of a clip kept outside memory (a file), read in pieces.
class AudioStream {
public:
    virtual ~AudioStream();
    /// Reads frames [inFirst, inFirst + outFrames.size()); returns how many were read (fewer only at
    /// the end or on a read error, the rest left untouched).
    virtual size_t Read(size_t inFirst, std::span<int16_t> outFrames) const = 0;
};

class AudioClip {
    struct Private {};

public:
    /// Makes a deferred clip's samples.
    using Maker = std::function<std::vector<int16_t>()>;

    static std::shared_ptr<const AudioClip> Create(std::string inName, int inSampleRate,
                                                   std::vector<int16_t> inSamples);
    /// Converts [-1, 1] floats to 16-bit (values outside are clamped, NaN becomes 0).
    static std::shared_ptr<const AudioClip> FromFloat(std::string inName, int inSampleRate,
                                                      std::span<const float> inSamples);
    static std::vector<int16_t> ToPcm(std::span<const float> inSamples);
    /// A clip of inFrames frames whose samples inMake makes when they are first asked for.
    static std::shared_ptr<const AudioClip> CreateDeferred(std::string inName, int inSampleRate, size_t inFrames,
                                                           Maker inMake);
    /// A clip of inFrames frames read from inStream as it plays.
    static std::shared_ptr<const AudioClip> CreateStreamed(std::string inName, int inSampleRate, size_t inFrames,
                                                           std::shared_ptr<const AudioStream> inStream);

    AudioClip(Private, std::string inName, int inSampleRate, size_t inFrames);

    const std::string &Name() const { return mName; }
    int SampleRate() const { return mSampleRate; }
    int FrameCount() const { return int(mFrames); }
    /// Seconds at pitch 1.
    double Length() const { return double(mFrames) / double(mSampleRate); }
    /// Every sample; makes (deferred) or reads (streamed) them on the first call.
    std::span<const int16_t> Samples() const;
    /// Whether the samples are in memory now.
    bool HasSamples() const { return mMade; }
    /// Whether a playing device should read this clip in pieces rather than upload it whole.
    bool IsStreamed() const { return mStream != nullptr; }
    /// Frames [inFirst, inFirst + outFrames.size()) clipped to the clip; returns how many were copied.
    size_t ReadFrames(size_t inFirst, std::span<int16_t> outFrames) const;

    /// Sample value in [-1, 1) at a time into the clip, linearly interpolated. With inWrap the clip is
    /// treated as a loop (the last sample blends into the first); otherwise time past the end reads 0.
    float SampleAt(double inSeconds, bool inWrap) const;

private:
    std::string mName;
    int mSampleRate;
    size_t mFrames = 0;
    mutable std::vector<int16_t> mSamples;
    mutable bool mMade = false;
    mutable Maker mMake;
    std::shared_ptr<const AudioStream> mStream;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace eng
