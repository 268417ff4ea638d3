/*
 * Makes clips and turns a position, in frames or seconds, into samples. The factories fill in one
 * source each: the samples themselves, a maker or a stream. Samples() turns the last two into
 * memory on its first call and sets mMade, after which every read comes from that memory. Until
 * then ReadFrames() takes a streamed clip straight from its stream, while SampleAt() loads any
 * clip whole.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioStream::~AudioStream() = default;

// std::make_shared needs a constructor it can reach, so this one is public; the private tag type
// marks it as meant for the factories.
AudioClip::AudioClip(Private, std::string inName, int inSampleRate, size_t inFrames)
    : mName(std::move(inName)), mSampleRate(inSampleRate), mFrames(inFrames) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string inName, int inSampleRate,
                                                   std::vector<int16_t> inSamples) {
    ENG_ASSERT(inSampleRate >= 8000 && inSampleRate <= 192000, "audio clip sample rate out of range");
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(inName), inSampleRate, inSamples.size());
    clip->mSamples = std::move(inSamples);
    clip->mMade = true;
    return clip;
}

std::vector<int16_t> AudioClip::ToPcm(std::span<const float> inSamples) {
    std::vector<int16_t> pcm(inSamples.size());
    for (size_t i = 0; i < inSamples.size(); ++i) {
        float v = inSamples[i];
        // NaN has to go before the clamp: both comparisons there are false for it, so it would
        // pass through to lrint.
        if (!(v == v)) v = 0.0f; // NaN
        v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        // Scaling by 32767 keeps 1.0 inside int16_t, where 32768 would not fit; -1.0 becomes
        // -32767.
        pcm[i] = int16_t(std::lrint(v * 32767.0f));
    }
    return pcm;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string inName, int inSampleRate,
                                                      std::span<const float> inSamples) {
    return Create(std::move(inName), inSampleRate, ToPcm(inSamples));
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(std::string inName, int inSampleRate, size_t inFrames,
                                                           Maker inMake) {
    ENG_ASSERT(inSampleRate >= 8000 && inSampleRate <= 192000, "audio clip sample rate out of range");
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(inName), inSampleRate, inFrames);
    clip->mMake = std::move(inMake);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::CreateStreamed(std::string inName, int inSampleRate, size_t inFrames,
                                                           std::shared_ptr<const AudioStream> inStream) {
    ENG_ASSERT(inSampleRate >= 8000 && inSampleRate <= 192000, "audio clip sample rate out of range");
    ENG_ASSERT(inStream != nullptr, "a streamed clip needs a stream");
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(inName), inSampleRate, inFrames);
    clip->mStream = std::move(inStream);
    return clip;
}

std::span<const int16_t> AudioClip::Samples() const {
    if (!mMade) {
        if (mStream) {
            // Zeroed first, because a short Read() leaves the rest of the buffer untouched and
            // that rest must be silence.
            mSamples.assign(mFrames, 0);
            mStream->Read(0, mSamples);
        } else {
            mSamples = mMake ? mMake() : std::vector<int16_t>{};
            // The maker is needed only once; dropping it frees whatever it captured.
            mMake = nullptr;
            if (mSamples.size() != mFrames) {
                Log::Warning("Audio: clip '{}' was made {} frames long, {} were promised", mName, mSamples.size(),
                             mFrames);
                // ReadFrames() and SampleAt() check their indexes against mFrames, so the vector
                // must have exactly that many samples.
                mSamples.resize(mFrames, 0);
            }
        }
        mMade = true;
    }
    return mSamples;
}

size_t AudioClip::ReadFrames(size_t inFirst, std::span<int16_t> outFrames) const {
    // This check also keeps the unsigned subtraction below from wrapping. With 1000 frames, a read
    // of 256 from frame 900 gives 100.
    if (inFirst >= mFrames) return 0;
    const size_t n = std::min(outFrames.size(), mFrames - inFirst);
    if (mStream && !mMade) return mStream->Read(inFirst, outFrames.first(n));
    const std::span<const int16_t> all = Samples();
    std::copy_n(all.begin() + ptrdiff_t(inFirst), n, outFrames.begin());
    return n;
}

float AudioClip::SampleAt(double inSeconds, bool inWrap) const {
    const size_t n = mFrames;
    // An empty clip would otherwise reach fmod with a divisor of 0 and then read samples[0].
    if (n == 0) return 0.0f;
    const std::span<const int16_t> samples = Samples();
    double pos = inSeconds * mSampleRate;
    if (inWrap) {
        pos = std::fmod(pos, double(n));
        // fmod keeps the sign of its input: in a clip of 1000 frames, position -250 stays -250 and
        // becomes 750 here.
        if (pos < 0.0) pos += double(n);
    } else if (pos < 0.0 || pos >= double(n)) {
        return 0.0f;
    }
    size_t i0 = size_t(pos);
    if (i0 >= n) i0 = n - 1; // fmod can round up to n
    const float frac = float(pos - double(i0));
    size_t i1 = i0 + 1;
    const float a = samples[i0] * (1.0f / 32768.0f);
    // Without wrap the last frame fades towards 0: a last sample of 16384 (0.5), read halfway past
    // it, gives 0.25.
    float b = 0.0f;
    if (i1 < n) b = samples[i1] * (1.0f / 32768.0f);
    else if (inWrap) b = samples[0] * (1.0f / 32768.0f);
    return a + (b - a) * frac;
}

} // namespace eng
