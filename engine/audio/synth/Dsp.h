// Small signal-processing pieces the game's sound recipes are built from (internal to engine/audio).
//
// Everything is deterministic: randomness comes only from Rng, seeded by the caller, and no function
// reads a clock or global state. All audio here is mono float at kAudioSampleRate.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace eng::synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;
inline constexpr float kRate = float(kAudioSampleRate);

/// PCG32: small, fast, and the same sequence on every platform for a given seed.
class Rng {
public:
    explicit Rng(uint64_t inSeed) {
        mState = 0;
        Next();
        mState += inSeed + 0x853c49e6748fea9bULL;
        Next();
    }
    uint32_t Next() {
        const uint64_t old = mState;
        mState = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    /// [0, 1)
    float Uniform() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
    /// [-1, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float inLo, float inHi) { return inLo + (inHi - inLo) * Uniform(); }
    /// Integer in [inLo, inHi], both included.
    int Int(int inLo, int inHi) { return inLo + int(Next() % uint32_t(inHi - inLo + 1)); }
    bool Chance(float inP) { return Uniform() < inP; }

private:
    uint64_t mState;
};

/// floor() without a library call (the x86-64 baseline has no rounding instruction). |x| < 2^31.
inline float FastFloor(float inX) {
    const float t = float(int32_t(inX));
    return t > inX ? t - 1.0f : t;
}

/// sin(2 pi inPhase) for any phase, from plain arithmetic (libm's sinf picks CPU-specific code paths;
/// this gives the same bits everywhere, and is faster). Error below 4e-6.
inline float Sin01(float inPhase) {
    float x = inPhase - FastFloor(inPhase + 0.5f); // [-0.5, 0.5)
    if (x > 0.25f) x = 0.5f - x;
    else if (x < -0.25f) x = -0.5f - x;
    const float y = kTwoPi * x; // [-pi/2, pi/2]
    const float y2 = y * y;
    return y * (1.0f + y2 * (-1.0f / 6.0f + y2 * (1.0f / 120.0f + y2 * (-1.0f / 5040.0f + y2 * (1.0f / 362880.0f)))));
}

/// An exponential decay exp(-rate t), advanced one sample per Next() by a multiply instead of an exp.
class Decay {
public:
    explicit Decay(float inPerSecond) : mStep(std::exp(-inPerSecond / kRate)) {}
    float Next() {
        const float v = mValue;
        mValue *= mStep;
        return v;
    }

private:
    float mValue = 1.0f;
    float mStep;
};

inline float MidiHz(float inNote) { return 440.0f * std::exp2((inNote - 69.0f) / 12.0f); }

/// PolyBLEP residual for band-limited saw and square edges (t = phase in [0,1), dt = phase step).
inline float PolyBlep(float inT, float inDt) {
    if (inT < inDt) {
        const float x = inT / inDt;
        return x + x - x * x - 1.0f;
    }
    if (inT > 1.0f - inDt) {
        const float x = (inT - 1.0f) / inDt;
        return x * x + x + x + 1.0f;
    }
    return 0.0f;
}

inline float Saw(float inPhase, float inDt) { return 2.0f * inPhase - 1.0f - PolyBlep(inPhase, inDt); }

inline float Pulse(float inPhase, float inDt, float inWidth) {
    float v = inPhase < inWidth ? 1.0f : -1.0f;
    v += PolyBlep(inPhase, inDt);
    float t2 = inPhase - inWidth;
    if (t2 < 0.0f) t2 += 1.0f;
    v -= PolyBlep(t2, inDt);
    return v;
}

/// Phase into [0, 1). Branches rather than floors: oscillators call it every sample with a phase just
/// past 1, and a floor would sit on the loop-carried path (it made every oscillator ~3x slower).
inline float Wrap01(float inPhase) {
    if (inPhase >= 1.0f) [[unlikely]] {
        inPhase -= 1.0f;
        if (inPhase >= 1.0f) inPhase -= FastFloor(inPhase);
    } else if (inPhase < 0.0f) [[unlikely]] {
        inPhase -= FastFloor(inPhase);
        if (inPhase >= 1.0f) inPhase = 0.0f; // -tiny rounds to 1
    }
    return inPhase;
}

/// Zero-delay-feedback state-variable filter (Simper's form): stable under fast cutoff sweeps.
class Svf {
public:
    void Set(float inCutoffHz, float inQ) {
        const float fc = inCutoffHz < 20.0f ? 20.0f : (inCutoffHz > kRate * 0.45f ? kRate * 0.45f : inCutoffHz);
        mG = std::tan(kPi * fc / kRate);
        mK = 1.0f / inQ;
        mA1 = 1.0f / (1.0f + mG * (mG + mK));
        mA2 = mG * mA1;
        mA3 = mG * mA2;
    }
    /// Processes one sample; read Low(), Band(), High() afterwards.
    void Process(float inX) {
        const float v3 = inX - mIc2;
        const float v1 = mA1 * mIc1 + mA2 * v3;
        const float v2 = mIc2 + mA2 * mIc1 + mA3 * v3;
        mIc1 = 2.0f * v1 - mIc1;
        mIc2 = 2.0f * v2 - mIc2;
        mLow = v2;
        mBand = v1;
        mHigh = inX - mK * v1 - v2;
    }
    float Low() const { return mLow; }
    float Band() const { return mBand; }
    float High() const { return mHigh; }

private:
    float mG = 0, mK = 1, mA1 = 0, mA2 = 0, mA3 = 0;
    float mIc1 = 0, mIc2 = 0;
    float mLow = 0, mBand = 0, mHigh = 0;
};

/// Attack-decay-sustain-release level at time inT of a note held for inHold seconds (release after).
inline float Adsr(float inT, float inHold, float inA, float inD, float inS, float inR) {
    auto held = [&](float t) {
        if (t < inA) return t / inA;
        t -= inA;
        if (t < inD) return 1.0f + (inS - 1.0f) * (t / inD);
        return inS;
    };
    if (inT < 0.0f) return 0.0f;
    if (inT < inHold) return held(inT);
    const float r = inT - inHold;
    if (r >= inR) return 0.0f;
    return held(inHold) * (1.0f - r / inR);
}

/// A mono buffer that either wraps (a loop: whatever rings past the end continues at the start, which
/// is what makes a loop seamless) or drops samples past its end (a one-shot).
class Track {
public:
    Track(size_t inFrames, bool inCircular) : mData(inFrames, 0.0f), mCircular(inCircular) {}

