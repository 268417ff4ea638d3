/*
 * Composes and mixes a whole song from a SongDesc and a seed. Arranger renders bass, chords and
 * drums bar by bar, then the melody, echoes the lead and sums the four tracks; RenderSong
 * normalizes and saturates the result. Parts go through Note, which turns bar and step into
 * seconds, and on to NoteCache, which renders a distinct note once and mixes copies. Drums and
 * melody share one random stream, so an extra draw in either changes what is composed after it,
 * while cached notes are seeded from their own key.
 */
#include "engine/audio/synth/Song.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <tuple>

namespace eng::synth {
namespace {

constexpr int kStepsPerBar = 16;

std::span<const int> ScaleSteps(ScaleKind inScale) {
    static constexpr int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    static constexpr int dorian[7] = {0, 2, 3, 5, 7, 9, 10};
    static constexpr int mixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
    static constexpr int lydian[7] = {0, 2, 4, 6, 7, 9, 11};
    static constexpr int harmonicMinor[7] = {0, 2, 3, 5, 7, 8, 11};
    switch (inScale) {
    case ScaleKind::Major: return major;
    case ScaleKind::Minor: return minor;
    case ScaleKind::Dorian: return dorian;
    case ScaleKind::Mixolydian: return mixolydian;
    case ScaleKind::Lydian: return lydian;
    case ScaleKind::HarmonicMinor: return harmonicMinor;
    }
    return major;
}

// Rounds down for negative numbers too, given a positive divisor, so it pairs with Mod: -1 by 7
// gives octave -1 and degree 6, the seventh just below the root.
int FloorDiv(int inA, int inB) { return inA >= 0 ? inA / inB : -((-inA + inB - 1) / inB); }
int Mod(int inA, int inB) { return ((inA % inB) + inB) % inB; }

// Loops repeat themselves: the same chord, bass note or drum hit comes back many times. Each distinct
// note is rendered once and mixed wherever it occurs, which makes a tune several times cheaper. A
// note's noise comes from its own key, so the result does not depend on the order notes are asked for.
class NoteCache {
public:
    explicit NoteCache(uint32_t inSeed) : mSeed(inSeed) {}

    void Play(Track &ioTrack, Instrument inInstrument, const NoteEvent &inNote, float inGain, int64_t inOffset = 0) {
        const bool drum = IsDrum(inInstrument);
        // Velocity changes a melodic note's tone (filters open wider), so it is part of the key, in
        // steps fine enough not to hear; a drum's velocity is only its level.
        const int velocity = drum ? 100 : int(std::lround(inNote.velocity * 40.0f)) * 100 / 40;
        // Pitch is keyed in hundredths of a semitone and hold in samples. Drums leave out hold,
        // which does not affect them, so hits at any velocity share one rendering per pitch.
        const Key key{inInstrument, int(std::lround(inNote.note * 100.0f)),
                      drum ? 0 : int(std::lround(inNote.hold * kRate)), velocity};
        auto it = mNotes.find(key);
        if (it == mNotes.end()) {
            // Rendered at time 0 with the key's velocity, not the caller's, so the level does not
            // depend on which of several close velocities came first: 0.83 rounds to 33 fortieths
            // and is rendered as 0.82.
            NoteEvent unit = inNote;
            unit.start = 0.0;
            unit.velocity = float(velocity) / 100.0f;
            Track t(Frames(NoteSeconds(inInstrument, inNote.hold)), false);
            uint32_t h = mSeed;
            for (int part : {int(inInstrument), key.note, key.hold, key.velocity}) h = (h ^ uint32_t(part)) * 16777619u;
            Rng rng(h);
            RenderNote(t, inInstrument, unit, 1.0f, rng);
            it = mNotes.emplace(key, std::move(t.Data())).first;
        }
        // A melodic note's velocity is already in its samples, and applying it here would count it
        // twice. Drums were rendered at velocity 1.
        const float gain = inGain * (drum ? inNote.velocity : 1.0f);
        const std::vector<float> &samples = it->second;
        const int64_t size = int64_t(ioTrack.Size());
        const int64_t start = std::llround(inNote.start * kRate) + inOffset;
        if (ioTrack.Circular()) {
            int64_t at = ioTrack.Wrap(start);
            for (float v : samples) {
                ioTrack[size_t(at)] += gain * v;
                if (++at == size) at = 0;
            }
        } else {
            for (size_t i = 0; i < samples.size() && start + int64_t(i) < size; ++i)
                if (start + int64_t(i) >= 0) ioTrack[size_t(start + int64_t(i))] += gain * samples[i];
        }
    }

private:
    struct Key {
        Instrument instrument;
        int note;
        int hold;
        int velocity;
        bool operator<(const Key &o) const {
            return std::tie(instrument, note, hold, velocity) < std::tie(o.instrument, o.note, o.hold, o.velocity);
        }
    };
    uint32_t mSeed;
    std::map<Key, std::vector<float>> mNotes;
};

// Holds one arrangement: construct it, then call Mix once. Mix adds into the member tracks and
// moves mRng on, so a second call would pile a different take on top of the first.
class Arranger {
public:
    // inPasses 0: the loop itself, on circular tracks. Otherwise the song played inPasses times in a
    // row on plain tracks, as a band would play it on and on (what the loop must sound like).
    Arranger(const SongDesc &inSong, uint32_t inSeed, int inPasses)
        : mSong(inSong), mRng(inSeed), mNotes(inSeed ^ 0x5EEDu), mStep(60.0 / inSong.bpm / 4.0),
          mPasses(inPasses), mFrames(Frames(LoopSeconds(inSong)) * size_t(inPasses > 0 ? inPasses : 1)),
          mBass(mFrames, inPasses == 0), mChords(mFrames, inPasses == 0), mLead(mFrames, inPasses == 0),
          mDrums(mFrames, inPasses == 0) {}

