// A save folder that cannot be written — a read-only medium, a full disk — must not hide the player's
// progress: the store reads the file as it stands, keeps every change in memory, says it cannot save,
// and writes the changes once the folder can be written again. The folders here are real: a
// read-only bind mount and a tiny tmpfs (as root, which is how the tests run here; permission bits
// do not bind the superuser), or a folder without write permission for anyone else.
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageSystem.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

using namespace eng;
using eng::test::ReadBytes;
using eng::test::ReadOnlyFolder;
using eng::test::TempDir;

namespace fs = std::filesystem;

namespace {

// A tmpfs of a few hundred kilobytes, mounted on a fresh folder (root only).
class TinyDisk {
public:
    // A failed mount does not throw: Mounted() turns false and Why() holds the reason, so the test
    // can skip itself. The mount point lies inside mTemp, whose destructor runs after the body of
    // this class's destructor, so the disk is unmounted before the temporary folder goes.
    TinyDisk() {
        mDir = mTemp / "disk";
        fs::create_directories(mDir);
        mMounted = mount("tmpfs", mDir.c_str(), "tmpfs", 0, "size=384k") == 0;
        if (!mMounted) mWhy = std::string("tmpfs mount: ") + std::strerror(errno);
    }
    ~TinyDisk() {
        // MNT_DETACH takes the mount out of the tree at once, even if a file on it is still open.
        if (mMounted) umount2(mDir.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mMounted; }
    const std::string &Why() const { return mWhy; }
    const fs::path &Path() const { return mDir; }
    /// Fills what is left with one file; true when the disk refused more.
    bool Fill() {
        std::ofstream f(mDir / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block makes a refused write show in the stream state right away
        // instead of sitting in the buffer. The disk holds 384k, or 96 blocks of 4096 bytes, so
        // 1000 blocks are far more than enough and the loop ends on the failure. If every block
        // were accepted, the result would be false.
        for (int i = 0; i < 1000 && f; ++i) f.write(block.data(), (std::streamsize)block.size()), f.flush();
        return !f;
    }
    void Free() { fs::remove(mDir / "filler"); }

private:
    TempDir mTemp;
    fs::path mDir;
    bool mMounted = false;
    std::string mWhy;
};

// Writes the values that ExpectProgress looks for, so the two must change together. The store is
// closed on return, before a caller makes the folder read-only or fills the disk. A failed ASSERT
// leaves only this helper, not the calling test.
void WriteProgress(const fs::path &inPath) {
    auto store = KeyValueStore::Open(inPath);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("total_coins", 1250);
    store->SetFloat("best_time_6", 18.25f);
    store->SetString("player_name", "Ayşe");
    for (int i = 0; i < 300; ++i) store->SetInt("level_stars_" + std::to_string(i), i % 4);
    ASSERT_TRUE(store->Commit());
}

void ExpectProgress(const KeyValueStore &inStore) {
    EXPECT_EQ(inStore.GetInt("total_coins"), 1250);
    EXPECT_EQ(inStore.GetFloat("best_time_6"), 18.25f);
    EXPECT_EQ(inStore.GetString("player_name"), "Ayşe");
    // This is the last key written, with 299 % 4 = 3, so the end of the data is checked as well as
    // the beginning.
    EXPECT_EQ(inStore.GetInt("level_stars_299"), 299 % 4);
}

} // namespace

TEST(KeyValueStoreReadOnly, ReadsTheFileKeepsChangesAndWritesThemWhenTheFolderIsWritableAgain) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    WriteProgress(path);
    // Taken after the writer has closed the store, so the later comparison is against a file at
    // rest.
    const std::string before = ReadBytes(path);

    ReadOnlyFolder folder(dir.Path());
    std::string why;
    if (!folder.MakeReadOnly(why)) GTEST_SKIP() << "no way to make a read-only folder here: " << why;

