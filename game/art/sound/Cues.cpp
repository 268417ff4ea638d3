// The game's one-shot cues: UI click, coin, impacts, a checkpoint and a respawn, and the short stings of
// the ride's end.
#include "game/art/sound/Recipes.h"

#include "engine/audio/synth/Instrument.h"

#include <algorithm>
#include <initializer_list>

namespace art {

using namespace eng;
using namespace eng::synth;

namespace {

using I = Instrument;

// Each cue's length, read by its recipe and by the length function alike.
struct CueLength {
    std::string_view name;
    double seconds;
};
// The names must match the strings in the recipes and in MakeCue. A cue missing here gets a length
// of 0 seconds, and its recipe would then make an empty track.
constexpr CueLength kCueLengths[] = {{"Click", 0.06},      {"Coin", 0.45},     {"GameComplete", 2.4},
                                     {"ObstacleHit", 0.7}, {"PlayerDeath", 1.3}, {"GameOver", 3.4},
                                     {"GameEnd", 1.8},     {"CheckPoint", 0.7},  {"Respawn", 0.55}};

double CueSeconds(std::string_view inName) {
    for (const CueLength &c : kCueLengths)
        if (c.name == inName) return c.seconds;
    return 0.0;
}
// Recipes and CueLengthFrames both convert seconds to frames here, so the announced length and the
// rendered length round the same way.
size_t CueFrames(std::string_view inName) { return Frames(CueSeconds(inName)); }

// One note of a cue. Start and hold are in seconds from the beginning of the clip; note counts
// semitones, with 60 as middle C, so 83 is B5.
struct Hit {
    double start;
    double hold;
    float note;
    float velocity;
};

// The hits share one random generator and are rendered in list order, so reordering them can
// change the samples even when the timing stays the same.
void Notes(Track &ioTrack, Instrument inInstrument, std::initializer_list<Hit> inHits, float inGain, Rng &ioRng) {
    for (const Hit &h : inHits) RenderNote(ioTrack, inInstrument, {h.start, h.hold, h.note, h.velocity}, inGain, ioRng);
}

// inSpread delays each note after the previous one, like a strum: three notes from 0.45 with a
// spread of 0.03 start at 0.45, 0.48 and 0.51. Each keeps the full hold, so the ends are staggered
// too.
void Chord(Track &ioTrack, Instrument inInstrument, double inStart, double inHold, std::initializer_list<float> inNotes,
           float inGain, Rng &ioRng, double inSpread = 0.0) {
    double t = inStart;
    for (float n : inNotes) {
        RenderNote(ioTrack, inInstrument, {t, inHold, n, 0.8f}, inGain, ioRng);
        t += inSpread;
    }
}

// Ends every cue on silence, whatever its last voice was doing.
std::vector<float> Finish(Track &ioTrack) {
    // Takes the samples out of the track, which must not be used afterwards.
    std::vector<float> out = std::move(ioTrack.Data());
    // Capped at the clip's own length, so the index below cannot run past the front. An empty clip
    // gives a fade of 0, and the loop with its division is skipped.
    const size_t fade = std::min<size_t>(out.size(), Frames(0.01));
    // Counts back from the end: i = 0 scales the last sample by 0, and halfway through the fade
    // the factor is 0.5.
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / float(fade);
    return out;
}

std::vector<float> Click(Rng &ioRng) {
    Track t(CueFrames("Click"), false);
    Svf hp;
    hp.Set(3000.0f, 0.7f);
    for (size_t i = 0; i < t.Size(); ++i) {
        const float s = float(i) / kRate;
        hp.Process(ioRng.Bipolar());
        // A half-millisecond ramp from zero, since the noise would otherwise begin with a step.
        // The noise then dies much faster than the tones: after 5 ms it is at about 0.14 of its
        // level, the 2200 Hz tone at 0.64.
        const float attack = std::min(1.0f, s / 0.0005f);
        t[i] = attack * (0.7f * Sin01(2200.0f * s) * std::exp(-s * 90.0f) +
                         0.35f * Sin01(1100.0f * s) * std::exp(-s * 60.0f) +
                         0.3f * hp.High() * std::exp(-s * 400.0f));
    }
    return Finish(t);
}

std::vector<float> Coin(Rng &ioRng) {
    Track t(CueFrames("Coin"), false);
    Notes(t, I::Chip, {{0.0, 0.07, 83.0f, 1.0f}, {0.07, 0.28, 88.0f, 1.0f}}, 1.0f, ioRng); // B5 then E6
    // An octave above the second note (88 + 12 = 100) and starting with it at 0.07.
    Notes(t, I::Bell, {{0.07, 0.1, 100.0f, 0.5f}}, 0.25f, ioRng);                          // sparkle
    return Finish(t);
}

std::vector<float> GameComplete(Rng &ioRng) {
    // Bright jingle: a C major run up to a held chord with a bell sparkle on top.
    Track t(CueFrames("GameComplete"), false);
    Notes(t, I::Lead, {{0.0, 0.09, 72, 0.9f}, {0.1, 0.09, 76, 0.9f}, {0.2, 0.09, 79, 0.9f}, {0.3, 0.12, 84, 1.0f}},
          0.5f, ioRng);
    // The same run an octave higher, on the same starts; keep the two lists in step.
    Notes(t, I::Bell, {{0.0, 0.09, 84, 0.7f}, {0.1, 0.09, 88, 0.7f}, {0.2, 0.09, 91, 0.7f}, {0.3, 0.1, 96, 0.8f}},
          0.35f, ioRng);
    // The run's last note starts at 0.3, and the chord, bass, kick and hat all land together at
    // 0.45. Moving the downbeat means changing each of them.
    Chord(t, I::Brass, 0.45, 0.9, {72, 76, 79, 84}, 0.4f, ioRng, 0.01);
    Chord(t, I::Bell, 0.45, 0.6, {84, 88, 91}, 0.25f, ioRng, 0.03);
    Notes(t, I::Bass, {{0.45, 0.9, 48, 1.0f}}, 0.6f, ioRng);
    Notes(t, I::Kick, {{0.45, 0.1, 60, 1.0f}}, 0.6f, ioRng);
    Notes(t, I::OpenHat, {{0.45, 0.1, 60, 1.0f}}, 0.5f, ioRng);
    // Repeats the opening run two octaves up (72 + 24 = 96) over the held chord, at a low gain.
    Notes(t, I::Chip, {{0.6, 0.05, 96, 0.6f}, {0.68, 0.05, 100, 0.6f}, {0.76, 0.05, 103, 0.6f}, {0.84, 0.2, 108, 0.6f}},
          0.18f, ioRng);
    return Finish(t);
}

std::vector<float> ObstacleHit(Rng &ioRng) {
    // A thud (falling sine), a crunch (dark noise) and a short metallic clank.
    Track t(CueFrames("ObstacleHit"), false);
    Svf crunch;
    crunch.Set(1800.0f, 0.8f);
    constexpr float clank[4] = {523.0f, 1187.0f, 1761.0f, 2633.0f};
    float ph = 0.0f;
    for (size_t i = 0; i < t.Size(); ++i) {
        const float s = float(i) / kRate;
        // The thud's pitch drops from 120 Hz toward 45 Hz; after 0.05 s it is at about 73 Hz.
        const float f = 45.0f + 75.0f * std::exp(-s * 20.0f);
        // The frequency changes with time, so the phase is summed step by step; multiplying the
        // current frequency by s would bend the sweep. The clank's fixed frequencies can use s
        // directly.
        ph = Wrap01(ph + f / kRate);
        crunch.Process(ioRng.Bipolar());
        float metal = 0.0f;
        // The partials are not whole multiples of the lowest (1187 is about 2.27 times 523), which
        // makes them ring like metal. Their staggered phases do not sum to zero at the start, so
        // the attack below is needed to avoid a click.
        for (int k = 0; k < 4; ++k) metal += Sin01(clank[k] * s + 0.17f * float(k));
        const float attack = std::min(1.0f, s / 0.001f);
        t[i] = attack * (1.0f * Sin01(ph) * std::exp(-s * 9.0f) +
                         0.7f * crunch.Low() * std::exp(-s * 12.0f) + 0.06f * metal * std::exp(-s * 14.0f));
    }
    return Finish(t);
}

std::vector<float> PlayerDeath(Rng &ioRng) {
    // A groan sliding down two octaves through a closing filter, and a falling whoosh under it.
    const double length = CueSeconds("PlayerDeath");
    Track t(CueFrames("PlayerDeath"), false);
    Svf lp, whoosh;
    float ph = 0.0f;
    for (size_t i = 0; i < t.Size(); ++i) {
        const float s = float(i) / kRate;
        const float u = s / float(length);
        // Equal time gives an equal musical drop: 320 Hz at the start, about 150 Hz halfway and 70
        // Hz at the end, with a 7 Hz wobble of 3 percent either way.
        const float f = 320.0f * std::pow(70.0f / 320.0f, u) * (1.0f + 0.03f * Sin01(7.0f * s));
        const float dt = f / kRate;
        ph = Wrap01(ph + dt);
        // Retuning every eighth sample saves most of the pow calls. It also runs at i = 0, so both
        // filters are tuned before their first Process.
        if (i % 8 == 0) {
            lp.Set(2500.0f * std::pow(0.12f, u), 1.4f);
            whoosh.Set(3000.0f * std::pow(0.1f, u), 2.0f);
        }
        lp.Process(Saw(ph, dt));
        whoosh.Process(ioRng.Bipolar());
        const float env = std::min(1.0f, s / 0.03f) * (1.0f - u) * (1.0f - u);
        // Half a sine: it peaks at u = 0.42 and is back to zero at u = 0.83. The min holds it
        // there; without it the sine would go negative and the whoosh would return inverted.
        const float swell = Sin01(0.5f * std::min(1.0f, u * 1.2f));
        t[i] = env * (0.9f * lp.Low() + 0.5f * swell * whoosh.Band());
    }
    return Finish(t);
}

std::vector<float> GameOver(Rng &ioRng) {
    // A sad cadence in A minor (Dm, E, Am) under a melody stepping down to the tonic.
    Track t(CueFrames("GameOver"), false);
    Chord(t, I::Pad, 0.0, 0.75, {62, 65, 69}, 0.5f, ioRng);
    Chord(t, I::Pad, 0.8, 0.75, {64, 68, 71}, 0.5f, ioRng);
    Chord(t, I::Pad, 1.6, 1.1, {57, 60, 64}, 0.5f, ioRng);
    // Each bass note is the root of the pad chord starting with it: 38 is D, 40 is E and 33 is A.
    Notes(t, I::Bass, {{0.0, 0.75, 38, 0.9f}, {0.8, 0.75, 40, 0.9f}, {1.6, 1.2, 33, 0.9f}}, 0.7f, ioRng);
    // Two melody notes to each of the first two chords, then the last one held. It ends at 2.9,
    // leaving half a second of the clip for the sound to die away.
    Notes(t, I::EPiano,
          {{0.0, 0.38, 76, 0.9f}, {0.4, 0.38, 74, 0.8f}, {0.8, 0.38, 72, 0.85f}, {1.2, 0.38, 71, 0.8f},
           {1.6, 1.3, 69, 0.9f}},
          0.6f, ioRng);
    return Finish(t);
}

std::vector<float> GameEnd(Rng &ioRng) {
    // Results sting: two quick brass stabs and a held major chord with a cymbal.
    Track t(CueFrames("GameEnd"), false);
    Chord(t, I::Brass, 0.0, 0.1, {67, 71, 74}, 0.45f, ioRng);
    Chord(t, I::Brass, 0.18, 0.1, {67, 71, 74}, 0.45f, ioRng);
    // The stabs are G major and this is C major, so the sting resolves; the bass follows from 43
    // to 36. The hold ends near 1.2, which leaves about 0.6 s for the tails.
    Chord(t, I::Brass, 0.4, 0.8, {72, 76, 79, 84}, 0.45f, ioRng, 0.008);
    Notes(t, I::Lead, {{0.0, 0.1, 79, 0.9f}, {0.18, 0.1, 79, 0.9f}, {0.4, 0.8, 84, 1.0f}}, 0.35f, ioRng);
    Notes(t, I::Bass, {{0.0, 0.1, 43, 1.0f}, {0.18, 0.1, 43, 1.0f}, {0.4, 0.8, 36, 1.0f}}, 0.6f, ioRng);
    Notes(t, I::Kick, {{0.0, 0.1, 60, 0.9f}, {0.18, 0.1, 60, 0.9f}, {0.4, 0.1, 60, 1.0f}}, 0.6f, ioRng);
    Notes(t, I::Clap, {{0.0, 0.1, 60, 0.8f}, {0.18, 0.1, 60, 0.8f}}, 0.4f, ioRng);
    Notes(t, I::OpenHat, {{0.4, 0.1, 60, 1.0f}}, 0.6f, ioRng);
    return Finish(t);
}

std::vector<float> CheckPoint(Rng &ioRng) {
    // A rising two-note chime: passed, and safe from here on.
    Track t(CueFrames("CheckPoint"), false);
    Notes(t, I::Bell, {{0.0, 0.12, 79, 0.9f}, {0.11, 0.4, 86, 1.0f}}, 0.55f, ioRng);
    // Doubles each bell note an octave up (79 + 12 = 91, 86 + 12 = 98), quiet enough to add only
    // an edge.
    Notes(t, I::Chip, {{0.0, 0.08, 91, 0.5f}, {0.11, 0.2, 98, 0.5f}}, 0.15f, ioRng);
    return Finish(t);
}

std::vector<float> Respawn(Rng &ioRng) {
    // A quick upward sweep of three notes: back on the bike.
    Track t(CueFrames("Respawn"), false);
    Notes(t, I::Lead, {{0.0, 0.06, 67, 0.8f}, {0.07, 0.06, 71, 0.8f}, {0.14, 0.25, 74, 0.9f}}, 0.4f, ioRng);
    return Finish(t);
}

} // namespace

std::vector<float> MakeCue(std::string_view inName, uint32_t inSeed) {
    uint32_t h = inSeed;
    // An FNV-1a step per character, started from the seed and wrapping at 32 bits, so cues made
    // with one seed still get different noise. The cast keeps the result the same whether char is
    // signed or not.
    for (char c : inName) h = (h ^ uint8_t(c)) * 16777619u;
    Rng rng(h);
    if (inName == "Click") return Click(rng);
    if (inName == "Coin") return Coin(rng);
    if (inName == "GameComplete") return GameComplete(rng);
    if (inName == "ObstacleHit") return ObstacleHit(rng);
    if (inName == "PlayerDeath") return PlayerDeath(rng);
    if (inName == "GameOver") return GameOver(rng);
    if (inName == "GameEnd") return GameEnd(rng);
    if (inName == "CheckPoint") return CheckPoint(rng);
    if (inName == "Respawn") return Respawn(rng);
    // An unknown name gives no samples, which agrees with the 0 frames CueLengthFrames reports for
    // it.
    return {};
}

size_t CueLengthFrames(std::string_view inName, uint32_t) { return CueFrames(inName); }

} // namespace art
