// The per-user key-value store: everything the game remembers between runs.
//
// A flat set of case-sensitive string keys, each holding one of three kinds of value: a 32-bit signed
// integer, a 32-bit float or a UTF-8 string. Reading a key as a kind other than the one it holds gives
// the caller's default, exactly as reading an absent key does. Setting a key replaces its value and its
// kind.
//
// Lifecycle: Open() loads the whole store into memory; every read is served from that copy. Writes
// change the copy at once and are remembered as pending; Commit() writes all pending changes to disk
// in one transaction. The engine calls Commit() at the end of every frame and at quit; with nothing
// pending it does no I/O at all. Setting a key to the value it already holds is not a change.
// Destroying the store commits what is still pending (if that commit fails, it is logged and lost).
//
// Durability: a Commit() that has returned true survives the process being killed (even with SIGKILL).
// Power loss may roll the store back to an earlier commit but never leaves it damaged.
//
// Failure modes (the game always starts; nothing here throws):
// - A file that is not a store, is damaged or has an unexpected layout is renamed to
//   "<name>.corrupt-<YYYYmmdd-HHMMSS>" (its side files follow it), a fresh store is started and one
//   error is logged. Status() says Recovered.
// - If the file cannot be opened for writing (a read-only folder or medium, a full disk, the file
//   locked by another process), the store reads it as it stands without writing anything (a
//   write-ahead log left by a killed run is replayed into a private temporary copy), so the player
//   keeps his progress; one error is logged. Status() says ReadOnly. Changes are kept in memory and
//   Commit() tries to open the file for writing again every few seconds (and once more when the
//   store is destroyed); when it can, it writes every change kept so far. An existing file is never
//   moved aside for an access problem.
// - If there is no file to read either (a folder that cannot be created, a folder where the file
//   should be), the store starts empty in memory, with the same retries. Status() says MemoryOnly.
//   So does a store whose file needs SQLite when the library cannot be loaded (it is opened at run
//   time, by the first store with a file): Problem() gives the loader's reason, the file is untouched.
// - A Commit() that fails (disk full, I/O error) is rolled back, logged once, keeps the changes pending
//   and returns false; the next Commit() retries them.
// - CanSave() and Problem() say whether changes reach the disk now, and why not, for the notice the
//   player sees (StorageSystem posts it).
// - Values are checked as they are read: a row of the wrong storage class or out of its kind's range
//   is skipped with a warning.
//
// Threading: main thread only. Nothing here locks; reads and writes from other threads are a bug.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace eng {

/// How Open() found the store file.
enum class StoreStatus : uint8_t {
    Opened,     ///< an existing store was loaded
    Created,    ///< no store existed; an empty one was created
    Recovered,  ///< the file was unusable; it was set aside and an empty store created
    ReadOnly,   ///< the file was read but cannot be written now; changes are kept until it can be
    MemoryOnly, ///< no file could be used; changes are kept until one can (or, in memory, for the run)
};

/// The kind of value a key holds (Absent: no such key).
enum class StoredKind : uint8_t { Absent, Int, Float, String };

