// Measuring tools for the audio tests: levels, pitch by autocorrelation, loop-wrap continuity, a WAV
// reader for what OpenAL's wave writer captured, and small clips made on the spot.
#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng::test {

float Rms(std::span<const float> inSamples);
float Peak(std::span<const float> inSamples);
/// A clip's samples as floats in [-1, 1).
std::vector<float> ToFloat(const AudioClip &inClip);

/// Fundamental frequency by normalized autocorrelation, searched between inMinHz and inMaxHz, with
/// a guard against octave errors (a lag that is a multiple of the true period correlates as well).
/// Returns 0 when nothing periodic is found (best correlation below 0.5).
double FundamentalHz(std::span<const float> inSamples, int inSampleRate, double inMinHz, double inMaxHz);

/// How much bigger the step from the last sample to the first is than the biggest step anywhere in
/// the inWindow samples on either side of the wrap. A seamless loop gives about 1 or less; a click
/// gives many times more.
double WrapJumpRatio(std::span<const float> inSamples, size_t inWindow = 512);

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> firstChannel;
};
/// Reads 16-bit PCM WAV files, plain or WAVE_FORMAT_EXTENSIBLE (OpenAL's wave writer). Nullopt when the
/// file is missing or not such a WAV.
std::optional<WavData> ReadWav(const std::filesystem::path &inPath);

/// A sine clip (amplitude 0.5), for tests that need a known pitch or length.
AudioClipPtr SineClip(std::string inName, double inSeconds, double inHz, int inSampleRate = kAudioSampleRate);

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &Path() const { return mPath; }
    std::filesystem::path operator/(std::string_view inName) const { return mPath / inName; }

private:
    std::filesystem::path mPath;
};

} // namespace eng::test