    std::vector<float> Mix() {
        for (int bar = 0; bar < mSong.bars; ++bar) {
            RenderBass(bar);
            RenderChords(bar);
            RenderDrums(bar);
        }
        // Stays after the bar loop because the drums draw from mRng first. The echo comes next
        // because it needs the finished lead track.
        ComposeMelody();
        AddEcho(mLead, 3.0 * mStep, mSong.echo);

        Track mix(mFrames, mPasses == 0);
        mix.Mix(mBass, mSong.bassLevel);
        mix.Mix(mChords, mSong.chordLevel);
        mix.Mix(mLead, mSong.leadLevel);
        mix.Mix(mDrums, mSong.drumLevel);
        return std::move(mix.Data());
    }

private:
    // ----- pitch helpers
    int Degree(int inBar) const { return mSong.progression[size_t(inBar % 8)]; }
    // The index counts scale steps from the root and may be negative or pass an octave: with root
    // 60 in major, 9 gives 60 + 12 + 4 = 76 and -1 gives 60 - 12 + 11 = 59.
    int DegreeMidi(int inDegreeIndex) const {
        const auto steps = ScaleSteps(mSong.scale);
        return mSong.root + 12 * FloorDiv(inDegreeIndex, 7) + steps[size_t(Mod(inDegreeIndex, 7))];
    }
    // Chords are stacked thirds, so their notes lie 0, 2 and 4 scale steps above the chord's root,
    // plus 6 with sevenths. Mod drops the octave.
    bool IsChordTone(int inDegreeIndex, int inBar) const {
        const int rel = Mod(inDegreeIndex - Degree(inBar), 7);
        return rel == 0 || rel == 2 || rel == 4 || (mSong.sevenths && rel == 6);
    }
    std::vector<int> ChordDegrees(int inBar) const {
        const int d = Degree(inBar);
        std::vector<int> out = {d, d + 2, d + 4};
        if (mSong.sevenths) out.push_back(d + 6);
        return out;
    }
    // Drops another octave when the note would sit more than 4 semitones above the song's root in
    // the bass: with root 60 in major, degree 4 gives 55, which is above 52, so 43 is used.
    int BassRoot(int inBar) const {
        int n = DegreeMidi(Degree(inBar)) - 12;
        if (n > mSong.root - 12 + 4) n -= 12;
        return n;
    }

