// Clips by name: synthesized on first use, then shared.
//
// Get(name) returns the same clip every time (made by Synth from its registered recipe on the first
// call). Scenes refer to clips by these names; Names() lists every registered one. A library made with another seed gives other
// (equally valid) melodies and noise, which tests use to show that nothing depends on one lucky take.
//
// Making a song takes tens of milliseconds, so whoever loads a scene says what it will play before
// its first frame: Prepare(name) makes the clip now (a load-time cost) and Get() later only looks it
// up. Sources do not make their clips when they are created, only when they first play, so a scene
// that holds every song pays for the one it asks for, not for all of them. Prepare is the one place a
// cache on disk or a streamed song would come in.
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
    /// Makes the clip now if it is not made yet (load time), so its first play costs a look-up only.
    /// False for a name the catalogue does not know (logged once, as Get does).
    bool Prepare(std::string_view inName);
    /// How many clips the library has made since it was created or cleared (a made clip is counted
    /// once): tests read it to show that nothing is made during play.
    int MadeCount() const { return mMade; }
    /// Makes every clip now (a loading screen's job), so no first use stalls a frame.
    void PreloadAll();
    void Clear() {
        mClips.clear();
        mMade = 0;
    }

    static std::span<const SynthClipInfo> Names() { return Synth::Catalogue(); }

private:
    uint32_t mSeed;
    std::map<std::string, AudioClipPtr, std::less<>> mClips;
    std::set<std::string, std::less<>> mWarned;
    int mMade = 0;
};

} // namespace eng
