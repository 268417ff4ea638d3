// Clips kept on disk between runs, so a sound is synthesized once per machine, not once per start.
//
// One file per clip, named after its recipe's key: the clip's name, the seed and the recipe version
// (a hash of the code that makes the samples, Synth::RecipeVersion), so a changed recipe or another
// seed never reads an old take. A file holds a small header (magic, sample rate, frame count, the key,
// a checksum of the samples) and the 16-bit samples.
//
// Writing is atomic: the samples go to a temporary file in the same folder, which is renamed over the
// final name only once it is complete, so a crash or a full disk leaves no half file under a good
// name. Reading checks everything: a file of the wrong size, another key, or samples whose checksum
// does not match is damaged; it is removed (one warning) and the caller makes the clip again.
//
// Old takes do not pile up: RemoveStale() deletes the clips of other recipe versions.
//
// Lifecycle: a value type; nothing is open between calls except the file a stream holds. A cache with
// an empty folder keeps nothing (Load misses, Store returns false).
// Threading: any thread, as long as two threads do not write the same key at once.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

struct ClipKey {
    std::string_view name;
    uint32_t seed = 0;
    uint64_t version = 0;
};

class ClipCache {
public:
    ClipCache() = default;
    explicit ClipCache(std::filesystem::path inFolder) : mFolder(std::move(inFolder)) {}

    bool IsEnabled() const { return !mFolder.empty(); }
    const std::filesystem::path &Folder() const { return mFolder; }
    std::filesystem::path FileFor(const ClipKey &inKey) const;

    /// The samples of a good cached clip; nullopt when there is none (a damaged one is removed).
    std::optional<std::vector<int16_t>> Load(const ClipKey &inKey) const;
    /// A good cached clip opened for reading in pieces, its samples checked once; null when there is none.
    std::shared_ptr<const AudioStream> OpenStream(const ClipKey &inKey, size_t &outFrames) const;
    /// Writes the clip (atomically). False, with one warning, when it cannot be written.
    bool Store(const ClipKey &inKey, std::span<const int16_t> inSamples) const;
    /// Removes the clips of every other recipe version (a game update that changes how sounds are
    /// made would otherwise leave the old takes behind for good, ~13 MB each time) and temporary
    /// files left by a write that never finished (older than an hour, so another running copy's
    /// write in progress is left alone). Files that are not clips are not touched. Returns how many
    /// were removed.
    int RemoveStale(uint64_t inVersion) const;

private:
    std::filesystem::path mFolder;
};

/// The user's cache folder for the game: $XDG_CACHE_HOME/throttle, else ~/.cache/throttle.
std::filesystem::path UserCacheFolder();

} // namespace eng