    // ----- timing
    double StepTime(int inBar, double inStep) const {
        double t = (inBar * kStepsPerBar + inStep) * mStep;
        // Swing delays the eighth off-beats in full and odd sixteenths by half; fractional steps
        // stay straight. With a 0.125 s step and swing 0.2, step 2 moves from 0.25 to 0.275 s and
        // step 3 from 0.375 to 0.3875.
        const int whole = int(std::floor(inStep));
        if (whole == inStep) {
            if (Mod(whole, 4) == 2) t += mSong.swing * mStep;
            else if (Mod(whole, 2) == 1) t += 0.5 * mSong.swing * mStep;
        }
        return t;
    }
    void Note(Track &ioTrack, Instrument inInstrument, int inBar, double inStep, double inSteps, float inNote,
              float inVelocity, float inGain = 1.0f, double inNudge = 0.0) {
        NoteEvent e;
        // Can be slightly negative when a nudge pulls the first step early: a circular track wraps
        // that part to its end, a plain one drops it.
        e.start = StepTime(inBar, inStep) + inNudge;
        e.hold = inSteps * mStep;
        e.note = inNote;
        e.velocity = inVelocity;
        if (mPasses == 0) {
            mNotes.Play(ioTrack, inInstrument, e, inGain);
            return;
        }
        // Whole samples per pass, exactly the loop's length, so each pass lines up with the loop.
        const int64_t loop = int64_t(Frames(LoopSeconds(mSong)));
        for (int pass = 0; pass < mPasses; ++pass) mNotes.Play(ioTrack, inInstrument, e, inGain, pass * loop);
    }

    void RenderBass(int inBar) {
        const int root = BassRoot(inBar);
        // Counted in scale steps, so the fifth follows the key: on degree 6 of major it is 6
        // semitones, not 7.
        const int fifth = root + (DegreeMidi(Degree(inBar) + 4) - DegreeMidi(Degree(inBar)));
        const Instrument inst = mSong.bass;
        switch (mSong.bassStyle) {
        case BassStyle::Whole: Note(mBass, inst, inBar, 0, 15.5, float(root), 0.9f); break;
        case BassStyle::Quarters:
            for (int b = 0; b < 4; ++b) Note(mBass, inst, inBar, b * 4, 3.4, float(b == 3 ? fifth : root), b == 0 ? 1.0f : 0.8f);
            break;
        case BassStyle::Eighths:
            for (int e = 0; e < 8; ++e) {
                const int n = e == 7 ? fifth : (e == 3 ? root + 12 : root);
                Note(mBass, inst, inBar, e * 2, 1.6, float(n), e % 2 == 0 ? 1.0f : 0.75f);
            }
            break;
        case BassStyle::RootFifth: {
            const int seq[4] = {root, fifth, root + 12, fifth};
            for (int b = 0; b < 4; ++b) Note(mBass, inst, inBar, b * 4, 2.6, float(seq[b]), b % 2 == 0 ? 1.0f : 0.8f);
            break;
        }
        case BassStyle::Syncopated: {
            const int steps[6] = {0, 3, 6, 10, 12, 14};
            const int notes[6] = {root, root, root + 12, root, fifth, root + 12};
            for (int i = 0; i < 6; ++i)
                Note(mBass, inst, inBar, steps[i], 1.5, float(notes[i]), i == 0 ? 1.0f : 0.8f);
            break;
        }
        case BassStyle::Octaves:
            for (int e = 0; e < 8; ++e)
                Note(mBass, inst, inBar, e * 2, 1.4, float(e % 2 ? root + 12 : root), e % 2 ? 0.75f : 1.0f);
            break;
        }
    }

    // Folds each chord note into the 13 semitones from centre - 7 to centre + 5, which keeps
    // successive chords close together. With root 60 in major, degree 4 (67, 71, 74) becomes 59,
    // 62, 67. The window must span at least an octave for each note to have a place in it. Sorting
    // gives arpeggios and strums their low-to-high order.
    std::vector<int> Voicing(int inBar) const {
        const int centre = mSong.root + 4;
        std::vector<int> notes;
        for (int d : ChordDegrees(inBar)) {
            int n = DegreeMidi(d);
            while (n < centre - 7) n += 12;
            while (n >= centre + 6) n -= 12;
            notes.push_back(n);
        }
        std::sort(notes.begin(), notes.end());
        return notes;
    }

