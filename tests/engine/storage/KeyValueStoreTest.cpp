// The store's contract as the game sees it: kinds, defaults, deletion, persistence and batching.
#include "engine/storage/KeyValueStore.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <variant>

using namespace eng;
using eng::test::CountWalCommits;
using eng::test::RawDb;
using eng::test::TempDir;

namespace {

using Value = std::variant<int32_t, float, std::string>;

// The variant holds one alternative at a time, so only one of the three pointers is non-null and
// one setter runs. The kind written therefore comes from the type of the value in the table:
// int32_t{5} goes to SetInt, std::string("5") to SetString.
void Set(KeyValueStore &ioStore, std::string_view inKey, const Value &inValue) {
    if (auto *i = std::get_if<int32_t>(&inValue)) ioStore.SetInt(inKey, *i);
    if (auto *f = std::get_if<float>(&inValue)) ioStore.SetFloat(inKey, *f);
    if (auto *s = std::get_if<std::string>(&inValue)) ioStore.SetString(inKey, *s);
}

// Compares the stored bytes, because == gives the wrong answer for two of the cases: a NaN is
// unequal to itself, and -0.0f equals 0.0f although the sign bit differs.
bool SameBits(float inA, float inB) { return std::memcmp(&inA, &inB, sizeof inA) == 0; }

// Checks every getter on a key that holds inValue: its own kind reads back exactly (with and without
// a default), the other kinds read as their defaults.
void ExpectHolds(const KeyValueStore &inStore, std::string_view inKey, const Value &inValue) {
    // The helpers run in loops over many keys, so the trace adds the key to a failure message that
    // would otherwise show only a line in this function.
    SCOPED_TRACE(std::string(inKey));
    EXPECT_TRUE(inStore.HasKey(inKey));
    if (auto *i = std::get_if<int32_t>(&inValue)) {
        EXPECT_EQ(inStore.GetInt(inKey), *i);
        // None of the integers the tests pass in is 7, so a getter that returned its default for a
        // key it does hold would fail here.
        EXPECT_EQ(inStore.GetInt(inKey, 7), *i);
    } else {
        // Both forms are needed: a getter that returned 0 for a key of another kind and ignored
        // the caller's default would pass this line and fail the next.
        EXPECT_EQ(inStore.GetInt(inKey), 0);
        EXPECT_EQ(inStore.GetInt(inKey, 7), 7);
    }
    if (auto *f = std::get_if<float>(&inValue)) {
        // Because SameBits yields only true or false, both numbers are streamed into the message
        // by hand.
        EXPECT_TRUE(SameBits(inStore.GetFloat(inKey), *f)) << inStore.GetFloat(inKey) << " vs " << *f;
        EXPECT_TRUE(SameBits(inStore.GetFloat(inKey, 2.5f), *f));
    } else {
        EXPECT_EQ(inStore.GetFloat(inKey), 0.0f);
        EXPECT_EQ(inStore.GetFloat(inKey, 2.5f), 2.5f);
    }
    if (auto *s = std::get_if<std::string>(&inValue)) {
        EXPECT_EQ(inStore.GetString(inKey), *s);
        // For a stored empty string this is the telling check: "" has to come back, not
        // "fallback", so an empty value is not treated as a missing one.
        EXPECT_EQ(inStore.GetString(inKey, "fallback"), *s);
    } else {
        EXPECT_EQ(inStore.GetString(inKey), "");
        EXPECT_EQ(inStore.GetString(inKey, "fallback"), "fallback");
    }
}

// The getters answer just as they do for a key of another kind, so HasKey is what separates the
// two situations. Each getter is asked with and without a default, to show that the caller's
// default is really passed through.
void ExpectAbsent(const KeyValueStore &inStore, std::string_view inKey) {
    SCOPED_TRACE(std::string(inKey));
    EXPECT_FALSE(inStore.HasKey(inKey));
    EXPECT_EQ(inStore.GetInt(inKey), 0);
    EXPECT_EQ(inStore.GetInt(inKey, -3), -3);
    EXPECT_EQ(inStore.GetFloat(inKey), 0.0f);
    EXPECT_EQ(inStore.GetFloat(inKey, 0.25f), 0.25f);
    EXPECT_EQ(inStore.GetString(inKey), "");
    EXPECT_EQ(inStore.GetString(inKey, "none"), "none");
}

struct KindCase {
    const char *key;
    Value value;
};

// Values at the edges of each kind. The string "5" must not read as a number, and the empty string
// must still count as a held key. Keys have to be distinct, since a test compares the store's
// KeyCount with the size of this table.
const KindCase kKindCases[] = {
    {"int_zero", int32_t{0}},
    {"int_positive", int32_t{42}},
    {"int_negative", int32_t{-1}},
    {"int_min", std::numeric_limits<int32_t>::min()},
    {"int_max", std::numeric_limits<int32_t>::max()},
    {"float_zero", 0.0f},
    {"float_negative_zero", -0.0f},
    {"float_fraction", 0.1f},
    {"float_half", 0.5f},
    {"float_max", std::numeric_limits<float>::max()},
    {"float_denormal", std::numeric_limits<float>::denorm_min()},
    {"float_infinity", std::numeric_limits<float>::infinity()},
    {"float_minus_infinity", -std::numeric_limits<float>::infinity()},
    {"float_nan", std::numeric_limits<float>::quiet_NaN()},
    {"string_empty", std::string()},
    {"string_digit", std::string("5")},
    {"string_word", std::string("no")},
    {"string_zeros", std::string(61, '0')},
    {"string_large", std::string(200000, 'x')},
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// folder. Stores are locals of the test body and are closed before the fixture's members go, which
// means the folder is removed after the last store has let go of its file.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Every call opens the same file, so calling it again after the first store is destroyed shows
    // what really reached the disk.
    std::unique_ptr<KeyValueStore> OpenStore() { return KeyValueStore::Open(mPath); }

    TempDir mDir;
    // Initialised from mDir, so it must stay declared after it: members are initialised in
    // declaration order.
    std::filesystem::path mPath = mDir / "save.db";
};

} // namespace

