// The synthesizer's instruments: each renders one note into a Track (internal to engine/audio).
//
// A note starts at a time, is held for a while, then rings out for the instrument's release tail.
// On a circular track the tail wraps to the start, so notes near a loop's end carry over seamlessly.
// Drums ignore the pitch (except where noted) and are tuned by their own design.
#pragma once

#include "engine/audio/synth/Dsp.h"

#include <cstdint>

namespace eng::synth {

enum class Instrument : uint8_t {
    Bass,       ///< warm filtered saw with a sine under it
    SynthBass,  ///< brighter pulse bass with a filter snap
    Pad,        ///< three detuned saws, slow attack
    Pluck,      ///< plucked string (Karplus-Strong)
    EPiano,     ///< two-operator FM electric piano
    Bell,       ///< inharmonic FM bell, long decay
    Lead,       ///< saw and pulse with delayed vibrato
    SquareLead, ///< hollow square with vibrato
    Chip,       ///< narrow pulse, no filter: the 8-bit sound
    Brass,      ///< detuned saws with a slow filter swell
    Organ,      ///< additive drawbar organ
    Marimba,    ///< struck bar: sine with a fourth-harmonic knock
    Kick,
    Snare,
    ClosedHat,
    OpenHat,
    Clap,
    Shaker,
};

struct NoteEvent {
    double start = 0.0;   ///< seconds
    double hold = 0.25;   ///< seconds the key is down
    float note = 60.0f;   ///< MIDI note number (fractional allowed)
    float velocity = 1.0f;
};

/// Seconds an instrument keeps sounding after its hold ends.
double ReleaseTail(Instrument inInstrument);
/// Seconds a note held for inHold sounds in all (drums have a fixed length whatever the hold).
double NoteSeconds(Instrument inInstrument, double inHold);
/// Drums: velocity only scales the level, so one rendering serves every velocity.
bool IsDrum(Instrument inInstrument);

/// Adds the note to ioTrack, scaled by inGain. ioRng feeds noise and small random detail.
void RenderNote(Track &ioTrack, Instrument inInstrument, const NoteEvent &inNote, float inGain, Rng &ioRng);

} // namespace eng::synth