    void RenderChords(int inBar) {
        const std::vector<int> chord = Voicing(inBar);
        const Instrument inst = mSong.chords;
        const float v = 0.7f;
        auto all = [&](double inStep, double inHold, float inVel, double inSpread = 0.0) {
            for (size_t i = 0; i < chord.size(); ++i)
                Note(mChords, inst, inBar, inStep, inHold, float(chord[i]), inVel, 1.0f, inSpread * double(i));
        };
        std::vector<int> arp = chord;
        for (int n : chord) arp.push_back(n + 12);
        switch (mSong.chordStyle) {
        case ChordStyle::Sustained: all(0, 15.8, v); break;
        case ChordStyle::Offbeat:
            for (int b = 0; b < 4; ++b) all(b * 4 + 2, 1.2, v);
            break;
        case ChordStyle::Arp8:
        case ChordStyle::Arp16: {
            const bool fast = mSong.chordStyle == ChordStyle::Arp16;
            const int count = fast ? 16 : 8;
            const int top = int(arp.size()) - 1;
            for (int i = 0; i < count; ++i) {
                // up-and-down over the two-octave chord, without repeating the turning notes
                const int cycle = 2 * top;
                // A triad gives six arp notes, so top is 5 and the cycle 10: indices run 0 1 2 3 4
                // 5 4 3 2 1 and start over. Counting restarts in each bar.
                int k = i % cycle;
                if (k > top) k = cycle - k;
                Note(mChords, inst, inBar, i * (fast ? 1 : 2), fast ? 0.9 : 1.8, float(arp[size_t(k)]),
                     i % 4 == 0 ? 0.85f : 0.65f);
            }
            break;
        }
        case ChordStyle::Strum:
            all(0, 7.0, v, 0.012);
            all(8, 7.0, v * 0.85f, 0.012);
            break;
        case ChordStyle::Stabs: {
            const int steps[5] = {0, 3, 6, 10, 13};
            for (int s : steps) all(s, 1.0, s == 0 ? v : v * 0.8f);
            break;
        }
        }
        if (mSong.padUnder) {
            for (int n : chord) Note(mChords, Instrument::Pad, inBar, 0, 15.8, float(n), 0.5f);
        }
    }

    void RenderDrums(int inBar) {
        const bool last = inBar == mSong.bars - 1;
        // Chosen part by part: in the last bar a null fill keeps the main pattern, while a fill
        // without hits silences that part.
        auto pick = [&](const char *inMain, const char *inFill) { return (last && inFill) ? inFill : inMain; };
        struct Part {
            const char *pattern;
            Instrument inst;
            float gain;
        };
        const DrumPattern &d = mSong.drums;
        const DrumPattern &f = mSong.fill;
        const Part parts[6] = {
            {pick(d.kick, f.kick), Instrument::Kick, 1.0f},
            {pick(d.snare, f.snare), Instrument::Snare, 0.7f},
            {pick(d.hat, f.hat), Instrument::ClosedHat, 0.35f},
            {pick(d.openHat, f.openHat), Instrument::OpenHat, 0.3f},
            {pick(d.clap, f.clap), Instrument::Clap, 0.6f},
            {pick(d.shaker, f.shaker), Instrument::Shaker, 0.35f},
        };
        for (const Part &p : parts) {
            if (!p.pattern) continue;
            for (int s = 0; s < kStepsPerBar && p.pattern[s]; ++s) {
                const char c = p.pattern[s];
                if (c != 'x' && c != 'o') continue;
                // An x lands between 0.92 and 1.08, an o between 0.46 and 0.54. A hit draws twice
                // from mRng and a rest not at all, so editing a drum pattern can also change the
                // melody.
                const float vel = (c == 'x' ? 1.0f : 0.5f) * (1.0f + 0.08f * mRng.Bipolar());
                const double nudge = 0.002 * mRng.Bipolar();
                Note(mDrums, p.inst, inBar, s, 1.0, 60.0f, vel, p.gain, nudge);
            }
        }
    }

