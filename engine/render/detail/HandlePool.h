// Slot storage behind the render handles (internal to engine/render).
//
// An id packs a slot index (low 20 bits, stored + 1 so zero stays null) and a
// 12-bit generation bumped when a slot is freed, so an old id never matches a
// recycled slot. Freed slots are reused last-in first-out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace eng::detail {

template <class T> class HandlePool {
public:
    static constexpr uint32_t kIndexBits = 20;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kMaxSlots = kIndexMask - 1;

    /// Returns the new id (0 when the pool is full) and the slot index.
    uint32_t Allocate(T inValue, uint32_t &outSlot) {
        uint32_t slot;
        if (!mFree.empty()) {
            slot = mFree.back();
            mFree.pop_back();
        } else {
            if (mSlots.size() >= kMaxSlots) return 0;
            slot = uint32_t(mSlots.size());
            mSlots.push_back({});
        }
        Slot &s = mSlots[slot];
        s.value = std::move(inValue);
        s.alive = true;
        outSlot = slot;
        ++mAlive;
        return (s.generation << kIndexBits) | (slot + 1);
    }

    /// Slot index of a live id, or nullopt for null and stale ids.
    std::optional<uint32_t> Resolve(uint32_t inId) const {
        if (inId == 0) return std::nullopt;
        uint32_t slot = (inId & kIndexMask) - 1;
        if (slot >= mSlots.size()) return std::nullopt;
        const Slot &s = mSlots[slot];
        if (!s.alive || s.generation != (inId >> kIndexBits)) return std::nullopt;
        return slot;
    }

    T *Get(uint32_t inId) {
        auto slot = Resolve(inId);
        return slot ? &mSlots[*slot].value : nullptr;
    }
    const T *Get(uint32_t inId) const {
        auto slot = Resolve(inId);
        return slot ? &mSlots[*slot].value : nullptr;
    }

    /// Frees a live id; returns its slot (nullopt when the id was not live).
    std::optional<uint32_t> Free(uint32_t inId) {
        auto slot = Resolve(inId);
        if (!slot) return std::nullopt;
        Slot &s = mSlots[*slot];
        s.alive = false;
        s.value = T{};
        s.generation = (s.generation + 1) & ((1u << (32 - kIndexBits)) - 1);
        mFree.push_back(*slot);
        --mAlive;
        return slot;
    }

    /// Visits every live (slot, value).
    template <class F> void ForEach(F &&inFn) {
        for (uint32_t i = 0; i < mSlots.size(); ++i)
            if (mSlots[i].alive) inFn(i, mSlots[i].value);
    }

    uint32_t AliveCount() const { return mAlive; }

private:
    struct Slot {
        T value{};
        uint32_t generation = 0;
        bool alive = false;
    };
    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFree;
    uint32_t mAlive = 0;
};

} // namespace eng::detail
