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
// - If no store file can be used at all (unwritable folder, file locked by another process, a folder
//   where the file should be), the store runs from memory only for this session and one error is
//   logged. An existing file is never moved aside for an access problem. Status() says MemoryOnly.
// - A Commit() that fails (disk full, I/O error) is rolled back, logged once, keeps the changes pending
//   and returns false; the next Commit() retries them.
//
// Threading: main thread only. Nothing here locks; reads and writes from other threads are a bug.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

/// How Open() found the store file.
enum class StoreStatus : uint8_t {
    Opened,     ///< an existing store was loaded
    Created,    ///< no store existed; an empty one was created
    Recovered,  ///< the file was unusable; it was set aside and an empty store created
    MemoryOnly, ///< no file could be used; changes last until the process ends
};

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

    int32_t GetInt(std::string_view inKey, int32_t inDefault = 0) const;
    float GetFloat(std::string_view inKey, float inDefault = 0.0f) const;
    std::string GetString(std::string_view inKey, std::string_view inDefault = {}) const;

    void SetInt(std::string_view inKey, int32_t inValue);
    void SetFloat(std::string_view inKey, float inValue);
    void SetString(std::string_view inKey, std::string_view inValue);

    void DeleteKey(std::string_view inKey);
    void DeleteAll();

    /// Writes every pending change in one transaction. Returns true when nothing is left pending and
    /// everything is on disk (trivially so when nothing was pending). A memory-only store drops its
    /// pending list and returns false.
    bool Commit();

    /// True when changes are waiting for Commit().
    bool HasPendingChanges() const { return mClearPending || !mDirty.empty(); }
    StoreStatus Status() const { return mStatus; }
    /// False when the store lives in memory only.
    bool IsPersistent() const { return mBackend != nullptr; }
    const std::filesystem::path &Path() const { return mPath; }
    size_t KeyCount() const { return mMap.size() - mTombstones; }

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

    const Entry *FindLive(std::string_view inKey, ValueKind inKind) const;
    // Finds or creates the entry for a write; returns null when the write would change nothing.
    Entry *PrepareWrite(std::string_view inKey, ValueKind inKind);
    void MarkDirty(Map::value_type &ioItem);

    std::filesystem::path mPath;
    std::unique_ptr<Backend> mBackend; // null when memory-only
    StoreStatus mStatus;
    Map mMap;
    // Map nodes never move (rehashing keeps element addresses), so pending entries are kept by address.
    std::vector<Map::value_type *> mDirty;
    size_t mTombstones = 0;
    bool mClearPending = false;   // DeleteAll() not yet committed
    bool mCommitFailing = false;  // a failure has been logged; stay quiet until a commit succeeds
};

} // namespace eng
