// A tiny arranger: turns a song description (tempo, key, chords, instruments, patterns) into a seamless
// music loop (internal to engine/audio).
//
// The loop is exactly `bars` bars long. Bass, chords and drums follow fixed patterns; the melody is
// composed from the seed in four two-bar phrases (A B A' C) so it repeats like a tune rather than
// wandering. Everything is rendered on a circular track: what rings past the last bar sounds again at
// the start, so the wrap is as smooth as any other moment of the tune.
#pragma once

#include "engine/audio/synth/Instrument.h"

#include <array>
#include <cstdint>
#include <vector>

namespace eng::synth {

enum class ScaleKind : uint8_t { Major, Minor, Dorian, Mixolydian, Lydian, HarmonicMinor };

enum class BassStyle : uint8_t {
    Whole,      ///< root held through the bar
    Quarters,   ///< root on every beat, fifth on the last
    Eighths,    ///< driving root eighths with a lead-in to the next chord
    RootFifth,  ///< root, fifth, octave, fifth in quarters (bouncy)
    Syncopated, ///< funky sixteenth pattern with octave jumps
    Octaves,    ///< eighths alternating root and octave (8-bit style)
};

enum class ChordStyle : uint8_t {
    Sustained, ///< whole-bar chord
    Offbeat,   ///< short chords on every "and"
    Arp8,      ///< up-and-down arpeggio in eighths
    Arp16,     ///< arpeggio in sixteenths
    Strum,     ///< strummed on beats one and three
    Stabs,     ///< short syncopated stabs
};

/// Sixteen steps per bar: 'x' hit, 'o' soft hit, anything else rest. Null for an unused part.
struct DrumPattern {
    const char *kick = nullptr;
    const char *snare = nullptr;
    const char *hat = nullptr;
    const char *openHat = nullptr;
    const char *clap = nullptr;
    const char *shaker = nullptr;
};

struct SongDesc {
    const char *name = "";
    float bpm = 120.0f;
    int bars = 8; ///< 4/4 bars in the loop
    int root = 60; ///< MIDI note of the key's tonic (middle octave)
    ScaleKind scale = ScaleKind::Major;
    std::array<int, 8> progression{}; ///< chord per bar, as a scale degree (0 = tonic); cycles if bars > 8
    bool sevenths = false;

    Instrument bass = Instrument::Bass;
    BassStyle bassStyle = BassStyle::Quarters;
    Instrument chords = Instrument::Pad;
    ChordStyle chordStyle = ChordStyle::Sustained;
    bool padUnder = false; ///< a quiet sustained pad under the chord pattern
    Instrument lead = Instrument::Lead;
    float leadBusy = 0.5f; ///< 0 = long notes, 1 = many short ones
    int leadOctave = 1;    ///< lead centre in octaves above root
    DrumPattern drums;
    DrumPattern fill; ///< replaces the drums in the last bar where set
    float swing = 0.0f; ///< 0..0.4: how late the off-beat sixteenths fall

    // Part levels before the master gain.
    float bassLevel = 0.8f;
    float chordLevel = 0.45f;
    float leadLevel = 0.55f;
    float drumLevel = 0.7f;
    float echo = 0.3f; ///< feedback of the lead's dotted-eighth echo
};

/// Length of the loop in seconds.
double LoopSeconds(const SongDesc &inSong);

/// Renders the loop (mono, kAudioSampleRate), mixed and mastered, not yet normalized to its final peak.
std::vector<float> RenderSong(const SongDesc &inSong, uint32_t inSeed);

/// The raw mix before mastering. inPasses 0 gives the loop; inPasses > 0 gives the song played that many
/// times in a row without wrapping, so a test can check that the loop is exactly the music that goes on.
std::vector<float> MixSong(const SongDesc &inSong, uint32_t inSeed, int inPasses);

} // namespace eng::synth
