// The one pool behind every engine handle: zero is null, a removed value's handle goes stale and
// never answers for the slot's next value, freed slots come back last in first out, and a removed
// value is let go at once.
#include "engine/core/SlotPool.h"

#include <gtest/gtest.h>

#include <memory>

using namespace eng;

namespace {
using ThingId = Handle<struct ThingTag>;
} // namespace

// The first value gets slot 0, so a slot number of zero alone cannot mean null. The null handle
// must stay invalid even while slot 0 is occupied, and removing it leaves the count at 1.
TEST(SlotPool, TheNullHandleIsNeverValidNotEvenForSlotZero) {
    SlotPool<int, ThingId> pool;
    EXPECT_FALSE(pool.IsValid(ThingId{}));
    const ThingId a = pool.Add(5);
    EXPECT_FALSE(a.IsNull());
    EXPECT_EQ(a.Slot(), 0u);
    EXPECT_TRUE(pool.IsValid(a));
    EXPECT_FALSE(pool.IsValid(ThingId{}));
    EXPECT_EQ(pool.Get(ThingId{}), nullptr);
    EXPECT_FALSE(pool.Remove(ThingId{}));
    EXPECT_EQ(pool.Count(), 1u);
}

// a, b and c take slots 0, 1 and 2. Freeing 0 and then 2 means the next adds take 2, then 0, and
// only then a new slot 3.
TEST(SlotPool, ARemovedValuesHandleGoesStaleAndItsSlotComesBackLastInFirstOut) {
    SlotPool<int, ThingId> pool;
    const ThingId a = pool.Add(1), b = pool.Add(2), c = pool.Add(3);
    EXPECT_TRUE(pool.Remove(a));
    EXPECT_TRUE(pool.Remove(c));
    // If the second removal freed slot 2 again, two later values could be given the same slot.
    EXPECT_FALSE(pool.Remove(c)) << "removing twice changes nothing";
    EXPECT_FALSE(pool.IsValid(a));
    EXPECT_EQ(pool.Get(c), nullptr);
    EXPECT_EQ(*pool.Get(b), 2);

    const ThingId d = pool.Add(4), e = pool.Add(5), f = pool.Add(6);
    EXPECT_EQ(d.Slot(), c.Slot()) << "the slot freed last is used first";
    EXPECT_EQ(e.Slot(), a.Slot());
    EXPECT_EQ(f.Slot(), 3u) << "then the pool grows";
    // Same slot, different handle: equality must cover more than the slot number.
    EXPECT_NE(d, c);
    EXPECT_FALSE(pool.IsValid(c)) << "the old handle must not answer for the slot's new value";
    EXPECT_EQ(*pool.Get(d), 4);
    EXPECT_EQ(pool.Count(), 4u);
    // Six adds needed only four slots, because two were reused.
    EXPECT_EQ(pool.Capacity(), 4u);

    std::vector<int> live;
    pool.ForEach([&](uint32_t, int &v) { live.push_back(v); });
    // Slot 0 now holds e's 5, slot 1 b's 2, slot 2 d's 4 and slot 3 f's 6.
    EXPECT_EQ(live, (std::vector<int>{5, 2, 4, 6})) << "slot order";
}

TEST(SlotPool, ARemovedValueIsLetGoAtOnce) {
    SlotPool<std::shared_ptr<int>, ThingId> pool;
    auto held = std::make_shared<int>(7);
    const ThingId a = pool.Add(held);
    EXPECT_EQ(held.use_count(), 2);
    pool.Remove(a);
    // The pool is still alive here, so the drop from 2 to 1 comes from Remove and not from the
    // pool's destructor.
    EXPECT_EQ(held.use_count(), 1);
}

TEST(SlotPool, TheSameCallsGiveTheSameHandles) {
    auto run = [] {
        SlotPool<int, ThingId> pool;
        std::vector<ThingId> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(pool.Add(i));
            // Removes entries 0, 1, 3, 4, 6 and so on, each once, so reuse and growth are mixed
            // along the way.
            if (i % 3 == 0) pool.Remove(out[size_t(i / 2)]);
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}
