/*
 * Gives the storage tests scratch folders, folders that refuse writes, raw file bytes and a direct
 * SQLite connection, so they can check a store from outside it. The log counter reads the file's
 * bytes itself and does not go through SQLite, so counting opens no connection that could change
 * the log. Mounts, permissions, folders and connections are released by destructors, also when a
 * test ends early.
 */
#include "StorageTestSupport.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace eng::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place with a unique ending, so it needs a writable
    // buffer, and the string holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "throttle-storage-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(mPath, ec);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // MNT_DETACH takes the mount away at once even if something in it is still open. It has to go
    // before the folder can be removed, so this object must be destroyed before its TempDir.
    if (mMounted) umount2(mDir.c_str(), MNT_DETACH);
    if (mChmodded) std::filesystem::permissions(mDir, std::filesystem::perms::owner_all);
}

bool ReadOnlyFolder::MakeReadOnly(std::string &outWhy) {
    if (geteuid() == 0) {
        if (mount(mDir.c_str(), mDir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            outWhy = std::string("bind mount: ") + std::strerror(errno);
            return false;
        }
        // Set before the remount is tried, so the destructor removes the bind mount even if the
        // next step fails. Two calls are needed because Linux ignores the read-only flag when a
        // bind mount is first made.
        mMounted = true;
        if (mount(nullptr, mDir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            outWhy = std::string("read-only remount: ") + std::strerror(errno);
            return false;
        }
    } else {
        std::filesystem::permissions(mDir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        mChmodded = true;
    }
    // The calls succeeding is not taken as proof; a real attempt to create a file decides.
    if (Writable()) {
        outWhy = "the folder still takes new files";
        return false;
    }
    return true;
}

void ReadOnlyFolder::MakeWritable() {
    // Lifts only the read-only flag. The bind mount itself stays until the destructor.
    if (mMounted) mount(nullptr, mDir.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr);
    if (mChmodded) std::filesystem::permissions(mDir, std::filesystem::perms::owner_all);
}

bool ReadOnlyFolder::Writable() const {
    const std::filesystem::path probe = mDir / ".probe";
    const int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

std::string ReadBytes(const std::filesystem::path &inPath) {
    std::ifstream in(inPath, std::ios::binary);
    // A file that cannot be opened gives an empty string, which is how CountWalCommits arrives at
    // 0 when there is no log.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path &inPath, std::string_view inBytes) {
    std::ofstream out(inPath, std::ios::binary | std::ios::trunc);
    out.write(inBytes.data(), (std::streamsize)inBytes.size());
}

static uint32_t BigEndian32(const std::string &inBytes, size_t inOffset) {
    // Unsigned bytes keep values above 127 from being sign-extended. The bytes 00 00 10 00 give
    // 4096. The caller must make sure four bytes exist at the offset.
    const auto *p = reinterpret_cast<const unsigned char *>(inBytes.data() + inOffset);
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

int CountWalCommits(const std::filesystem::path &inWalPath) {
    // Layout: a 32-byte header (magic, version, page size, checkpoint sequence, two salts, checksum),
    // then frames of a 24-byte header plus one page. A frame whose "database size" field is non-zero
    // ends a transaction. Frames left over from before the log restarted carry older salts.
    const std::string wal = ReadBytes(inWalPath);
    if (wal.size() < 32) return 0;
    const uint32_t magic = BigEndian32(wal, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683) return 0;
    const size_t frameSize = 24 + BigEndian32(wal, 8);
    const uint32_t salt1 = BigEndian32(wal, 16), salt2 = BigEndian32(wal, 20);
    int commits = 0;
    // With 4096-byte pages a frame takes 24 + 4096 = 4120 bytes, so a log of 32 + 2 * 4120 = 8272
    // bytes holds two. A frame cut short at the end is not counted.
    for (size_t off = 32; off + frameSize <= wal.size(); off += frameSize) {
        if (BigEndian32(wal, off + 8) != salt1 || BigEndian32(wal, off + 12) != salt2) break;
        if (BigEndian32(wal, off + 4) != 0) ++commits;
    }
    return commits;
}

RawDb::RawDb(const std::filesystem::path &inPath, bool inCreate) {
    const int flags = SQLITE_OPEN_READWRITE | (inCreate ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(inPath.string().c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed. Null
        // then marks the connection as not open for IsOpen and LastError.
        sqlite3_close(mDb);
        mDb = nullptr;
    }
}

RawDb::~RawDb() { sqlite3_close(mDb); }

int RawDb::Exec(const std::string &inSql) { return sqlite3_exec(mDb, inSql.c_str(), nullptr, nullptr, nullptr); }

std::string RawDb::QueryText(const std::string &inSql, int *outCode) {
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(mDb, inSql.c_str(), -1, &stmt, nullptr);
    std::string result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (const unsigned char *text = sqlite3_column_text(stmt, 0))
                result.assign(reinterpret_cast<const char *>(text), (size_t)sqlite3_column_bytes(stmt, 0));
            // A row and no row both count as success, so outCode is SQLITE_OK for either and an
            // empty result alone does not tell them apart. A NULL column also gives "".
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    // Finalizing a null statement does nothing, so this also covers a failed prepare.
    sqlite3_finalize(stmt);
    if (outCode) *outCode = rc;
    return result;
}

std::string RawDb::LastError() const { return mDb ? sqlite3_errmsg(mDb) : "not open"; }

} // namespace eng::test
