// The game's sound synthesizer: every clip the game plays is made here, by our own code, on demand.
//
// No audio files ship with the game. Render(name) builds a clip from its recipe: the engine loop, the
// one-shot cues and the music loops listed in Catalogue() (the names are the contract with the scenes).
// The same name and seed always give the same samples, bit for bit, on every platform we build for.
// Loops are seamless: the last sample flows into the first as any sample flows into the next.
//
// Cost: a music loop takes tens of milliseconds, a cue a few (see bench_audio); AudioLibrary caches the
// results, so each clip is made once per run. Thread-safe: Render touches no shared state.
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
