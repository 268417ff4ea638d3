// SQLite is opened when the first store with a file needs it, not linked. A system where it cannot be
// loaded (not installed, or a library of that name lacking a function the store calls) must cost the
// player nothing but saving: the store runs from memory, says why it cannot save, leaves the file
// exactly as it was, and writes this session's changes once the library can be loaded.
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqliteLibrary.h"
#include "engine/storage/StorageSystem.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"

#include <gtest/gtest.h>

using namespace eng;
using eng::test::ReadBytes;
using eng::test::TempDir;

namespace fs = std::filesystem;

namespace {

// Stores open SQLite from `inFile` until Restore() or the end of the scope.
class SqliteFrom {
public:
    explicit SqliteFrom(const char *inFile) { sqlite::UseLibraryFileForTests(inFile); }
    ~SqliteFrom() { Restore(); }
    SqliteFrom(const SqliteFrom &) = delete;
    SqliteFrom &operator=(const SqliteFrom &) = delete;
    void Restore() { sqlite::UseLibraryFileForTests(nullptr); }
};

} // namespace

TEST(KeyValueStoreWithoutSqlite, RunsFromMemorySaysWhyAndSavesOnceTheLibraryLoads) {
    const struct {
        const char *file;
        const char *reason;
    } cases[] = {
        {"libsqlite3-absent.so.0", "SQLite could not be loaded: libsqlite3-absent.so.0"},
        // The C library is always there and has none of SQLite's functions.
        {"libc.so.6", "SQLite lacks sqlite3_bind_double, sqlite3_bind_int"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const fs::path path = dir / "save.db";
        {
            auto before = KeyValueStore::Open(path);
            before->SetInt("total_coins", 1250);
            before->SetInt("levels_unlocked", 3);
            ASSERT_TRUE(before->Commit());
        }
        const std::string bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty());

        Notices::Reset();
        LogCapture log;
        SqliteFrom broken(c.file);
        auto store = KeyValueStore::Open(path);
        EXPECT_EQ(store->Status(), StoreStatus::MemoryOnly);
        EXPECT_FALSE(store->CanSave());
        EXPECT_NE(store->Problem().find(c.reason), std::string::npos) << store->Problem();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.reason)) << "the log names the library's fault";
        store->SetReopenInterval(std::chrono::milliseconds(0));
        {
            StorageSystem storage(std::move(store));
            const Notice *n = Notices::Find(StorageSystem::kSaveNoticeKey);
            ASSERT_NE(n, nullptr) << "the player is told from the first frame";
            EXPECT_NE(n->text.find("Progress cannot be saved (" + std::string(c.reason)), std::string::npos) << n->text;
            PlayerPrefs::SetInt("total_coins", 1400);
            storage.EndFrame();
            EXPECT_TRUE(storage.store().HasPendingChanges()) << "the change is kept, not dropped";
            EXPECT_NE(Notices::Find(StorageSystem::kSaveNoticeKey), nullptr);
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the retries stay quiet";

            // Nothing was moved aside, written or left next to the file.
            EXPECT_EQ(ReadBytes(path), bytes);
            size_t files = 0;
            for (const auto &entry : fs::directory_iterator(dir.Path())) files += entry.path() != path;
            EXPECT_EQ(files, 0u);

            broken.Restore();
            storage.EndFrame();
            EXPECT_EQ(Notices::Find(StorageSystem::kSaveNoticeKey), nullptr) << "gone once saving works";
            EXPECT_TRUE(storage.store().CanSave());
        }
        auto after = KeyValueStore::Open(path);
        EXPECT_EQ(after->Status(), StoreStatus::Opened);
        EXPECT_EQ(after->GetInt("total_coins"), 1400) << "this session's change";
        EXPECT_EQ(after->GetInt("levels_unlocked"), 3) << "and what the file held";
        Notices::Reset();
    }
}