    LogCapture log;
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->Status(), StoreStatus::ReadOnly);
    EXPECT_FALSE(store->CanSave());
    EXPECT_FALSE(store->Problem().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ExpectProgress(*store);

    // With no waiting time between attempts, the next Commit may try the folder again at once, and
    // the test needs no sleep.
    store->SetReopenInterval(std::chrono::milliseconds(0));
    store->SetInt("total_coins", 1300);
    // A deletion has to wait in memory just like a new value. If it were dropped, the key would be
    // back after the reopening below.
    store->DeleteKey("level_stars_0");
    EXPECT_FALSE(store->Commit()) << "nothing can reach a read-only folder";
    EXPECT_TRUE(store->HasPendingChanges()) << "the changes wait for the folder";
    EXPECT_EQ(store->GetInt("total_coins"), 1300);
    EXPECT_EQ(ReadBytes(path), before) << "the file is exactly as it was";
    // The one entry counted is save.db itself; a log, journal or shared-memory file beside it
    // would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << "no side files";

    folder.MakeWritable();
    // Nothing is set again here: the same store object picks up the folder's new state and writes
    // the 1300 and the deletion it was holding.
    EXPECT_TRUE(store->Commit());
    EXPECT_TRUE(store->CanSave());
    EXPECT_TRUE(store->Problem().empty());
    EXPECT_FALSE(store->HasPendingChanges());
    store.reset();

    auto reopened = KeyValueStore::Open(path);
    EXPECT_EQ(reopened->Status(), StoreStatus::Opened);
    EXPECT_EQ(reopened->GetInt("total_coins"), 1300);
    EXPECT_FALSE(reopened->HasKey("level_stars_0"));
    // These keys were not touched while the folder was read-only. Finding them shows that the late
    // save adds to the old file and does not replace it with the pending changes alone.
    EXPECT_EQ(reopened->GetString("player_name"), "Ayşe");
    EXPECT_EQ(reopened->GetInt("level_stars_299"), 299 % 4);
}

TEST(KeyValueStoreReadOnly, ReadsTheLatestCommitsFromTheLogOfAKilledRun) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    WriteProgress(path);
    // A run that committed and was killed before closing leaves its last commits in the log only.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::SetConsoleEnabled(false);
        auto store = KeyValueStore::Open(path);
        store->SetInt("total_coins", 4000);
        store->SetString("unlocked", "level 7");
        // _exit runs no destructors, so the store is never closed and its log is not folded into
        // the main file. The exit code carries the result of Commit to the parent.
        _exit(store->Commit() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Without a filled log, finding 4000 below would say nothing about reading from one.
    ASSERT_GT(fs::file_size(dir / "save.db-wal"), 0u);

    ReadOnlyFolder folder(dir.Path());
    std::string why;
    if (!folder.MakeReadOnly(why)) GTEST_SKIP() << "no way to make a read-only folder here: " << why;
    LogCapture log;
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->Status(), StoreStatus::ReadOnly);
    EXPECT_EQ(store->GetInt("total_coins"), 4000);
    EXPECT_EQ(store->GetString("unlocked"), "level 7");
    // This value comes from the earlier, cleanly closed run, while 4000 and "level 7" come from
    // the log, so both sources must be combined.
    EXPECT_EQ(store->GetFloat("best_time_6"), 18.25f);
}

TEST(KeyValueStoreReadOnly, NoFileAndNoFolderStartsEmptyAndWritesOnceItCan) {
    TempDir dir;
    ReadOnlyFolder folder(dir.Path());
    std::string why;
    if (!folder.MakeReadOnly(why)) GTEST_SKIP() << "no way to make a read-only folder here: " << why;
    // The throttle folder does not exist and cannot be made while its parent is read-only. With no
    // file to read, the status is MemoryOnly, not ReadOnly.
    const fs::path path = dir / "throttle" / "save.db";
    LogCapture log;
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->Status(), StoreStatus::MemoryOnly);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store->SetReopenInterval(std::chrono::milliseconds(0));
    store->SetInt("total_coins", 5);
    EXPECT_FALSE(store->Commit());
    folder.MakeWritable();
    store.reset();  // the last try, at the end of the session, finds the folder writable
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the retries stay quiet";
    auto reopened = KeyValueStore::Open(path);
    EXPECT_EQ(reopened->Status(), StoreStatus::Opened);
    EXPECT_EQ(reopened->GetInt("total_coins"), 5);
}

