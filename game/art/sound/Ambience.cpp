// The airport's background voice-overs, played now and then under the level music: the terminal's
// announcement chime, an announcement with its chime, a burst of tower radio and a jet passing over.
// The voices are not words: a pitched buzz shaped by moving vowel formants into syllables, then
// coloured like a loudspeaker (or a radio), so they read as "someone talking over there".
#include "game/art/sound/Recipes.h"

#include "engine/audio/synth/Instrument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace art {

using namespace eng;
using namespace eng::synth;

namespace {

using I = Instrument;

// How long each voice-over lasts: its recipe makes exactly this much, and the null device times it
// from here without making it.
struct AmbienceLength {
    std::string_view name;
    double seconds;
};
constexpr AmbienceLength kLengths[] = {
    {"AirportChime", 3.0}, {"AirportAnnounce", 3.9}, {"AirportRadio", 2.5}, {"JetFlyover", 3.9}};

double AmbienceSeconds(std::string_view inName) {
    for (const AmbienceLength &l : kLengths)
        if (l.name == inName) return l.seconds;
    return 0.0;
}

struct Vowel {
    float f1, f2;
};
// Rough first and second formants of a, e, i, o, u, and the neutral vowel.
constexpr std::array<Vowel, 6> kVowels{{{780, 1250}, {480, 1900}, {320, 2250}, {520, 900}, {350, 780}, {560, 1450}}};

// Fades the last few milliseconds to silence, whatever was still sounding.
std::vector<float> Finish(Track &ioTrack, double inFade = 0.02) {
    std::vector<float> out = std::move(ioTrack.Data());
    const size_t fade = std::min<size_t>(out.size(), Frames(inFade));
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / float(fade);
    return out;
}

/// The two-note "ding-dong" (or three-note) chime of a terminal's loudspeakers: a soft bell doubled by
/// an electric piano, so it rings without clanging.
void Chime(Track &ioTrack, double inStart, std::initializer_list<float> inNotes, double inStep, float inGain, Rng &ioRng) {
    double t = inStart;
    for (float n : inNotes) {
        RenderNote(ioTrack, I::EPiano, {t, 0.9, n, 0.8f}, 0.55f * inGain, ioRng);
        RenderNote(ioTrack, I::Bell, {t, 0.5, n + 12.0f, 0.5f}, 0.18f * inGain, ioRng);
        RenderNote(ioTrack, I::Marimba, {t, 0.2, n, 0.7f}, 0.3f * inGain, ioRng);
        t += inStep;
    }
}

struct VoiceDesc {
    double start = 0.0, length = 2.0;
    float pitchHz = 150.0f;      ///< speaking pitch at the phrase's start
    float syllablesPerSecond = 4.5f;
    float lowHz = 300.0f, highHz = 3400.0f; ///< the loudspeaker's (or radio's) band
    float gain = 1.0f;
};

/// A made-up phrase added to ioTrack: syllables of buzz through two moving formants, with a breath
/// of noise at each onset, the pitch falling gently to the end as a sentence does.
void Voice(Track &ioTrack, const VoiceDesc &inDesc, Rng &ioRng) {
    const size_t first = Frames(inDesc.start), count = Frames(inDesc.length);
    // The syllable plan: onsets, lengths and vowels, with a short pause after some words.
    struct Syllable {
        float at, length;
        Vowel from, to;
        float stress;
    };
    std::vector<Syllable> plan;
    float t = 0.0f;
    while (t < float(inDesc.length) - 0.2f) {
        const float len = ioRng.Range(0.6f, 1.2f) / inDesc.syllablesPerSecond;
        const Vowel a = kVowels[size_t(ioRng.Int(0, int(kVowels.size()) - 1))];
        const Vowel b = kVowels[size_t(ioRng.Int(0, int(kVowels.size()) - 1))];
        plan.push_back({t, len, a, b, ioRng.Range(0.6f, 1.0f)});
        t += len + (ioRng.Chance(0.22f) ? ioRng.Range(0.12f, 0.25f) : 0.02f);
    }
    Svf f1, f2, breath, lowCut, highCut;
    breath.Set(3500.0f, 0.7f);
    lowCut.Set(inDesc.lowHz, 0.7f);
    highCut.Set(inDesc.highHz, 0.7f);
    float phase = 0.0f;
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        const float s = float(i) / kRate;
        const float u = s / float(inDesc.length);
        while (next + 1 < plan.size() && s >= plan[next + 1].at) ++next;
        const Syllable &syl = plan[next];
        const float local = s - syl.at;
        // Level: quick attack, a little decay, release at the syllable's end; silent in pauses.
        float env = 0.0f;
        if (local >= 0.0f && local < syl.length) {
            const float attack = std::min(1.0f, local / 0.018f);
            const float release = std::min(1.0f, (syl.length - local) / 0.035f);
            env = attack * release * (0.75f + 0.25f * std::exp(-local * 8.0f)) * syl.stress;
        }
        const float glide = std::clamp(local / std::max(syl.length, 0.01f), 0.0f, 1.0f);
        if (i % 16 == 0) {
            f1.Set(syl.from.f1 + (syl.to.f1 - syl.from.f1) * glide, 6.0f);
            f2.Set(syl.from.f2 + (syl.to.f2 - syl.from.f2) * glide, 8.0f);
        }
        // Intonation: a gentle fall over the sentence, a lift on stressed syllables.
        const float hz = inDesc.pitchHz * (1.0f - 0.18f * u) * (1.0f + 0.06f * (syl.stress - 0.8f) + 0.02f * Sin01(5.0f * s));
        const float dt = hz / kRate;
        phase = Wrap01(phase + dt);
        const float buzz = Saw(phase, dt);
        f1.Process(buzz);
        f2.Process(buzz);
        breath.Process(ioRng.Bipolar());
        const float onset = local >= 0.0f && local < 0.04f ? (1.0f - local / 0.04f) : 0.0f;
        float v = env * (1.0f * f1.Band() + 0.6f * f2.Band()) + 0.25f * onset * syl.stress * breath.High();
        // The loudspeaker: no deep bass, no sparkle.
        lowCut.Process(v);
        highCut.Process(lowCut.High());
        v = highCut.Low();
        const int64_t at = ioTrack.Wrap(int64_t(first + i));
        if (at >= 0) ioTrack[size_t(at)] += inDesc.gain * v;
    }
}

