// An immutable piece of sound: mono 16-bit PCM with a name.
//
// Clips are shared, never copied: whoever plays one holds a std::shared_ptr<const AudioClip>, so a clip
// stays alive while any voice (or a one-shot) still uses it, and the audio device may keep an uploaded
// copy keyed on it. Nothing changes a clip after Create().
//
// Failure modes: Create() with a sample rate outside 8 kHz..192 kHz is a programmer error (assert).
// An empty clip is allowed; it has length 0 and plays as an instant, silent end.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

/// Every clip the game makes itself is at this rate, and the null device mixes at it.
inline constexpr int kAudioSampleRate = 44100;

class AudioClip {
    struct Private {};

public:
    static std::shared_ptr<const AudioClip> Create(std::string inName, int inSampleRate,
                                                   std::vector<int16_t> inSamples);
    /// Converts [-1, 1] floats to 16-bit (values outside are clamped, NaN becomes 0).
    static std::shared_ptr<const AudioClip> FromFloat(std::string inName, int inSampleRate,
                                                      std::span<const float> inSamples);

    AudioClip(Private, std::string inName, int inSampleRate, std::vector<int16_t> inSamples);

    const std::string &Name() const { return mName; }
    int SampleRate() const { return mSampleRate; }
    int FrameCount() const { return int(mSamples.size()); }
    /// Seconds at pitch 1.
    double Length() const { return double(mSamples.size()) / double(mSampleRate); }
    std::span<const int16_t> Samples() const { return mSamples; }

    /// Sample value in [-1, 1) at a time into the clip, linearly interpolated. With inWrap the clip is
    /// treated as a loop (the last sample blends into the first); otherwise time past the end reads 0.
    float SampleAt(double inSeconds, bool inWrap) const;

private:
    std::string mName;
    int mSampleRate;
    std::vector<int16_t> mSamples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace eng
