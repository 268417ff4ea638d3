#include "engine/audio/AudioClip.h"

#include "engine/core/Assert.h"

#include <cmath>

namespace eng {

AudioClip::AudioClip(Private, std::string inName, int inSampleRate, std::vector<int16_t> inSamples)
    : mName(std::move(inName)), mSampleRate(inSampleRate), mSamples(std::move(inSamples)) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string inName, int inSampleRate,
                                                   std::vector<int16_t> inSamples) {
    ENG_ASSERT(inSampleRate >= 8000 && inSampleRate <= 192000, "audio clip sample rate out of range");
    return std::make_shared<const AudioClip>(Private{}, std::move(inName), inSampleRate, std::move(inSamples));
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string inName, int inSampleRate,
                                                      std::span<const float> inSamples) {
    std::vector<int16_t> pcm(inSamples.size());
    for (size_t i = 0; i < inSamples.size(); ++i) {
        float v = inSamples[i];
        if (!(v == v)) v = 0.0f; // NaN
        v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        pcm[i] = int16_t(std::lrint(v * 32767.0f));
    }
    return Create(std::move(inName), inSampleRate, std::move(pcm));
}

float AudioClip::SampleAt(double inSeconds, bool inWrap) const {
    const size_t n = mSamples.size();
    if (n == 0) return 0.0f;
    double pos = inSeconds * mSampleRate;
    if (inWrap) {
        pos = std::fmod(pos, double(n));
        if (pos < 0.0) pos += double(n);
    } else if (pos < 0.0 || pos >= double(n)) {
        return 0.0f;
    }
    size_t i0 = size_t(pos);
    if (i0 >= n) i0 = n - 1; // fmod can round up to n
    const float frac = float(pos - double(i0));
    size_t i1 = i0 + 1;
    const float a = mSamples[i0] * (1.0f / 32768.0f);
    float b = 0.0f;
    if (i1 < n) b = mSamples[i1] * (1.0f / 32768.0f);
    else if (inWrap) b = mSamples[0] * (1.0f / 32768.0f);
    return a + (b - a) * frac;
}

} // namespace eng
