// SaveKeyCheck: makes a store written by another build of the game safe to read, key by key.
//
// The store keeps no version of its own, and a key's kind is only known to the code that reads it: an
// older build may have kept a key as another kind (a string where this build keeps an integer), a
// newer one may hold values this build has no meaning for. Reading such a key as this build does would
// quietly give 0 or "" while the key still exists, so the first-launch writer would never give it its
// first value again. CheckStoredKeys() goes through every stored key of the catalogue and of the key
// families (Keys::ModeLevelsUnlocked, "Level_" + n, ...):
// - a key of the wrong kind is removed;
// - a key whose value this build cannot use (a level count below 1, a negative balance, a language
//   number it does not have, a volume that is not a number from 0 to 1, a consent answer that is
//   neither yes nor no, a chosen rider or weapon below 1) is removed too;
// so the next read gets the default and the first-launch writer, or the behaviour that creates the
// key, gives it its first value. Each key mended writes one warning naming it and what it held.
// Every other key is kept as it is, keys this build does not know included.
//
// The preloading scene runs it at every start, before it writes the first-launch values.
#pragma once

#include <string>
#include <vector>

namespace Keys {

/// One key that was mended, and why.
struct MendedKey {
    std::string name;
    std::string why;
};

/// Mends the stored keys as above; returns what it mended (each also logged once).
std::vector<MendedKey> CheckStoredKeys();

} // namespace Keys
