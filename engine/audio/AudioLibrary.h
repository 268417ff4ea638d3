// Clips by name: synthesized on first use, then shared.
//
// Get(name) returns the same clip every time (made by Synth from its registered recipe on the first
// call). Scenes refer to clips by these names; Names() lists every registered one. A library made with another seed gives other
// (equally valid) melodies and noise, which tests use to show that nothing depends on one lucky take.
//
// Lifecycle: one per process is enough (Shared()); clips stay cached until the library dies or Clear().
// Voices hold their own references, so clearing never cuts a sound off.
//
// Failure modes: an unknown name returns null and logs one warning per name.
// Threading: main thread only (the cache is not locked).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace eng {

class AudioLibrary {
public:
    explicit AudioLibrary(uint32_t inSeed = Synth::kDefaultSeed);

    /// The library the game uses.
    static AudioLibrary &Shared();

    AudioClipPtr Get(std::string_view inName);
    bool Has(std::string_view inName) const { return Synth::Find(inName) != nullptr; }
    bool IsCached(std::string_view inName) const;
    /// Makes every clip now (a loading screen's job), so no first use stalls a frame.
    void PreloadAll();
    void Clear() { mClips.clear(); }

    static std::span<const SynthClipInfo> Names() { return Synth::Catalogue(); }

private:
    uint32_t mSeed;
    std::map<std::string, AudioClipPtr, std::less<>> mClips;
    std::set<std::string, std::less<>> mWarned;
};

} // namespace eng
