// Reads happen many times a frame, so looking a key up must not allocate; nor should a steady frame
// that rewrites keys the store already holds. Counted by replacing the global allocator in this test
// program.
#include "engine/storage/KeyValueStore.h"

#include "AllocationCounter.h"
#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <cstdlib>
#include <new>

using eng::test::AllocationCounter;

using namespace eng;

namespace {
// Longer than any small-string buffer, so building a std::string from one would allocate.
constexpr std::string_view kIntKey = "weapon_12_stability_upgrade_level_key";
constexpr std::string_view kFloatKey = "music_value_for_the_long_key_test_case";
constexpr std::string_view kStringKey = "which_country_with_a_long_key_name_too";
constexpr std::string_view kMissingKey = "a_key_that_nobody_ever_wrote_to_disk_";
} // namespace

TEST(KeyValueStoreAllocation, LookupsByStringViewDoNotAllocate) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetInt(kIntKey, 3);
    store->SetFloat(kFloatKey, 0.5f);
    store->SetString(kStringKey, "Peru");

    // Results go into storage made before counting starts.
    std::array<int64_t, 20> got{};
    size_t n = 0;
    {
        AllocationCounter counter;
        for (std::string_view key : {kIntKey, kFloatKey, kStringKey, kMissingKey}) {
            got[n++] = store->HasKey(key);
            got[n++] = store->GetInt(key, 9);
            got[n++] = (int64_t)(store->GetFloat(key, 1.0f) * 4);
            got[n++] = store->GetString(key, "none") == "Peru"; // short results fit in the string itself
            got[n++] = (int64_t)store->GetString(key).size();
        }
        EXPECT_EQ(counter.Count(), 0u);
    }
    const std::array<int64_t, 20> expected{
        1, 3, 4, 0, 0, // int key
        1, 9, 2, 0, 0, // float key
        1, 9, 4, 1, 4, // string key
        0, 9, 4, 0, 0, // missing key
    };
    EXPECT_EQ(got, expected);
}

TEST(KeyValueStoreAllocation, SteadyFramesOnExistingKeysDoNotAllocate) {
    eng::test::TempDir dir;
    auto store = KeyValueStore::Open(dir / "save.db");
    ASSERT_TRUE(store->IsPersistent());
    auto frame = [&](int inN) {
        store->SetInt(kIntKey, inN);
        store->SetFloat(kFloatKey, (float)inN);
        store->SetString(kStringKey, inN % 2 ? "odd frame" : "even");
        return store->Commit();
    };
    // The first frames create the keys and size the pending list.
    ASSERT_TRUE(frame(1));
    ASSERT_TRUE(frame(2));

    AllocationCounter counter;
    bool ok = true;
    for (int n = 3; n < 50; ++n) ok = frame(n) && ok;
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(store->GetInt(kIntKey), 49);
}

TEST(AllocationCounterControl, CountsAnAllocation) {
    // Without the replaced allocator every "no allocation" check here would pass for nothing.
    AllocationCounter counter;
    auto p = std::make_unique<std::array<char, 64>>();
    EXPECT_GE(counter.Count(), 1u);
}