TEST_F(KeyValueStoreTest, EveryKindReadsBackAndOtherKindsReadAsDefaults) {
    {
        // The inner scope destroys this store before the file is opened again, so the second round
        // of checks cannot be answered from the first store's memory.
        auto store = OpenStore();
        EXPECT_EQ(store->Status(), StoreStatus::Created);
        for (const KindCase &c : kKindCases) ExpectAbsent(*store, c.key);
        // All keys are written before any is checked, so a write that damaged another key's value
        // would show up in the next loop.
        for (const KindCase &c : kKindCases) Set(*store, c.key, c.value);
        for (const KindCase &c : kKindCases) ExpectHolds(*store, c.key, c.value);
        EXPECT_TRUE(store->Commit());
    }
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->Status(), StoreStatus::Opened);
    EXPECT_EQ(reopened->KeyCount(), std::size(kKindCases));
    for (const KindCase &c : kKindCases) ExpectHolds(*reopened, c.key, c.value);
}

TEST_F(KeyValueStoreTest, SettingAnotherKindReplacesTheKey) {
    {
        auto store = OpenStore();
        store->SetString("a", "5");
        EXPECT_EQ(store->GetInt("a", 7), 7); // a string that looks like a number is still a string
        // Puts the string on disk, so that "a" changes kind over a row already stored, while "b"
        // and "c" change kind before any commit. Both routes must leave only the last kind.
        store->Commit();
        store->SetInt("a", 5);
        ExpectHolds(*store, "a", int32_t{5});
        store->SetFloat("b", 1.5f);
        store->SetString("b", "text");
        store->SetInt("c", 3);
        store->SetFloat("c", 3.0f);
        // Six further or earlier writes to three names leave three keys: a new kind takes the old
        // one's place and does not sit beside it.
        EXPECT_EQ(store->KeyCount(), 3u);
    }
    // There was no Commit after the kind changes, so these values also depend on the store's
    // destructor having written them.
    auto reopened = OpenStore();
    ExpectHolds(*reopened, "a", int32_t{5});
    ExpectHolds(*reopened, "b", std::string("text"));
    ExpectHolds(*reopened, "c", 3.0f);
}

