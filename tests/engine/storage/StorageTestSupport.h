// Helpers shared by the storage tests: a scratch folder per test, raw access to a store's files to
// look at what really reached the disk, and a tiny SQLite connection wrapper.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace eng::test {

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &Path() const { return mPath; }
    std::filesystem::path operator/(std::string_view inName) const { return mPath / inName; }

private:
    std::filesystem::path mPath;
};

std::string ReadBytes(const std::filesystem::path &inPath);
void WriteBytes(const std::filesystem::path &inPath, std::string_view inBytes);

/// Makes a folder read-only for this process for real: a read-only bind mount of the folder onto
/// itself when the process may mount (root, where permission bits do not bind), else the permission
/// bits. Undone when destroyed.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path &inDir) : mDir(inDir) {}
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
    /// False (with the reason) when neither way works in this process.
    bool MakeReadOnly(std::string &outWhy);
    void MakeWritable();
    /// Whether a new file can be made in the folder now.
    bool Writable() const;

private:
    std::filesystem::path mDir;
    bool mMounted = false;
    bool mChmodded = false;
};

/// Number of committed transactions in a write-ahead log since it was last restarted (0 when there
/// is no log). Read straight from the file, so it shows what the store really wrote.
int CountWalCommits(const std::filesystem::path &inWalPath);

/// A plain SQLite connection for building odd files and inspecting stores behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path &inPath, bool inCreate = true);
    ~RawDb();
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;
    bool IsOpen() const { return mDb != nullptr; }
    /// Runs SQL (several statements allowed); returns the SQLite result code.
    int Exec(const std::string &inSql);
    /// First column of the first row of a query ("" if no row); outCode gets the result code.
    std::string QueryText(const std::string &inSql, int *outCode = nullptr);
    std::string LastError() const;

private:
    sqlite3 *mDb = nullptr;
};

} // namespace eng::test