/// Adds the hall: two early reflections and a soft tail, as a terminal's loudspeakers sound.
void Hall(Track &ioTrack, float inWet) {
    std::vector<float> &d = ioTrack.Data();
    const size_t taps[3] = {Frames(0.053), Frames(0.097), Frames(0.171)};
    const float gains[3] = {0.45f, 0.3f, 0.2f};
    for (size_t i = d.size(); i-- > 0;) {
        float add = 0.0f;
        for (int k = 0; k < 3; ++k)
            if (i >= taps[k]) add += gains[k] * d[i - taps[k]];
        d[i] += inWet * add;
    }
}

std::vector<float> AirportChime(Rng &ioRng) {
    // The three-tone chime that comes before nothing in particular: G, E, C, falling.
    Track t(Frames(AmbienceSeconds("AirportChime")), false);
    Chime(t, 0.02, {79.0f, 76.0f, 72.0f}, 0.42, 1.0f, ioRng);
    Hall(t, 0.6f);
    return Finish(t, 0.3);
}

std::vector<float> AirportAnnounce(Rng &ioRng) {
    // Ding-dong, then a calm announcement from far down the terminal.
    Track t(Frames(AmbienceSeconds("AirportAnnounce")), false);
    Chime(t, 0.02, {76.0f, 72.0f}, 0.4, 0.8f, ioRng);
    VoiceDesc v;
    v.start = 1.0;
    v.length = 2.6;
    v.pitchHz = 165.0f;
    v.syllablesPerSecond = 4.8f;
    v.gain = 0.9f;
    Voice(t, v, ioRng);
    Hall(t, 0.7f);
    return Finish(t, 0.2);
}