TEST(KeyValueStoreFullDisk, KeepsTheProgressAndSavesOnceThereIsRoomAgain) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    TinyDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path path = disk.Path() / "save.db";
    WriteProgress(path);
    // The disk is filled after the save exists, so the file is whole and only further growth is
    // impossible.
    ASSERT_TRUE(disk.Fill());

    LogCapture log;
    auto store = KeyValueStore::Open(path);
    // Opened and ReadOnly are both acceptable on a full disk, so only the two states that would
    // lose sight of the file are ruled out.
    ASSERT_NE(store->Status(), StoreStatus::MemoryOnly);
    ASSERT_NE(store->Status(), StoreStatus::Recovered) << "a full disk is no reason to set the file aside";
    ExpectProgress(*store);
    store->SetReopenInterval(std::chrono::milliseconds(0));
    // 400 values of 100 bytes come to 40,000 bytes before keys are counted, more than the full
    // disk can take. The failed Commit must keep all of them for the next attempt.
    for (int i = 0; i < 400; ++i) store->SetString("ghost_" + std::to_string(i), std::string(100, 'g'));
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->CanSave());
    EXPECT_FALSE(store->Problem().empty());
    EXPECT_EQ(store->GetString("ghost_399"), std::string(100, 'g'));

    disk.Free();
    EXPECT_TRUE(store->Commit());
    EXPECT_TRUE(store->CanSave());
    store.reset();
    auto reopened = KeyValueStore::Open(path);
    EXPECT_EQ(reopened->Status(), StoreStatus::Opened);
    ExpectProgress(*reopened);
    EXPECT_EQ(reopened->GetString("ghost_399"), std::string(100, 'g'));
}

TEST(KeyValueStoreReadOnly, ThePlayerIsToldWhileProgressCannotBeSaved) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    WriteProgress(path);
    ReadOnlyFolder folder(dir.Path());
    std::string why;
    if (!folder.MakeReadOnly(why)) GTEST_SKIP() << "no way to make a read-only folder here: " << why;
    // Notices are shared by the whole program, so one left by an earlier test could be mistaken
    // for this one.
    Notices::Reset();
    LogCapture log;
    auto store = KeyValueStore::Open(path);
    // This has to come before the move below, which hands the store to StorageSystem and leaves
    // this pointer empty.
    store->SetReopenInterval(std::chrono::milliseconds(0));
    {
        StorageSystem storage(std::move(store));
        const Notice *n = Notices::Find(StorageSystem::kSaveNoticeKey);
        ASSERT_NE(n, nullptr) << "shown from the first frame";
        EXPECT_NE(n->text.find("Progress cannot be saved"), std::string::npos) << n->text;
        // A negative end time marks a notice that does not expire by itself; it goes when
        // StorageSystem withdraws it.
        EXPECT_LT(n->until, 0.0) << "stays up while the condition lasts";
        EXPECT_EQ(PlayerPrefs::GetInt("total_coins"), 1250) << "the player's progress is there";
        PlayerPrefs::SetInt("total_coins", 1400);
        storage.EndFrame();
        EXPECT_NE(Notices::Find(StorageSystem::kSaveNoticeKey), nullptr);

        folder.MakeWritable();
        // No value changes between the two calls. The 1400 still pending from the first EndFrame
        // is written now, and that success removes the notice.
        storage.EndFrame();
        EXPECT_EQ(Notices::Find(StorageSystem::kSaveNoticeKey), nullptr) << "gone once saving works";
    }
    // StorageSystem and its store are gone by now, so this value is read from the file and not
    // from memory.
    EXPECT_EQ(KeyValueStore::Open(path)->GetInt("total_coins"), 1400);
    Notices::Reset();
}
