// The game's sound synthesizer: every clip the game plays is made here, by our own code, on demand.
//
// No audio files ship with the game. Render(name) builds a clip from its recipe: the engine loop, the
// one-shot cues and the music loops listed in Catalogue() (the names are the contract with the scenes).
// The same name and seed always give the same samples (the tests compare them bit for bit); the
// oscillators avoid libm so other platforms stay close, though filters and envelopes still use it.
// Loops are seamless: the last sample flows into the first as any sample flows into the next.
//
// Cost (bench_audio, one desktop core): a music loop 30-200 ms, a cue up to ~25 ms, the engine loop
// ~6 ms, i.e. 90-450 times faster than real time. AudioLibrary caches the results, so each clip is
// made once per run. Thread-safe: Render touches no shared state.
//
// Failure modes: an unknown name returns null (AudioLibrary logs it once).
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace eng {

enum class SynthClipKind : uint8_t {
    EngineLoop, ///< the bike's engine, meant to be pitched by the throttle
    Cue,        ///< a one-shot
    Music,      ///< a music loop
};

struct SynthClipInfo {
    std::string_view name;
    SynthClipKind kind;
    bool loop; ///< meant to be played looping (seamless)
};

namespace Synth {

inline constexpr uint32_t kDefaultSeed = 0x7407713u;
/// The engine loop's firing frequency at pitch 1.
inline constexpr float kEngineFundamentalHz = 80.0f;

std::span<const SynthClipInfo> Catalogue();
/// Null when the name is not in the catalogue.
const SynthClipInfo *Find(std::string_view inName);
/// Builds the named clip (peak-normalized, mono, kAudioSampleRate). Null for an unknown name.
AudioClipPtr Render(std::string_view inName, uint32_t inSeed = kDefaultSeed);

} // namespace Synth
} // namespace eng
