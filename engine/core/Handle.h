// Handle<Tag>: the one shape of every engine handle (objects, physics bodies and colliders, joints,
// wheels, GPU meshes, textures and shaders, audio voices), as Box2D's ids.
//
// A handle is a slot index plus the generation the slot had when the thing was made. The index is
// stored as slot + 1, so a zero handle (the default) is the null handle. When the thing is
// destroyed its slot's generation moves on, so an old handle no longer matches and reads as stale:
// the owner's `IsValid(handle)` tells a live handle from a null or stale one, and every owner call
// given a stale handle is a documented no-op. The tag keeps handles of different pools apart.
// Handles are only meaningful for the pool that issued them (see SlotPool.h).
#pragma once

#include <cstdint>

namespace eng {

template <class Tag> struct Handle {
    uint32_t index = 0;       ///< slot + 1; 0 = null
    uint32_t generation = 0;  ///< the slot's generation when issued (never 0 for a live thing)

    constexpr bool IsNull() const { return index == 0; }
    constexpr explicit operator bool() const { return index != 0; }
    /// The slot in the issuing pool (meaningless for the null handle).
    constexpr uint32_t Slot() const { return index - 1; }
    constexpr bool operator==(const Handle &) const = default;
    /// Total order (slot, then generation): pools hand out slots deterministically, so sorting by
    /// handle gives the same order in every run (contact lists).
    constexpr bool operator<(const Handle &o) const {
        return index != o.index ? index < o.index : generation < o.generation;
    }
};

} // namespace eng
