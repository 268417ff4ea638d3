// Slot table behind the physics handles: values addressed by index + generation.
//
// Removing a value bumps its slot's generation (never to 0) and puts the slot on a free list, so a
// handle to the removed value stops matching. Free slots are reused last-in first-out, which keeps
// handle assignment a pure function of the call sequence (determinism across rebuilt worlds).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace eng::physics_detail {

template <class T> class SlotArray {
public:
    template <class H> H Add(T &&inValue) {
        uint32_t index;
        if (!mFree.empty()) {
            index = mFree.back();
            mFree.pop_back();
        } else {
            index = static_cast<uint32_t>(mSlots.size());
            mSlots.emplace_back();
        }
        Slot &s = mSlots[index];
        s.value = std::move(inValue);
        s.alive = true;
        ++mCount;
        return H{index, s.generation};
    }

    template <class H> T *Get(H inHandle) {
        if (inHandle.generation == 0 || inHandle.index >= mSlots.size()) return nullptr;
        Slot &s = mSlots[inHandle.index];
        return s.alive && s.generation == inHandle.generation ? &s.value : nullptr;
    }
    template <class H> const T *Get(H inHandle) const { return const_cast<SlotArray *>(this)->Get(inHandle); }

    template <class H> H HandleOf(uint32_t inIndex) const { return H{inIndex, mSlots[inIndex].generation}; }
    bool IsAlive(uint32_t inIndex) const { return inIndex < mSlots.size() && mSlots[inIndex].alive; }
    T &At(uint32_t inIndex) { return mSlots[inIndex].value; }
    const T &At(uint32_t inIndex) const { return mSlots[inIndex].value; }

    void Remove(uint32_t inIndex) {
        Slot &s = mSlots[inIndex];
        if (!s.alive) return;
        s.value = T{};
        s.alive = false;
        if (++s.generation == 0) s.generation = 1;
        mFree.push_back(inIndex);
        --mCount;
    }

    uint32_t Capacity() const { return static_cast<uint32_t>(mSlots.size()); }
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

} // namespace eng::physics_detail