TEST_F(KeyValueStoreTest, DeletedKeysStayDeletedAfterReopen) {
    {
        auto store = OpenStore();
        store->SetInt("keep", 1);
        store->SetInt("drop", 2);
        store->SetString("drop_then_set", "old");
        store->SetFloat("dropped_before_commit", 4.0f);
        ASSERT_TRUE(store->Commit());

        store->DeleteKey("drop");
        ExpectAbsent(*store, "drop");
        store->DeleteKey("drop_then_set");
        store->SetInt("drop_then_set", 9); // deleted and re-created in the same frame
        store->SetFloat("new_then_dropped", 1.0f);
        // This key was never on disk, so its set and its deletion have to cancel out within the
        // pending changes.
        store->DeleteKey("new_then_dropped");
        store->DeleteKey("dropped_before_commit");
        store->DeleteKey("never_existed");
        // Four keys were committed. "drop" and "dropped_before_commit" are gone, "drop_then_set"
        // is back with a new value and "new_then_dropped" came and went, which leaves "keep" and
        // "drop_then_set". The count is the same before and after the commit, so pending deletions
        // are already left out of it.
        EXPECT_EQ(store->KeyCount(), 2u);
        ASSERT_TRUE(store->Commit());
        EXPECT_EQ(store->KeyCount(), 2u);

        // Deleting what is not there changes nothing, so there is nothing to write.
        store->DeleteKey("drop");
        EXPECT_FALSE(store->HasPendingChanges());
    }
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->KeyCount(), 2u);
    ExpectHolds(*reopened, "keep", int32_t{1});
    // The deletion and the new value were pending together. Had the deletion won, the key would be
    // absent; had neither been written, it would still hold the string "old".
    ExpectHolds(*reopened, "drop_then_set", int32_t{9});
    for (const char *gone : {"drop", "new_then_dropped", "dropped_before_commit", "never_existed"})
        ExpectAbsent(*reopened, gone);
}

TEST_F(KeyValueStoreTest, DeleteAllClearsDiskToo) {
    {
        auto store = OpenStore();
        for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
        // The fifty keys must be on disk first, otherwise DeleteAll would only have memory to
        // clear.
        ASSERT_TRUE(store->Commit());
        store->DeleteAll();
        EXPECT_EQ(store->KeyCount(), 0u);
        ExpectAbsent(*store, "k3");
        store->SetString("after", "yes"); // written after the clear, in the same transaction
    }
    {
        auto reopened = OpenStore();
        // One key proves the order inside the transaction: clearing after the write would leave 0,
        // and not clearing the disk at all would leave 51.
        EXPECT_EQ(reopened->KeyCount(), 1u);
        ExpectHolds(*reopened, "after", std::string("yes"));
        ExpectAbsent(*reopened, "k3");
        // A DeleteAll left for the destructor to commit.
        reopened->DeleteAll();
    }
    EXPECT_EQ(OpenStore()->KeyCount(), 0u);
}

TEST_F(KeyValueStoreTest, DestroyingTheStoreCommitsPendingChanges) {
    {
        auto store = OpenStore();
        store->SetInt("total_coins", 250);
        store->SetFloat("music_value", 0.75f);
        store->SetString("Music", "yes");
        // Shows that nothing has been saved yet. As the test never calls Commit, whatever the
        // reopened store finds was written by the destructor.
        EXPECT_TRUE(store->HasPendingChanges());
    }
    auto reopened = OpenStore();
    ExpectHolds(*reopened, "total_coins", int32_t{250});
    ExpectHolds(*reopened, "music_value", 0.75f);
    ExpectHolds(*reopened, "Music", std::string("yes"));
}

