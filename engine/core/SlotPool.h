// SlotPool<T, H>: values addressed by generational handles (Handle.h), the one pool behind every
// engine handle.
//
// Adding reuses the most recently freed slot (last in, first out), else appends one, so the handles a
// sequence of calls gets are a pure function of that sequence: a world rebuilt from the same calls
// hands out the same handles (determinism), and slot numbers stay small and dense for arrays kept in
// parallel (GPU objects of a device). Removing resets the value, moves the slot's generation on
// (never to 0) and frees the slot, so old handles to it stop matching. Main-thread only.
#pragma once

#include "engine/core/Handle.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

template <class T, class H> class SlotPool {
public:
    H Add(T inValue) {
        uint32_t slot;
        if (!mFree.empty()) {
            slot = mFree.back();
            mFree.pop_back();
        } else {
            slot = static_cast<uint32_t>(mSlots.size());
            mSlots.emplace_back();
        }
        Slot &s = mSlots[slot];
        s.value = std::move(inValue);
        s.alive = true;
        ++mCount;
        return H{slot + 1, s.generation};
    }

    /// A live handle of this pool (not null, not stale).
    bool IsValid(H inHandle) const {
        if (inHandle.index == 0 || inHandle.index > mSlots.size()) return false;
        const Slot &s = mSlots[inHandle.index - 1];
        return s.alive && s.generation == inHandle.generation;
    }
    T *Get(H inHandle) { return IsValid(inHandle) ? &mSlots[inHandle.index - 1].value : nullptr; }
    const T *Get(H inHandle) const { return IsValid(inHandle) ? &mSlots[inHandle.index - 1].value : nullptr; }

    /// Removes a live handle's value; false (and nothing changes) for a null or stale one.
    bool Remove(H inHandle) {
        if (!IsValid(inHandle)) return false;
        RemoveAt(inHandle.Slot());
        return true;
    }

    // By slot, for the pool owner's own walks and parallel arrays.
    bool IsAlive(uint32_t inSlot) const { return inSlot < mSlots.size() && mSlots[inSlot].alive; }
    T &At(uint32_t inSlot) { return mSlots[inSlot].value; }
    const T &At(uint32_t inSlot) const { return mSlots[inSlot].value; }
    /// The handle a live slot answers to now.
    H HandleOf(uint32_t inSlot) const { return H{inSlot + 1, mSlots[inSlot].generation}; }
    void RemoveAt(uint32_t inSlot) {
        Slot &s = mSlots[inSlot];
        if (!s.alive) return;
        s.value = T{};
        s.alive = false;
        if (++s.generation == 0) s.generation = 1;
        mFree.push_back(inSlot);
        --mCount;
    }
    /// Visits every live (slot, value), in slot order.
    template <class F> void ForEach(F &&inFn) {
        for (uint32_t i = 0; i < mSlots.size(); ++i)
            if (mSlots[i].alive) inFn(i, mSlots[i].value);
    }

    /// Slots ever made (live or free): the bound for slot walks.
    uint32_t Capacity() const { return static_cast<uint32_t>(mSlots.size()); }
    /// Live values.
    size_t Count() const { return mCount; }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFree;
    size_t mCount = 0;
};

} // namespace eng