    size_t Size() const { return mData.size(); }
    bool Circular() const { return mCircular; }
    /// Index of inIndex in the buffer (wrapped on a circular track, -1 when past a one-shot's end).
    int64_t Wrap(int64_t inIndex) const {
        const int64_t n = int64_t(mData.size());
        if (mCircular) {
            inIndex %= n;
            return inIndex < 0 ? inIndex + n : inIndex;
        }
        return (inIndex < 0 || inIndex >= n) ? -1 : inIndex;
    }
    float &operator[](size_t inIndex) { return mData[inIndex]; }
    float operator[](size_t inIndex) const { return mData[inIndex]; }
    std::vector<float> &Data() { return mData; }
    const std::vector<float> &Data() const { return mData; }

    /// Adds inOther scaled by inGain, sample by sample (same size).
    void Mix(const Track &inOther, float inGain) {
        for (size_t i = 0; i < mData.size() && i < inOther.mData.size(); ++i) mData[i] += inOther.mData[i] * inGain;
    }

private:
    std::vector<float> mData;
    bool mCircular;
};

inline size_t Frames(double inSeconds) { return size_t(std::llround(inSeconds * kAudioSampleRate)); }

/// Scales so the largest magnitude is inPeak (a silent buffer stays silent).
inline void NormalizePeak(std::vector<float> &ioSamples, float inPeak) {
    float peak = 0.0f;
    for (float v : ioSamples) {
        const float a = v < 0.0f ? -v : v;
        if (a > peak) peak = a;
    }
    if (peak <= 0.0f) return;
    const float g = inPeak / peak;
    for (float &v : ioSamples) v *= g;
}

/// Gentle saturation that leaves quiet material untouched and rounds off peaks: a rational tanh,
/// exact at 0 and +-3, reaching +-1 there and staying flat beyond.
inline float SoftClip(float inX) {
    if (inX >= 3.0f) return 1.0f;
    if (inX <= -3.0f) return -1.0f;
    const float x2 = inX * inX;
    return inX * (27.0f + x2) / (27.0f + 9.0f * x2);
}

} // namespace eng::synth