    // ----- melody
    struct Cell {
        std::array<int, 8> steps; // sixteenths; negative = rest; 0 ends the cell
    };

    // Each cell's lengths add up to 16, one bar. Cadence cells close on a note of 8 or 12 steps,
    // so a section comes to rest. The Int ranges are the table sizes minus one and must change
    // with them.
    const Cell &PickCell(bool inCadence) {
        static const Cell calm[] = {
            {{8, 8}}, {{4, 4, 8}}, {{12, 4}}, {{6, 2, 8}}, {{4, 4, 4, 4}}, {{-4, 4, 8}}, {{8, 4, 4}}, {{6, 6, 4}},
        };
        static const Cell busy[] = {
            {{4, 4, 4, 4}}, {{2, 2, 4, 4, 4}}, {{6, 2, 4, 4}}, {{2, 2, 2, 2, 4, 4}}, {{4, 2, 2, 4, 4}},
            {{-2, 2, 4, 2, 2, 4}}, {{3, 3, 4, 2, 4}}, {{6, 6, 4}},
        };
        static const Cell cadence[] = {{{4, 4, 8}}, {{8, 8}}, {{6, 2, 8}}, {{4, 12}}, {{2, 2, 4, 8}}};
        if (inCadence) return cadence[size_t(mRng.Int(0, 4))];
        if (mRng.Chance(mSong.leadBusy)) return busy[size_t(mRng.Int(0, 7))];
        return calm[size_t(mRng.Int(0, 7))];
    }

    struct MelodyNote {
        int bar;
        int step;
        int length;
        int contour; // scale steps from the previous note
    };

    // The two-bar rhythm of a phrase with a fresh contour.
    std::vector<MelodyNote> Phrase(int inFirstBar, const Cell &inA, const Cell &inB) {
        std::vector<MelodyNote> out;
        const Cell *cells[2] = {&inA, &inB};
        for (int c = 0; c < 2; ++c) {
            int step = 0;
            for (int len : cells[c]->steps) {
                if (len == 0) break;
                if (len > 0) out.push_back({inFirstBar + c, step, len, DrawContour()});
                step += std::abs(len);
            }
        }
        return out;
    }

    int DrawContour() {
        // Mostly steps, some skips, the odd leap of a fourth: what makes a line singable.
        static constexpr int steps[] = {-1, -1, -1, -1, 1, 1, 1, 1, 2, -2, 2, -2, 0, 3, -3};
        return steps[size_t(mRng.Int(0, int(std::size(steps)) - 1))];
    }

    // Looks below before above at each distance, so the lower note wins a tie: halfway between the
    // third and the fifth it gives the third.
    int NearestChordTone(int inDegreeIndex, int inBar) const {
        for (int d = 0; d < 4; ++d) {
            if (IsChordTone(inDegreeIndex - d, inBar)) return inDegreeIndex - d;
            if (IsChordTone(inDegreeIndex + d, inBar)) return inDegreeIndex + d;
        }
        return inDegreeIndex;
    }

    // ioPitch is a scale index as taken by DegreeMidi, not a MIDI number, and carries on from one
    // phrase to the next.
    void Sing(const std::vector<MelodyNote> &inNotes, int &ioPitch) {
        const int centre = 7 * mSong.leadOctave;
        for (size_t i = 0; i < inNotes.size(); ++i) {
            const MelodyNote &n = inNotes[i];
            int step = n.contour;
            // Keep the tune in a singable range around its centre.
            if (ioPitch + step > centre + 6 || ioPitch + step < centre - 5) step = -step;
            // With centre 7 and ioPitch 13, a contour of +1 would pass the upper limit of 13, so
            // it is mirrored and the tune goes to 12.
            int pitch = ioPitch + step;
            // Notes on a beat, long notes and the phrase's last note must agree with the chord;
            // the others may pass between chord tones.
            const bool strong = n.step % 4 == 0 || n.length >= 8 || i + 1 == inNotes.size();
            if (strong) pitch = NearestChordTone(pitch, n.bar);
            ioPitch = pitch;
            const float vel = (n.step % 8 == 0 ? 0.95f : 0.8f) + 0.05f * mRng.Bipolar();
            const double hold = n.length * (mSong.leadBusy > 0.6f ? 0.7 : 0.9);
            Note(mLead, mSong.lead, n.bar, n.step, hold, float(DegreeMidi(pitch)), vel);
        }
    }

