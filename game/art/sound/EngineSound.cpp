// The bike's engine hum. The bike drives its pitch from the throttle, so this is recorded "at idle":
// a steady firing note whose harmonics and exhaust noise all speed up together when played faster.
//
// Seamless by construction: the loop holds a whole number of firing cycles, every harmonic is a whole
// multiple of the fundamental, cycle-to-cycle variation is interpolated around the loop, and the noise
// is filtered circularly.
#include "game/art/sound/Recipes.h"

#include "engine/audio/synth/Dsp.h"

#include <array>
#include <cmath>

namespace art {

using namespace eng;
using namespace eng::synth;

namespace {

constexpr int kCycles = 160; // 2 s at 80 Hz
constexpr int kHarmonics = 28;
constexpr int kTableSize = 4096;

float Formant(float inHz, float inCentre, float inWidth) {
    const float x = (inHz - inCentre) / inWidth;
    return std::exp(-x * x);
}

} // namespace

size_t EngineSoundFrames() {
    static_assert(kAudioSampleRate % 100 == 0);
    constexpr int f0 = int(kEngineFundamentalHz);
    static_assert(f0 == kEngineFundamentalHz, "the loop needs a whole-number fundamental");
    return size_t(kCycles) * kAudioSampleRate / f0;
}

std::vector<float> MakeEngineSound(uint32_t inSeed) {
    constexpr int f0 = int(kEngineFundamentalHz);
    const size_t frames = EngineSoundFrames();
    Rng rng(inSeed ^ 0xE4617E5u);

    // One firing cycle, additively: a falling spectrum with two exhaust resonances.
    std::array<float, kTableSize + 1> table{};
    for (int h = 1; h <= kHarmonics; ++h) {
        const float hz = float(h * f0);
        float a = 1.0f / std::pow(float(h), 0.75f);
        a *= 1.0f + 1.6f * Formant(hz, 650.0f, 260.0f) + 0.7f * Formant(hz, 1450.0f, 350.0f);
        if (h == 2) a *= 0.9f;
        const float phase = rng.Uniform();
        for (int i = 0; i <= kTableSize; ++i)
            table[size_t(i)] += a * Sin01((float(h) * float(i) / kTableSize + phase));
    }

    // Each firing is a little stronger or weaker than the last; eased across the cycle, wrapping.
    std::array<float, kCycles> strength;
    for (float &s : strength) s = rng.Range(0.86f, 1.14f);

    // Exhaust hiss: band-passed noise, filtered twice around the loop so the wrap sees settled state.
    std::vector<float> noise(frames);
    for (float &v : noise) v = rng.Bipolar();
    Svf band;
    band.Set(900.0f, 0.8f);
    std::vector<float> hiss(frames);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < frames; ++i) {
            band.Process(noise[i]);
            hiss[i] = band.Band();
        }
    }

    // "A little noise": the hiss sits well below the tone whatever the filter's gain.
    double toneEnergy = 0.0, hissEnergy = 0.0;
    for (int i = 0; i < kTableSize; ++i) toneEnergy += double(table[size_t(i)]) * table[size_t(i)];
    for (float v : hiss) hissEnergy += double(v) * v;
    const float toneRms = float(std::sqrt(toneEnergy / kTableSize));
    const float hissRms = float(std::sqrt(hissEnergy / double(frames)));
    const float hissGain = hissRms > 0.0f ? 0.25f * toneRms / hissRms : 0.0f;

    std::vector<float> out(frames);
    for (size_t n = 0; n < frames; ++n) {
        const uint64_t cyclePos = uint64_t(n) * uint64_t(f0); // exact: no phase drift over the loop
        const size_t cycle = size_t(cyclePos / kAudioSampleRate);
        const float phase = float(cyclePos % kAudioSampleRate) / float(kAudioSampleRate);
        const float ease = 0.5f - 0.5f * std::cos(kPi * phase);
        const float gain = strength[cycle % kCycles] + (strength[(cycle + 1) % kCycles] - strength[cycle % kCycles]) * ease;

        const float x = phase * kTableSize;
        const size_t i0 = size_t(x);
        const float tone = table[i0] + (table[i0 + 1] - table[i0]) * (x - float(i0));
        // Noise bursts with each firing; a smooth periodic swell, so no edge at the cycle boundary.
        const float swell = 0.5f + 0.5f * std::cos(kTwoPi * (phase - 0.12f));
        const float puff = swell * swell * swell;
        out[n] = gain * (tone + hissGain * 2.0f * puff * hiss[n]);
    }
    return out;
}

} // namespace art