std::vector<float> AirportRadio(Rng &ioRng) {
    // A squelch, a clipped few words from the tower in a narrow radio band over hiss, and the squelch tail.
    Track t(Frames(AmbienceSeconds("AirportRadio")), false);
    Track words(t.Size(), false);
    VoiceDesc v;
    v.start = 0.12;
    v.length = 2.0;
    v.pitchHz = 120.0f;
    v.syllablesPerSecond = 5.6f;
    v.lowHz = 550.0f;
    v.highHz = 2600.0f;
    Voice(words, v, ioRng);
    NormalizePeak(words.Data(), 0.7f);
    Svf hissBand;
    hissBand.Set(2200.0f, 0.9f);
    for (size_t i = 0; i < t.Size(); ++i) {
        const float s = float(i) / kRate;
        hissBand.Process(ioRng.Bipolar());
        // Carrier hiss while the key is down (a hair past the words), the squelch burst after it.
        const float keyed = s > 0.04f && s < 2.25f ? 1.0f : 0.0f;
        const float click = s < 0.04f ? std::min(1.0f, s / 0.002f) * std::exp(-s * 60.0f) : 0.0f;
        const float tail = s >= 2.25f ? std::exp(-(s - 2.25f) * 18.0f) : 0.0f;
        const float x = words[i] + 0.06f * keyed * hissBand.Band() + 0.35f * (click + tail) * hissBand.Band();
        // The radio's little speaker, pushed just into its rounding, never to a flat top.
        t[i] = SoftClip(1.4f * x);
    }
    return Finish(t, 0.05);
}

std::vector<float> JetFlyover(Rng &ioRng) {
    // A jet going over: a roar that swells and brightens as it nears and darkens as it goes, a
    // turbine whine that drops in pitch as it passes, and a rumble under both.
    const double length = AmbienceSeconds("JetFlyover");
    Track t(Frames(length), false);
    Svf roar, rumble;
    rumble.Set(140.0f, 0.7f);
    float ph = 0.0f;
    for (size_t i = 0; i < t.Size(); ++i) {
        const float s = float(i) / kRate;
        const float u = s / float(length);
        // Closest at 45 % of the clip; the level is a smooth hump that ends on silence.
        const float near = std::exp(-std::pow((u - 0.45f) / 0.22f, 2.0f));
        const float edge = std::min(1.0f, std::min(u, 1.0f - u) / 0.08f);
        if (i % 16 == 0) roar.Set(350.0f + 2600.0f * near, 0.6f);
        const float noise = ioRng.Bipolar();
        roar.Process(noise);
        rumble.Process(noise);
        const float whineHz = 1900.0f - 380.0f * std::clamp((u - 0.3f) / 0.3f, 0.0f, 1.0f);
        ph = Wrap01(ph + whineHz / kRate);
        t[i] = edge * (near * (0.9f * roar.Low() + 0.05f * Sin01(ph)) + 0.8f * std::sqrt(near) * rumble.Low());
    }
    return Finish(t);
}

} // namespace

std::vector<float> MakeAmbience(std::string_view inName, uint32_t inSeed) {
    uint32_t h = inSeed;
    for (char c : inName) h = (h ^ uint8_t(c)) * 16777619u;
    Rng rng(h);
    if (inName == "AirportChime") return AirportChime(rng);
    if (inName == "AirportAnnounce") return AirportAnnounce(rng);
    if (inName == "AirportRadio") return AirportRadio(rng);
    if (inName == "JetFlyover") return JetFlyover(rng);
    return {};
}

size_t AmbienceLengthFrames(std::string_view inName, uint32_t) { return Frames(AmbienceSeconds(inName)); }

} // namespace art