class KeyValueStore {
public:
    /// Opens (or creates) the store at inPath, creating missing folders. Never fails: see the header
    /// notes for what happens to a damaged or unreachable file.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path &inPath);
    /// A store that never touches the disk (tests, tools).
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore &) = delete;
    KeyValueStore &operator=(const KeyValueStore &) = delete;

    bool HasKey(std::string_view inKey) const;
    /// What a key holds, so a reader can tell a key of another kind from an absent one.
    StoredKind KindOf(std::string_view inKey) const;
    /// Every key held, in no particular order (appended to `outKeys`).
    void KeyNames(std::vector<std::string> &outKeys) const;

    int32_t GetInt(std::string_view inKey, int32_t inDefault = 0) const;
    float GetFloat(std::string_view inKey, float inDefault = 0.0f) const;
    std::string GetString(std::string_view inKey, std::string_view inDefault = {}) const;

    void SetInt(std::string_view inKey, int32_t inValue);
    void SetFloat(std::string_view inKey, float inValue);
    void SetString(std::string_view inKey, std::string_view inValue);

    void DeleteKey(std::string_view inKey);
    void DeleteAll();

    /// Writes every pending change in one transaction. Returns true when nothing is left pending and
    /// everything is on disk (trivially so when nothing was pending). A store whose file cannot be
    /// written keeps its changes pending and returns false (it retries opening the file first, at most
    /// every ReopenInterval()); a store made with OpenInMemory() drops its pending list and returns false.
    bool Commit();

    /// True when changes are waiting for Commit().
    bool HasPendingChanges() const { return mClearPending || !mDirty.empty(); }
    StoreStatus Status() const { return mStatus; }
    /// False when the store lives in memory only.
    bool IsPersistent() const { return mBackend != nullptr; }
    /// True when changes reach the disk now: the file is open for writing and the last commit worked.
    bool CanSave() const { return mBackend != nullptr && !mCommitFailing; }
    /// Why changes do not reach the disk now (one line), empty when they do.
    const std::string &Problem() const { return mProblem; }
    /// How often a store that cannot write tries to open its file for writing again.
    std::chrono::milliseconds ReopenInterval() const { return mReopenInterval; }
    void SetReopenInterval(std::chrono::milliseconds inInterval) {
        mReopenInterval = inInterval;
        mNextReopen = std::chrono::steady_clock::now() + inInterval;
    }
    const std::filesystem::path &Path() const { return mPath; }
    size_t KeyCount() const { return mMap.size() - mTombstones; }
    /// Goes up whenever what any store holds may have changed (a write that changed a value, a
    /// deletion, rows read from the file, a store made or closed): a reader that checks a key every
    /// frame reads it again only when this moved.
    static uint64_t ChangeCount() { return sChangeCount; }

private:
    struct Backend;
    enum class ValueKind : uint8_t { Int, Float, String }; // stored on disk: never renumber

    // One stored value. A deleted key stays in the map as a tombstone until its deletion is committed,
    // so the commit knows which rows to remove.
    struct Entry {
        ValueKind kind = ValueKind::Int;
        bool deleted = false;
        bool dirty = false;
        union {
            int32_t i;
            float f;
        };
        std::string s; // kept across kind changes so its capacity is reused
        Entry() : i(0) {}
    };

    // Transparent hashing so a std::string_view key is looked up without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view inKey) const noexcept { return std::hash<std::string_view>{}(inKey); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    KeyValueStore(std::filesystem::path inPath, std::unique_ptr<Backend> inBackend, StoreStatus inStatus);

    // Opens the file for writing and loads it (keeping entries already held); false with the reason.
    bool OpenBackend(std::string &outProblem);
    // Reads the file without writing to it or next to it (SQLite loaded); false with the reason.
    bool ReadReadOnly(std::string &outWhy);
    // Loads every valid row; returns an SQLite result code and counts the rows it refused.
    int ReadRows(sqlite3 *inDb, int &outSkipped);
    // Tries to open the file for writing again, at most every mReopenInterval unless forced.
    bool TryReopen(bool inForce);

    const Entry *FindLive(std::string_view inKey, ValueKind inKind) const;
    // Finds or creates the entry for a write; returns null when the write would change nothing.
    Entry *PrepareWrite(std::string_view inKey, ValueKind inKind);
    void MarkDirty(Map::value_type &ioItem);

    static inline uint64_t sChangeCount = 0; // the store lives on the main thread

    std::filesystem::path mPath;
    std::unique_ptr<Backend> mBackend; // null when memory-only
    StoreStatus mStatus;
    Map mMap;
    // Map nodes never move (rehashing keeps element addresses), so pending entries are kept by address.
    std::vector<Map::value_type *> mDirty;
    size_t mTombstones = 0;
    bool mClearPending = false;   // DeleteAll() not yet committed
    bool mCommitFailing = false;  // a failure has been logged; stay quiet until a commit succeeds
    std::string mProblem;
    std::chrono::milliseconds mReopenInterval{3000};
    std::chrono::steady_clock::time_point mNextReopen;
};

} // namespace eng
