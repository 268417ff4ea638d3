// What Open() does with files it cannot use: damaged ones are set aside for a fresh store, files it
// merely cannot reach are left alone while the session runs from memory. Either way the game starts
// and exactly one error is logged.
#include "engine/storage/KeyValueStore.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <random>
#include <string_view>

using namespace eng;
using eng::test::RawDb;
using eng::test::ReadOnlyFolder;
using eng::test::ReadBytes;
using eng::test::TempDir;
using eng::test::WriteBytes;

namespace fs = std::filesystem;

namespace {

// A genuine store with enough data to span many pages, closed cleanly.
void WriteRealStore(const fs::path &inPath, int inKeys = 2000) {
    auto store = KeyValueStore::Open(inPath);
    // There is no Commit here: the pending values are written when the store is destroyed on
    // return. With the default count, 2000 values of 100 bytes make about 200,000 bytes, each
    // value one letter repeated, from a to z and round again.
    for (int i = 0; i < inKeys; ++i) store->SetString("key_" + std::to_string(i), std::string(100, char('a' + i % 26)));
}

std::string RandomBytes(size_t inCount, uint32_t inSeed) {
    // A fixed seed gives the same bytes on every run, so a failing case can be repeated.
    std::mt19937 rng(inSeed);
    std::string bytes(inCount, '\0');
    for (char &c : bytes) c = char(rng() & 0xff);
    return bytes;
}

// "save.db.corrupt-YYYYmmdd-HHMMSS", optionally followed by "-<n>"; side files (-wal...) do not match.
bool IsSetAsideName(std::string_view inName) {
    constexpr std::string_view kPrefix = "save.db.corrupt-";
    if (!inName.starts_with(kPrefix)) return false;
    inName.remove_prefix(kPrefix.size());
    // On success the digits are removed from the front of the name, so the next check starts where
    // this one ended. On failure the name is left as it was.
    auto digits = [&](size_t inCount) {
        if (inName.size() < inCount) return false;
        for (size_t i = 0; i < inCount; ++i)
            if (inName[i] < '0' || inName[i] > '9') return false;
        inName.remove_prefix(inCount);
        return true;
    };
    auto dash = [&] {
        if (inName.empty() || inName[0] != '-') return false;
        inName.remove_prefix(1);
        return true;
    };
    // The order matters, since each step consumes what it matched. For
    // "save.db.corrupt-12345678-123456-2" the steps take 12345678, a dash and 123456, and leave
    // "-2" for the lines below.
    if (!digits(8) || !dash() || !digits(6)) return false;
    if (inName.empty()) return true;
    // Everything after the dash must be digits: "2" passes, while the "wal" of a side file does
    // not. The test for an empty rest is needed because digits(0) succeeds, which would let a name
    // ending in a bare dash through.
    return dash() && !inName.empty() && digits(inName.size());
}

std::vector<fs::path> SetAsideFiles(const fs::path &inFolder) {
    std::vector<fs::path> found;
    // Directory order is unspecified, so a caller that expects several files has to sort or
    // compare without regard to order.
    for (const auto &entry : fs::directory_iterator(inFolder))
        if (IsSetAsideName(entry.path().filename().string())) found.push_back(entry.path());
    return found;
}

// make writes the unusable file at the path it is given. withStaleWal asks the test to put a
// foreign log beside it as well.
struct DamageCase {
    const char *name;
    std::function<void(const fs::path &)> make;
    bool withStaleWal = false;
};

// Every entry must end the same way: set aside, with an empty store in its place. Some are not
// SQLite files or are broken ones, while others are sound databases whose table or version does
// not fit, so being readable by SQLite is not enough to be kept.
const DamageCase kDamageCases[] = {
    {"garbage bytes", [](const fs::path &p) { WriteBytes(p, RandomBytes(8192, 1)); }},
    {"a text file", [](const fs::path &p) { WriteBytes(p, "total_coins=100\n"); }},
    {"a truncated store",
     [](const fs::path &p) {
         WriteRealStore(p);
         // Keeps the first six tenths, so the header survives but describes more pages than the
         // file still has.
         fs::resize_file(p, fs::file_size(p) * 6 / 10);
     }},
    {"a store with a page overwritten",
     [](const fs::path &p) {
         WriteRealStore(p);
         std::string bytes = ReadBytes(p);
         const std::string noise = RandomBytes(4096, 2);
         // The noise replaces as many bytes as it brings, so the file size and the header stay
         // right and the damage shows only further in.
         bytes.replace(bytes.size() / 2, noise.size(), noise);
         WriteBytes(p, bytes);
     }},
    {"a database of something else",
     [](const fs::path &p) {
         RawDb db(p);
         // A healthy SQLite file, but without the table the store keeps its keys in.
         db.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"a store table with the wrong columns",
     [](const fs::path &p) {
         RawDb db(p);
         // The table name is there and a version is set, so only a look at the columns tells this
         // file apart.
         db.Exec("CREATE TABLE kv (key TEXT PRIMARY KEY, value); PRAGMA user_version=1;");
     }},
    {"a store from a newer version",
     [](const fs::path &p) {
         WriteRealStore(p, 3);
         // The three keys are intact and the version number alone decides. The temporary
         // connection closes at the end of this statement, before Open sees the file.
         RawDb(p).Exec("PRAGMA user_version=99");
     }},
    {"garbage next to a stale log", [](const fs::path &p) { WriteBytes(p, RandomBytes(4096, 3)); }, true},
    // Found by fuzzing: a write version SQLite does not know (header byte 18) opens the file
    // read-only although the folder is writable, so every save failed while the store said Opened.
    {"a header that allows no writing",
     [](const fs::path &p) {
         WriteRealStore(p, 3);
         std::string bytes = ReadBytes(p);
         bytes[18] = char(18);
         WriteBytes(p, bytes);
     }},
};

class KeyValueStoreRecoveryTest : public ::testing::Test {
protected:
    TempDir mDir;
    // mPath is built from mDir, and members are initialized in the order they are declared, so
    // mDir has to stay first.
    fs::path mPath = mDir / "save.db";
};

} // namespace

TEST_F(KeyValueStoreRecoveryTest, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    for (const DamageCase &c : kDamageCases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the count of set-aside files at exactly one.
        TempDir dir;
        const fs::path path = dir / "save.db";
        c.make(path);
        std::string staleWal;
        if (c.withStaleWal) {
            // A log from some other store: replaying it into the fresh file would damage it.
            TempDir other;
            RawDb donor(other / "donor.db");
            // Automatic checkpoints are off so that the inserted row stays in the log. The log
            // must be read while donor is still open, because closing the last connection would
            // normally fold it into the database and delete it.
            donor.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE t (x); "
                       "INSERT INTO t VALUES (1);");
            staleWal = ReadBytes(other / "donor.db-wal");
            ASSERT_FALSE(staleWal.empty());
            WriteBytes(path.string() + "-wal", staleWal);
        }
        // Read after the damage is done and before Open runs, so it is the exact content that must
        // turn up in the set-aside file.
        const std::string original = ReadBytes(path);

        LogCapture log;
        {
            auto store = KeyValueStore::Open(path);
            EXPECT_EQ(store->Status(), StoreStatus::Recovered);
            EXPECT_TRUE(store->IsPersistent());
            // Nothing is salvaged from the old file, not even from cases whose keys could still be
            // read.
            EXPECT_EQ(store->KeyCount(), 0u);
            store->SetInt("total_coins", 10);
            EXPECT_TRUE(store->Commit());
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(path.string()));

        const auto aside = SetAsideFiles(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original) << "the set-aside file must be the untouched original";
        if (c.withStaleWal) {
            // The log moves along under the matching name, so the old pair stays together and no
            // log is left for the new file to replay.
            EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), staleWal);
        }

        log.Clear();
        auto reopened = KeyValueStore::Open(path);
        EXPECT_EQ(reopened->Status(), StoreStatus::Opened);
        EXPECT_EQ(reopened->GetInt("total_coins"), 10);
        // One key means that neither old content nor rows from the foreign log found their way
        // into the new store.
        EXPECT_EQ(reopened->KeyCount(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(KeyValueStoreRecoveryTest, RepeatedDamageKeepsEveryOldFile) {
    // Two failures within the same second must not overwrite the first set-aside file.
    WriteBytes(mPath, "first");
    // The returned store is a temporary and is destroyed at the end of the statement, so the file
    // is closed before the next write replaces it.
    KeyValueStore::Open(mPath);
    WriteBytes(mPath, "second");
    KeyValueStore::Open(mPath);
    auto aside = SetAsideFiles(mDir.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(KeyValueStoreRecoveryTest, EmptyFileIsAFreshStoreNotDamage) {
    WriteBytes(mPath, "");
    LogCapture log;
    auto store = KeyValueStore::Open(mPath);
    // SQLite takes a file of zero bytes as an empty database, so there is nothing to set aside and
    // the status is Created, as for a new store.
    EXPECT_EQ(store->Status(), StoreStatus::Created);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(SetAsideFiles(mDir.Path()).empty());
}

TEST_F(KeyValueStoreRecoveryTest, MissingFoldersAreCreated) {
    const fs::path deep = mDir / "a" / "b" / "c" / "save.db";
    { KeyValueStore::Open(deep)->SetInt("x", 1); }
    // The 1 was set on a temporary store without a Commit, so reading it back also shows that
    // closing a store saves what is pending.
    auto store = KeyValueStore::Open(deep);
    EXPECT_EQ(store->Status(), StoreStatus::Opened);
    EXPECT_EQ(store->GetInt("x"), 1);
}

TEST_F(KeyValueStoreRecoveryTest, UnreachableFileRunsFromMemoryAndIsLeftAlone) {
    struct Case {
        const char *name;
        std::function<fs::path(const fs::path &)> make; // returns the store path to open
    };
    const Case cases[] = {
        {"folder path runs through a file",
         [](const fs::path &d) {
             // A plain file cannot have children, so the folders leading to the store can be
             // neither found nor created.
             WriteBytes(d / "not_a_folder", "x");
             return d / "not_a_folder" / "save.db";
         }},
        {"a folder where the file should be",
         [](const fs::path &d) {
             // The inner folder makes save.db a folder that is not empty, which a plain remove
             // cannot delete.
             fs::create_directories(d / "save.db" / "inside");
             return d / "save.db";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = c.make(dir.Path());
        LogCapture log;
        auto store = KeyValueStore::Open(path);
        EXPECT_EQ(store->Status(), StoreStatus::MemoryOnly);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        store->SetInt("total_coins", 5);
        EXPECT_EQ(store->GetInt("total_coins"), 5);
        EXPECT_FALSE(store->Commit());
        store.reset();
        // Neither the failed Commit nor closing the store with a change pending adds a second
        // error.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
        // In the first case the parent is the plain file not_a_folder, which must not be removed
        // to make way for a folder.
        EXPECT_TRUE(fs::exists(path.parent_path()));
    }
}

TEST_F(KeyValueStoreRecoveryTest, StoreLockedByAnotherProgramIsNotThrownAway) {
    {
        auto store = KeyValueStore::Open(mPath);
        store->SetInt("total_coins", 77);
    }
    const std::string original = ReadBytes(mPath);
    {
        RawDb holder(mPath, false);
        // BEGIN EXCLUSIVE takes the lock at once instead of at the first write, and the exclusive
        // locking mode keeps it beyond the transaction, until the connection closes. SQLite locks
        // out other connections in the same process too, so no second program is needed.
        ASSERT_EQ(holder.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"), 0) << holder.LastError();
        LogCapture log;
        auto store = KeyValueStore::Open(mPath);
        EXPECT_EQ(store->Status(), StoreStatus::ReadOnly) << "read as it stands, not written";
        EXPECT_EQ(store->GetInt("total_coins"), 77) << "the player still sees his progress";
        EXPECT_FALSE(store->CanSave());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(SetAsideFiles(mDir.Path()).empty());
        holder.Exec("COMMIT");
    }
    // The store was declared after holder and so is destroyed first. Neither its reading nor its
    // closing may have changed a byte.
    EXPECT_EQ(ReadBytes(mPath), original);
    auto store = KeyValueStore::Open(mPath);
    EXPECT_EQ(store->Status(), StoreStatus::Opened);
    EXPECT_EQ(store->GetInt("total_coins"), 77);
}

TEST(KeyValueStoreReadOnlyFolder, RunsFromMemoryAndLeavesTheFolderAsItWas) {
    for (bool withDamagedFile : {false, true}) {
        SCOPED_TRACE(withDamagedFile ? "damaged file present" : "no file yet");
        TempDir dir;
        const fs::path path = dir / "save.db";
        // The file has to be written before the folder turns read-only.
        if (withDamagedFile) WriteBytes(path, RandomBytes(4096, 4));
        ReadOnlyFolder folder(dir.Path());
        std::string why;
        if (!folder.MakeReadOnly(why)) GTEST_SKIP() << "no way to make a read-only folder here: " << why;
        LogCapture log;
        auto store = KeyValueStore::Open(path);
        // A damaged file cannot be set aside in a read-only folder, nor can its content be used,
        // so both passes end in memory.
        EXPECT_EQ(store->Status(), StoreStatus::MemoryOnly);
        store->SetInt("x", 1);
        EXPECT_FALSE(store->Commit());
        // The store must be closed while the folder is still read-only. Its last attempt to save
        // would otherwise succeed after MakeWritable and leave a new save.db behind, where the
        // pass without a file expects zero entries.
        store.reset();
        folder.MakeWritable();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(fs::exists(path), withDamagedFile);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), withDamagedFile ? 1 : 0);
    }
}
