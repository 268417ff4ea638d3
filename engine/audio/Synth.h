// The sound synthesizer's front: clips made by our own code, on demand, from recipes registered by name.
//
// No audio files ship. Whoever owns the sounds registers each clip at start-up (Register: a name, its
// kind, whether it loops, and the recipe that makes its samples); Render(name) then builds the clip
// and peak-normalizes it for its kind, so clips of one kind sit at one level. A recipe must give the
// same samples for the same name and seed (tests compare them bit for bit); the engine's oscillators
// (synth/Dsp.h) avoid libm so other platforms stay close, though filters and envelopes still use it.
// Loops should be seamless: the last sample flows into the first as any sample flows into the next.
//
// Lifecycle: register on the main thread before the first Render or scene load; after that Render is
// thread-safe (it only reads the catalogue). Registering a name again replaces its entry in place.
// Catalogue() and Find() hand out views that a later registration of a new name may move: hold a
// name, not a pointer, across registrations.
//
// Failure modes: an unknown name returns null (AudioLibrary logs it once); a recipe that returns no
// samples gives an empty clip.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

enum class SynthClipKind : uint8_t {
    EngineLoop, ///< a motor's running loop, meant to be pitched while it plays
    Cue,        ///< a one-shot
    Music,      ///< a music loop
};

struct SynthClipInfo {
    std::string_view name;
    SynthClipKind kind;
    bool loop; ///< meant to be played looping (seamless)
};

/// Mono float samples at kAudioSampleRate, not yet normalized, for a registered name and a seed.
using SynthRecipe = std::vector<float> (*)(std::string_view inName, uint32_t inSeed);
/// How many frames the recipe gives for a name and a seed, without making them (cheap: the null
/// device times clips by it and never makes their samples).
using SynthLength = size_t (*)(std::string_view inName, uint32_t inSeed);

namespace Synth {

inline constexpr uint32_t kDefaultSeed = 0x7407713u;

/// Adds a clip to the catalogue (the name is copied). Registering a name again replaces its kind and
/// recipe in place. A recipe without a length function is made once to learn its length when a
/// device that does not play asks for it.
void Register(const SynthClipInfo &inInfo, SynthRecipe inRecipe, SynthLength inLength = nullptr);
/// Frames the named clip will have, from its length function; nullopt for an unknown name or a recipe
/// registered without one.
std::optional<size_t> Length(std::string_view inName, uint32_t inSeed = kDefaultSeed);
/// A hash of the code the recipes are made of (their sources, set by whoever registers them): clips
/// kept on disk are keyed by it, so a changed recipe is never answered with an old take.
void SetRecipeVersion(uint64_t inVersion);
uint64_t RecipeVersion();
/// The peak-normalized 16-bit samples Render() would give, without a clip around them.
std::vector<int16_t> RenderSamples(std::string_view inName, uint32_t inSeed = kDefaultSeed);
/// Every registered clip, in registration order.
std::span<const SynthClipInfo> Catalogue();
/// Null when the name is not in the catalogue.
const SynthClipInfo *Find(std::string_view inName);
/// Builds the named clip (peak-normalized, mono, kAudioSampleRate). Null for an unknown name.
AudioClipPtr Render(std::string_view inName, uint32_t inSeed = kDefaultSeed);

} // namespace Synth
} // namespace eng