TEST_F(KeyValueStoreTest, ChangesReachTheDiskOnlyAtCommitAndInOneTransaction) {
    // SQLite names the write-ahead log after the database file with "-wal" added. The first store
    // stays open for the whole test, because SQLite normally folds the log into the database and
    // deletes it when the last connection closes, which would upset the counts.
    const std::filesystem::path wal = mPath.string() + "-wal";
    auto store = OpenStore();
    // Opening the store may commit something itself, so later counts are compared with this
    // baseline and not with zero.
    const int commitsAtStart = CountWalCommits(wal);

    for (int i = 0; i < 300; ++i) store->SetInt("key_" + std::to_string(i), i * 3);
    store->SetString("text", "value");
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(CountWalCommits(wal), commitsAtStart);
    // A second store on the same file sees only what has been committed, so it stands in for the
    // disk while the first one holds 301 unsaved keys.
    EXPECT_EQ(KeyValueStore::Open(mPath)->KeyCount(), 0u) << "another reader saw uncommitted values";

    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(CountWalCommits(wal), commitsAtStart + 1);
    {
        auto reader = KeyValueStore::Open(mPath);
        EXPECT_EQ(reader->KeyCount(), 301u);
        // 300 numbered keys plus "text" make 301, and the last numbered one holds 299 * 3 = 897.
        EXPECT_EQ(reader->GetInt("key_299"), 897);
    }

    // Writing the values the keys already hold is not a change.
    for (int i = 0; i < 300; ++i) store->SetInt("key_" + std::to_string(i), i * 3);
    store->SetString("text", "value");
    EXPECT_FALSE(store->HasPendingChanges());
    // Commit returns true with nothing to save, so the result means that no change is left
    // unsaved, not that something was written. The log count below shows that no transaction was
    // made.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(CountWalCommits(wal), commitsAtStart + 1);

    // Many writes to one key within a frame still make one row change in one transaction.
    for (int i = 0; i < 100; ++i) store->SetInt("key_0", i + 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(CountWalCommits(wal), commitsAtStart + 2);
    EXPECT_EQ(KeyValueStore::Open(mPath)->GetInt("key_0"), 100);
}

TEST_F(KeyValueStoreTest, IdleCommitTouchesNothingAndAFailedCommitIsRetried) {
    auto store = OpenStore();
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Commit());

    // Another connection takes the write lock, as a second copy of the game would.
    RawDb other(mPath);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write.
    // The lock is held without altering any data, and the ROLLBACK below releases it.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), 0) << other.LastError();

    LogCapture log;
    // With nothing pending the store must not even ask for the lock.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    store->SetInt("coins", 2);
    EXPECT_FALSE(store->Commit());
    // The second failure is deliberate: both calls must return false, yet only one error may be
    // logged. The change stays pending and is readable from memory throughout.
    EXPECT_FALSE(store->Commit());
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a failing save should be reported once, not every frame";

    ASSERT_EQ(other.Exec("ROLLBACK"), 0);
    // The value is not set again, so this commit can succeed in writing 2 only if the failed ones
    // kept the change.
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(KeyValueStore::Open(mPath)->GetInt("coins"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreExactBytes) {
    using namespace std::string_literals;
    // Each key must stay a separate entry, so any folding of case, Unicode normalisation or
    // cutting at a zero byte would merge two of them and lower the count. The s suffix on the keys
    // and values with \0 matters: a plain literal would end at the zero, turning "a\0b" into the
    // "a" of the next row.
    const std::pair<std::string, std::string> cases[] = {
        {"язык", "русский"},
        {"言語", "日本語のテキスト"},
        {"اللغة", "العربية"},
        {"Tiếng Việt", "xin chào"},
        {"🏍️ bike", "🏁"},
        {"e\u0301", "combining accent"}, // not the same key as the precomposed one below
        {"\u00e9", "precomposed"},
        {"Key", "upper"},
        {"key", "lower"},
        {"KEY", "all caps"},
        {"", "empty key"},
        {"a\0b"s, "embedded zero in the key"},
        {"a", "value with \0 inside"s},
        {"x'); DROP TABLE kv; --", "quotes in keys are data"},
        {"100%_like", "wildcards"},
        {std::string(1000, 'k'), "long key"},
    };
    {
        auto store = OpenStore();
        for (const auto &[key, value] : cases) store->SetString(key, value);
        EXPECT_EQ(store->KeyCount(), std::size(cases));
    }
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->KeyCount(), std::size(cases));
    for (const auto &[key, value] : cases) ExpectHolds(*reopened, key, value);
    // Three other casings of this word are stored, so a lookup that ignored case would find one of
    // them.
    ExpectAbsent(*reopened, "KeY");
}

TEST(KeyValueStoreInMemory, BehavesLikeTheStoreButKeepsNothing) {
    auto store = KeyValueStore::OpenInMemory();
    EXPECT_EQ(store->Status(), StoreStatus::MemoryOnly);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->DeleteKey("a");
    ExpectAbsent(*store, "a");
    ExpectHolds(*store, "b", std::string("two"));
    // Nothing can reach a disk, and Commit must not claim otherwise.
    EXPECT_FALSE(store->Commit());
    // The refused commit still clears the pending mark, so the second Commit has nothing
    // outstanding and returns true. The value of "b" stays in memory, as the count shows.
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->KeyCount(), 1u);
}