    // Builds eight-bar sections: the call (a0 a1), a second phrase (b0 b1), the answer, then a0
    // with the cadence c1. Rhythm cells are picked once and reused in each section, while contours
    // are drawn anew. A section is written out in full, so bars should be a multiple of 8.
    void ComposeMelody() {
        const Cell a0 = PickCell(false), a1 = PickCell(false);
        const Cell b0 = PickCell(false), b1 = PickCell(false);
        const Cell c1 = PickCell(true);
        for (int base = 0; base < mSong.bars; base += 8) {
            const std::vector<MelodyNote> a = Phrase(base + 0, a0, a1);
            std::vector<MelodyNote> a2 = a; // the answer repeats the call's rhythm and contour...
            for (MelodyNote &n : a2) n.bar += 4;
            if (a2.size() > 2) a2.back().contour = DrawContour(); // ...but ends its own way
            int pitch = NearestChordTone(7 * mSong.leadOctave, base);
            Sing(a, pitch);
            Sing(Phrase(base + 2, b0, b1), pitch);
            // Starts again near the centre, as the call did, so the repeated contour stays
            // recognisable over other chords.
            pitch = NearestChordTone(7 * mSong.leadOctave, base + 4);
            Sing(a2, pitch);
            Sing(Phrase(base + 6, a0, c1), pitch);
        }
    }

    // Multi-tap echo on a circular track: every tap wraps, so the echo of the last notes lands on the
    // start of the loop exactly as it will when the loop plays again.
    static void AddEcho(Track &ioTrack, double inDelaySeconds, float inFeedback) {
        if (inFeedback <= 0.0f) return;
        // Taps read from this copy; reading the track itself would echo the echoes.
        const std::vector<float> dry = ioTrack.Data();
        const int64_t delay = std::llround(inDelaySeconds * kRate);
        float g = inFeedback;
        const size_t n = dry.size();
        // Each tap is quieter by inFeedback: 0.4 gives 0.4, 0.16, 0.064 and 0.0256.
        for (int tap = 1; tap <= 4; ++tap, g *= inFeedback) {
            if (!ioTrack.Circular()) {
                for (size_t i = 0; i + size_t(tap * delay) < n; ++i) ioTrack[i + size_t(tap * delay)] += g * dry[i];
                continue;
            }
            size_t at = size_t(ioTrack.Wrap(tap * delay));
            for (size_t i = 0; i < n; ++i) {
                ioTrack[at] += g * dry[i];
                if (++at == n) at = 0;
            }
        }
    }

    const SongDesc &mSong;
    Rng mRng;
    NoteCache mNotes;
    double mStep; // seconds per sixteenth
    int mPasses;
    // Declared before the tracks because members are initialized in this order and the tracks take
    // their size from it.
    size_t mFrames;
    Track mBass, mChords, mLead, mDrums;
};

} // namespace

double LoopSeconds(const SongDesc &inSong) { return inSong.bars * 4 * 60.0 / inSong.bpm; }

// The raw mix, without the normalizing and saturation that RenderSong adds. A positive inPasses
// makes it that many loops long.
std::vector<float> MixSong(const SongDesc &inSong, uint32_t inSeed, int inPasses) {
    return Arranger(inSong, inSeed, inPasses).Mix();
}

std::vector<float> RenderSong(const SongDesc &inSong, uint32_t inSeed) {
    std::vector<float> out = MixSong(inSong, inSeed, 0);
    // Glue: normalize, then round off the loudest drum peaks so the tune can sit louder.
    NormalizePeak(out, 1.0f);
    // Scales the curve so that a peak of 1 stays at 1: SoftClip(1.4) is about 0.908, so norm is
    // about 1.101. A sample at 0.5 rises to about 0.67, which is the gain in loudness. Without
    // normalizing first, the curve would bite at a different level in each song.
    const float norm = 1.0f / SoftClip(1.4f);
    for (float &v : out) v = norm * SoftClip(1.4f * v);
    return out;
}

} // namespace eng::synth
