// Clips by name: made from their registered recipe on first use, then shared.
//
// Get(name) returns the same clip every time. Scenes refer to clips by these names; Names() lists every
// registered one. A library made with another seed gives other (equally valid) melodies and noise,
// which tests use to show that nothing depends on one lucky take.
//
// What a clip costs depends on who listens (SetSampleUse):
// - Play (the default; a real device): the samples are made now. With a cache folder (SetCacheFolder)
//   they are read from the user's cache when a good copy of the same recipe is there, and written to
//   it after they are made, so each sound is synthesized once per machine. Music is not held whole: a
//   cached song is handed out as a streamed clip that the device reads in small pieces.
// - LengthOnly (the null device, which keeps time and never sounds): a clip is deferred: its length
//   comes from the recipe's length function, and its samples are made (or read from the cache) only
//   if someone asks for them, as a test that mixes the output does.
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
// Failure modes: an unknown name returns null and logs one warning per name. A cache that cannot be
// written is used as far as it can be (one warning); a damaged cached clip is made again.
// Threading: main thread only (the cache is not locked).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/Synth.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace eng {

/// Whether clips are made to be played, or only timed.
enum class SampleUse : uint8_t { Play, LengthOnly };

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

    /// Applies to clips made from now on.
    /// A change of use forgets the clips made for the other (clips already handed out live on): a
    /// device that plays must not get clips deferred for one that did not, or their first play would
    /// read or make the samples in the middle of a frame.
    void SetSampleUse(SampleUse inUse) {
        if (inUse != mUse) mClips.clear();
        mUse = inUse;
    }
    SampleUse sampleUse() const { return mUse; }
    /// Keeps made clips in inFolder (empty: nowhere).
    void SetCacheFolder(std::filesystem::path inFolder) {
        mCache = ClipCache(std::move(inFolder));
        mCacheSwept = false;
    }
    const ClipCache &cache() const { return mCache; }
    /// How many clips this library synthesized (not read from the cache, not deferred) since it was made.
    int SynthesizedCount() const { return mSynthesized; }

    static std::span<const SynthClipInfo> Names() { return Synth::Catalogue(); }

private:
    AudioClipPtr MakeForPlay(const SynthClipInfo &inInfo);
    AudioClipPtr MakeDeferred(const SynthClipInfo &inInfo);

    uint32_t mSeed;
    SampleUse mUse = SampleUse::Play;
    ClipCache mCache;
    int mSynthesized = 0;
    bool mCacheSwept = false;  // other versions' clips removed from the cache (at the first clip made)
    std::map<std::string, AudioClipPtr, std::less<>> mClips;
    std::set<std::string, std::less<>> mWarned;
    int mMade = 0;
};

} // namespace eng