// What a key holds can be told apart from an absent key (the game mends keys another build kept as
// another kind), and every key held can be listed, in memory and after a reopen.
TEST_F(KeyValueStoreTest, KindsAndKeyNamesAreReportedAsStored) {
    {
        auto s = OpenStore();
        s->SetInt("coins", 3);
        s->SetFloat("volume", 0.5f);
        s->SetString("music", "yes");
        s->SetInt("gone", 1);
        s->DeleteKey("gone");
        EXPECT_EQ(s->KindOf("coins"), StoredKind::Int);
        EXPECT_EQ(s->KindOf("volume"), StoredKind::Float);
        EXPECT_EQ(s->KindOf("music"), StoredKind::String);
        EXPECT_EQ(s->KindOf("gone"), StoredKind::Absent) << "a deleted key waiting for its commit";
        EXPECT_EQ(s->KindOf("never"), StoredKind::Absent);
        // Replaces a number that is still waiting for its commit, so the reopened store must
        // report the later kind.
        s->SetString("coins", "3");
        EXPECT_EQ(s->KindOf("coins"), StoredKind::String) << "setting another kind replaces the kind";
    }
    auto s = OpenStore();
    EXPECT_EQ(s->KindOf("coins"), StoredKind::String);
    EXPECT_EQ(s->KindOf("volume"), StoredKind::Float);
    std::vector<std::string> names;
    s->KeyNames(names);
    // Sorting keeps the test from depending on the order in which KeyNames lists the keys. "gone"
    // must not be in the list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"coins", "music", "volume"}));
}

// Readers that look at a key every frame (the sound switches) read it again only when the change count
// moved, so every way a value can change must move it, and reads and writes that change nothing not.
TEST(KeyValueStoreInMemory, TheChangeCountMovesExactlyWhenAValueMayHaveChanged) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetString("Music", "no");
    struct Step {
        const char *what;
        std::function<void(KeyValueStore &)> op;
        bool moves;
    };
    // The steps share one store and depend on their order. Repeating "no" is no change because
    // that is the starting value; the second deletion is none because the first removed the key.
    // DeleteAll then has to move the count even though the store is already empty.
    const Step steps[] = {
        {"a read", [](KeyValueStore &s) { (void)s.GetString("Music"); }, false},
        {"the same text again", [](KeyValueStore &s) { s.SetString("Music", "no"); }, false},
        {"another text", [](KeyValueStore &s) { s.SetString("Music", "yes"); }, true},
        {"another kind", [](KeyValueStore &s) { s.SetInt("Music", 1); }, true},
        {"a commit", [](KeyValueStore &s) { s.Commit(); }, false},
        {"a deletion", [](KeyValueStore &s) { s.DeleteKey("Music"); }, true},
        {"deleting an absent key", [](KeyValueStore &s) { s.DeleteKey("Music"); }, false},
        {"deleting everything", [](KeyValueStore &s) { s.DeleteAll(); }, true},
    };
    for (const Step &step : steps) {
        const uint64_t before = KeyValueStore::ChangeCount();
        step.op(*store);
        // Checks only whether the count moved, not by how much, so one operation may advance it by
        // more than one.
        EXPECT_EQ(KeyValueStore::ChangeCount() != before, step.moves) << step.what;
    }
    const uint64_t before = KeyValueStore::ChangeCount();
    store.reset();
    // The count is read through the class and not through a store, so it is still available once
    // the store is gone. Closing must move it too, so that a reader looks again.
    EXPECT_NE(KeyValueStore::ChangeCount(), before) << "a store closed";
}
