// Handle to a voice of an AudioDevice: one playing "source" of the game (a clip with its own volume,
// pitch, loop and mute, plus any one-shots layered on it).
//
// A handle is a slot index plus the generation the slot had when the voice was created. Destroying the
// voice bumps the generation, so an old handle goes stale: every device call given a null or stale handle
// does nothing and getters return defaults. Generation 0 is never issued, so a default handle is null.
// Handles are only meaningful for the device that issued them.
#pragma once

#include <cstdint>

namespace eng {

struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0; ///< 0 = null

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const VoiceId &) const = default;
};

} // namespace eng
