#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include "engine/storage/SqliteCalls.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace eng {
namespace {

// Bump when the table layout changes, and teach Backend::Open() to migrate from the previous value.
constexpr int kSchemaVersion = 1;

// How long a statement waits for another connection's lock before giving up. Only a second copy of
// the game (or a developer's sqlite3 shell) ever holds one, so this is a rare wait, kept short enough
// not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 250;

constexpr const char *kCreateSchema =
    "CREATE TABLE kv (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Why an attempt to open the file failed decides what happens to the file.
enum class OpenFailure {
    None,
    Access,  // the environment is at fault (permissions, locks, disk): leave the file alone
    Damaged, // the file itself is unusable: set it aside and start fresh
};

OpenFailure Classify(int inCode) {
    switch (inCode & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_AUTH: return OpenFailure::Access;
    default: return OpenFailure::Damaged;
    }
}

// Owns one prepared statement.
class Statement {
public:
    Statement() = default;
    ~Statement() { Finalize(); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    int Prepare(sqlite3 *inDb, const char *inSql) {
        Finalize();
        return sqlite3_prepare_v3(inDb, inSql, -1, SQLITE_PREPARE_PERSISTENT, &mStmt, nullptr);
    }
    void Finalize() {
        if (mStmt) sqlite3_finalize(mStmt);
        mStmt = nullptr;
    }
    sqlite3_stmt *Get() const { return mStmt; }

private:
    sqlite3_stmt *mStmt = nullptr;
};

// Resets a statement and drops its bindings when a step sequence ends, however it ends, so no bound
// pointer outlives the call and no read transaction stays open.
class StepScope {
public:
    explicit StepScope(sqlite3_stmt *inStmt) : mStmt(inStmt) {}
    ~StepScope() {
        sqlite3_reset(mStmt);
        sqlite3_clear_bindings(mStmt);
    }
    StepScope(const StepScope &) = delete;
    StepScope &operator=(const StepScope &) = delete;

private:
    sqlite3_stmt *mStmt;
};

int BindText(sqlite3_stmt *inStmt, int inIndex, std::string_view inText) {
    // An empty view may have a null data pointer, which SQLite would store as NULL instead of "".
    return sqlite3_bind_text(inStmt, inIndex, inText.empty() ? "" : inText.data(), (int)inText.size(),
                             SQLITE_STATIC);
}

std::string_view ColumnText(sqlite3_stmt *inStmt, int inColumn) {
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(inStmt, inColumn));
    if (!text) return {};
    return {text, (size_t)sqlite3_column_bytes(inStmt, inColumn)};
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path &inPath, std::string_view inSuffix) {
    std::filesystem::path p = inPath;
    p += std::string(inSuffix);
    return p;
}

// SQLite's side files. A leftover write-ahead log or rollback journal would be replayed into the
// fresh store, so they must leave together with the damaged file.
constexpr std::string_view kSideSuffixes[] = {"-wal", "-journal", "-shm"};

bool AnyExists(const std::filesystem::path &inBase) {
    std::error_code ec;
    if (std::filesystem::exists(inBase, ec)) return true;
    for (std::string_view s : kSideSuffixes)
        if (std::filesystem::exists(WithSuffix(inBase, s), ec)) return true;
    return false;
}

// Renames a damaged store and its side files to "<name>.corrupt-<time>[-n]" so it can still be
// inspected or rescued by hand. Returns false (with outError) when the file could not be moved.
bool SetAside(const std::filesystem::path &inPath, std::filesystem::path &outAside, std::string &outError) {
    const std::filesystem::path base = WithSuffix(inPath, ".corrupt-" + LocalTimestamp());
    outAside = base;
    for (int n = 2; AnyExists(outAside); ++n) outAside = WithSuffix(base, "-" + std::to_string(n));

    std::error_code ec;
    std::filesystem::rename(inPath, outAside, ec);
    if (ec) {
        outError = ec.message();
        return false;
    }
    for (std::string_view s : kSideSuffixes) {
        const std::filesystem::path side = WithSuffix(inPath, s);
        if (!std::filesystem::exists(side, ec)) continue;
        std::filesystem::rename(side, WithSuffix(outAside, s), ec);
        if (ec && s != "-shm") {
            // Keeping the log next to the fresh file is worse than losing it.
            std::error_code removeError;
            std::filesystem::remove(side, removeError);
            if (removeError) {
                outError = "cannot move " + side.string() + ": " + ec.message();
                return false;
            }
        }
    }
    return true;
}

} // namespace

struct KeyValueStore::Backend {
    struct Attempt {
        OpenFailure failure = OpenFailure::None;
        std::string reason;
        bool created = false;
    };
    // Opens the file, checks it thoroughly and prepares every statement the store needs. On failure
    // the connection is closed again and the attempt says whose fault it was.
    static std::unique_ptr<Backend> Open(const std::filesystem::path &inPath, Attempt &outAttempt);

    sqlite3 *db = nullptr;
    Statement begin, commit, rollback, upsert, remove, clear;

    ~Backend() {
        // Statements must be finalized before the connection closes; members die after this body,
        // so finalize them here first.
        for (Statement *s : {&begin, &commit, &rollback, &upsert, &remove, &clear}) s->Finalize();
        // The last connection to close checkpoints the log into the main file and removes it.
        if (db) sqlite3_close(db);
    }

    bool Step(const Statement &inStmt) {
        StepScope scope(inStmt.Get());
        return sqlite3_step(inStmt.Get()) == SQLITE_DONE;
    }
    std::string LastError() const { return sqlite3_errmsg(db); }
};

namespace {

// Runs one statement to completion, collecting the first column of the first row.
int Exec(sqlite3 *inDb, const char *inSql, std::string *outFirst = nullptr) {
    Statement stmt;
    int rc = stmt.Prepare(inDb, inSql);
    if (rc != SQLITE_OK) return rc;
    StepScope scope(stmt.Get());
    bool first = true;
    while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
        if (first && outFirst) *outFirst = std::string(ColumnText(stmt.Get(), 0));
        first = false;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3 *inDb, const char *inSql, int64_t &outValue) {
    Statement stmt;
    int rc = stmt.Prepare(inDb, inSql);
    if (rc != SQLITE_OK) return rc;
    StepScope scope(stmt.Get());
    rc = sqlite3_step(stmt.Get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    outValue = sqlite3_column_int64(stmt.Get(), 0);
    return SQLITE_OK;
}

// Checks the kv table has exactly the columns this code reads and writes.
bool HasExpectedColumns(sqlite3 *inDb) {
    Statement stmt;
    if (stmt.Prepare(inDb, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid") != SQLITE_OK) return false;
    StepScope scope(stmt.Get());
    static constexpr std::pair<std::string_view, int> kExpected[] = {{"key", 1}, {"kind", 0}, {"value", 0}};
    size_t n = 0;
    while (sqlite3_step(stmt.Get()) == SQLITE_ROW) {
        if (n >= std::size(kExpected)) return false;
        if (ColumnText(stmt.Get(), 0) != kExpected[n].first || sqlite3_column_int(stmt.Get(), 1) != kExpected[n].second)
            return false;
        ++n;
    }
    return n == std::size(kExpected);
}

} // namespace

// -------------------------------------------------------------------------------------------------

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore({}, nullptr, StoreStatus::MemoryOnly));
}

KeyValueStore::KeyValueStore(std::filesystem::path inPath, std::unique_ptr<Backend> inBackend, StoreStatus inStatus)
    : mPath(std::move(inPath)), mBackend(std::move(inBackend)), mStatus(inStatus) {
    ++sChangeCount;
}

KeyValueStore::~KeyValueStore() {
    ++sChangeCount;
    if (!HasPendingChanges()) return;
    // Last chance for changes kept in memory: the folder may have become writable since the last try.
    if (!mBackend) TryReopen(true);
    Commit();
}

int KeyValueStore::ReadRows(sqlite3 *inDb, int &outSkipped) {
    // Every value is checked as it is read: a row of the wrong storage class or out of its kind's
    // range (a hand-edited or damaged file) is skipped, never converted into something else.
    Statement select;
    int rc = select.Prepare(inDb, "SELECT key, kind, value FROM kv");
    if (rc != SQLITE_OK) return rc;
    StepScope scope(select.Get());
    sqlite3_stmt *s = select.Get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            ++outSkipped;
            continue;
        }
        const int64_t kind = sqlite3_column_int64(s, 1);
        const int type = sqlite3_column_type(s, 2);
        Entry e;
        bool ok = false;
        switch (kind) {
        case (int64_t)ValueKind::Int: {
            const int64_t v = sqlite3_column_int64(s, 2);
            ok = type == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX;
            e.kind = ValueKind::Int;
            e.i = ok ? (int32_t)v : 0;
            break;
        }
        case (int64_t)ValueKind::Float: {
            e.kind = ValueKind::Float;
            if (type == SQLITE_NULL) {
                // SQLite has no NaN: a NaN goes in as NULL and comes back as NaN.
                e.f = std::numeric_limits<float>::quiet_NaN();
                ok = true;
            } else if (type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(s, 2);
                ok = std::isinf(v) || std::fabs(v) <= (double)std::numeric_limits<float>::max();
                e.f = ok ? (float)v : 0.0f;
            }
            break;
        }
        case (int64_t)ValueKind::String:
            e.kind = ValueKind::String;
            ok = type == SQLITE_TEXT;
            if (ok) e.s = ColumnText(s, 2);
            break;
        default: break;
        }
        if (!ok) {
            ++outSkipped;
            continue;
        }
        // emplace keeps an entry already held: after a reopen, what this session changed wins.
        mMap.emplace(std::string(ColumnText(s, 0)), std::move(e));
        ++sChangeCount;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool KeyValueStore::ReadReadOnly(std::string &outWhy) {
    // Normal opening failed for an access reason (a read-only folder, a full disk, a lock held by
    // another program): read what the file holds without writing anything next to it, so the player
    // still sees his progress. A write-ahead log left by a killed run holds the latest commits; it can
    // only be replayed into a writable copy, so then the pair is copied into a private temp folder.
    std::error_code ec;
    const std::filesystem::path wal = WithSuffix(mPath, "-wal");
    std::filesystem::path copyDir;
    std::filesystem::path source = mPath;
    bool immutable = true;
    if (std::filesystem::file_size(wal, ec) > 0 && !ec) {
        std::string tmpl = (std::filesystem::temp_directory_path(ec) / "throttle-save-XXXXXX").string();
        if (!ec && mkdtemp(tmpl.data())) {
            copyDir = tmpl;
            const std::filesystem::path copy = copyDir / "save.db";
            std::error_code c1, c2;
            std::filesystem::copy_file(mPath, copy, c1);
            std::filesystem::copy_file(wal, WithSuffix(copy, "-wal"), c2);
            if (!c1 && !c2) {
                source = copy;
                immutable = false;
            }
        }
        if (immutable) Log::Warning("Save store {}: the latest changes in its write-ahead log cannot be read", mPath.string());
    }
    struct Cleanup {
        sqlite3 *db = nullptr;
        std::filesystem::path dir;
        ~Cleanup() {
            if (db) sqlite3_close(db);
            std::error_code e;
            if (!dir.empty()) std::filesystem::remove_all(dir, e);
        }
    } cleanup{nullptr, copyDir};

    int rc;
    if (immutable) {
        // "immutable": no locks and no side files; SQLite reads the main file as it stands.
        std::string uri = "file:";
        for (unsigned char c : std::filesystem::absolute(source, ec).string()) {
            if (std::isalnum(c) || std::strchr("/-_.~", c)) {
                uri += char(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                uri += hex;
            }
        }
        uri += "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &cleanup.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        rc = sqlite3_open_v2(source.string().c_str(), &cleanup.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        outWhy = cleanup.db ? sqlite3_errmsg(cleanup.db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3 *db = cleanup.db;
    std::string verdict;
    int64_t version = 0;
    if ((rc = Exec(db, "PRAGMA integrity_check(1)", &verdict)) != SQLITE_OK || verdict != "ok") {
        outWhy = rc != SQLITE_OK ? std::string(sqlite3_errmsg(db)) : "integrity check failed";
        return false;
    }
    if (QueryInt(db, "PRAGMA user_version", version) != SQLITE_OK || version != kSchemaVersion || !HasExpectedColumns(db)) {
        outWhy = "not a store of this game's layout";
        return false;
    }
    int skipped = 0;
    if ((rc = ReadRows(db, skipped)) != SQLITE_OK) {
        outWhy = sqlite3_errmsg(db);
        return false;
    }
    if (skipped > 0) Log::Warning("Save store {}: ignored {} entries of an unknown kind or out of range", mPath.string(), skipped);
    return true;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path &inPath) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(inPath, nullptr, StoreStatus::MemoryOnly));
    std::string problem;
    if (store->OpenBackend(problem)) return store;

    // The file cannot be written: read it if it can be read, keep every change in memory and write
    // them when the file can be written again (see TryReopen).
    // Without SQLite there is nothing to read the file with either: the store starts empty.
    std::string why;
    std::error_code ec;
    if (sqlite::Load() && std::filesystem::is_regular_file(inPath, ec) && store->ReadReadOnly(why)) {
        store->mStatus = StoreStatus::ReadOnly;
        Log::Error("Save store {} cannot be written ({}); read it as it is, changes are kept until it can be written again",
                   inPath.string(), problem);
    } else {
        store->mMap.clear();
        Log::Error("Save store {} cannot be used ({}{}); changes are kept until it can be written again", inPath.string(),
                   problem, why.empty() ? "" : "; reading it failed too: " + why);
    }
    store->mProblem = std::move(problem);
    store->mNextReopen = std::chrono::steady_clock::now() + store->mReopenInterval;
    return store;
}

bool KeyValueStore::OpenBackend(std::string &outProblem) {
    // SQLite is opened by the first store that needs a file. Missing, it is an access problem like a
    // locked file: the file is left as it is and tried again later (the verdict is kept, so a retry
    // costs nothing).
    if (!sqlite::Load(&outProblem)) return false;
    if (mPath.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(mPath.parent_path(), ec);
        if (ec) {
            outProblem = "cannot create folder " + mPath.parent_path().string() + ": " + ec.message();
            return false;
        }
    }

    Backend::Attempt attempt;
    std::unique_ptr<Backend> backend = Backend::Open(mPath, attempt);
    StoreStatus status = attempt.created ? StoreStatus::Created : StoreStatus::Opened;

    if (attempt.failure == OpenFailure::Access) {
        outProblem = attempt.reason;
        return false;
    }

    if (attempt.failure == OpenFailure::Damaged) {
        std::filesystem::path aside;
        std::string moveError;
        if (!SetAside(mPath, aside, moveError)) {
            outProblem = attempt.reason + "; it cannot be set aside: " + moveError;
            return false;
        }
        Backend::Attempt fresh;
        backend = Backend::Open(mPath, fresh);
        if (!backend) {
            outProblem = attempt.reason + "; kept it as " + aside.string() + " but a fresh store cannot be created: " + fresh.reason;
            return false;
        }
        Log::Error("Save store {} was unusable ({}); kept it as {} and started a fresh store", mPath.string(),
                   attempt.reason, aside.string());
        status = StoreStatus::Recovered;
    }

    // Load everything; from here on reads never touch the file. Entries this session already holds
    // (a reopen after running from memory) are kept.
    int skipped = 0;
    const bool fileIsEmpty = status != StoreStatus::Opened;
    int rc = mClearPending ? SQLITE_OK : ReadRows(backend->db, skipped);
    if (rc != SQLITE_OK) {
        // Integrity was checked a moment ago, so this is an I/O failure: go on without writing over
        // data we could not read.
        outProblem = "reading it failed: " + backend->LastError();
        return false;
    }
    if (skipped > 0) Log::Warning("Save store {}: ignored {} entries of an unknown kind or out of range", mPath.string(), skipped);
    if (fileIsEmpty) {
        // A fresh file holds nothing this session has: everything it holds is a change to write.
        for (auto &item : mMap)
            if (!item.second.deleted) MarkDirty(item);
    }
    mBackend = std::move(backend);
    mStatus = status;
    mProblem.clear();
    return true;
}

bool KeyValueStore::TryReopen(bool inForce) {
    if (mBackend) return true;
    if (mPath.empty()) return false;  // a store made in memory on purpose
    const auto now = std::chrono::steady_clock::now();
    if (!inForce && now < mNextReopen) return false;
    mNextReopen = now + mReopenInterval;
    const StoreStatus before = mStatus;
    std::string problem;
    if (!OpenBackend(problem)) {
        // Quiet: the failure was reported when the store was opened, and the notice stays up.
        if (mStatus == before) mProblem = problem;
        return false;
    }
    Log::Info("Save store {}: the file can be written again; saving what this session changed", mPath.string());
    return true;
}

std::unique_ptr<KeyValueStore::Backend> KeyValueStore::Backend::Open(const std::filesystem::path &inPath,
                                                                      Attempt &outAttempt) {
    auto backend = std::make_unique<Backend>();
    auto fail = [&](int inCode, std::string inReason) -> std::unique_ptr<Backend> {
        outAttempt.failure = Classify(inCode);
        outAttempt.reason = std::move(inReason);
        // Closing normally would checkpoint and delete the write-ahead log. A damaged file's log is
        // evidence (and maybe the only good copy of recent saves): leave it for SetAside to keep.
        if (backend->db) sqlite3_db_config(backend->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return nullptr; // the backend's destructor closes the connection
    };
    auto sqlFail = [&](int inCode) { return fail(inCode, backend->LastError()); };

    const std::string path = inPath.string();
    int rc = sqlite3_open_v2(path.c_str(), &backend->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return backend->db ? sqlFail(rc) : fail(rc, sqlite3_errstr(rc));
    sqlite3 *db = backend->db;
    sqlite3_extended_result_codes(db, 1);
    // SQLite quietly opens a file it may not write read-only; every later write would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Look before changing anything: a file that turns out not to be ours must be set aside exactly
    // as it was found. The first statement reads the header, which is where "not a database" shows.
    std::string verdict;
    if ((rc = Exec(db, "PRAGMA integrity_check(1)", &verdict)) != SQLITE_OK) return sqlFail(rc);
    if (verdict != "ok") {
        for (char &c : verdict) c = c == '\n' ? ' ' : c; // keep the log entry on one line
        return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);
    }
    // The header has been read now. A file-format write version SQLite does not know makes it open the
    // file read-only while the file itself is writable: every save would fail forever. That is the
    // file's fault, not the folder's.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_FORMAT, "its header allows no writing (a newer file format)");

    int64_t version = 0, objects = 0;
    if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return sqlFail(rc);
    if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) return sqlFail(rc);
    const bool fresh = version == 0 && objects == 0;
    if (!fresh) {
        if (version == 0) return fail(SQLITE_FORMAT, "it holds some other program's tables");
        if (version > kSchemaVersion)
            return fail(SQLITE_FORMAT, "written by a newer version of the game (layout " + std::to_string(version) + ")");
        // No older layout has shipped yet; migrations from one go here, each in its own transaction.
        if (version != kSchemaVersion) return fail(SQLITE_FORMAT, "unknown layout " + std::to_string(version));
        if (!HasExpectedColumns(db)) return fail(SQLITE_FORMAT, "unexpected table layout");
    }

    std::string journalMode;
    if ((rc = Exec(db, "PRAGMA journal_mode=WAL", &journalMode)) != SQLITE_OK) return sqlFail(rc);
    if (journalMode != "wal")
        Log::Warning("Save store {}: write-ahead logging unavailable, using journal mode '{}'", path, journalMode);
    // With a write-ahead log, NORMAL loses nothing when the process dies (committed frames are
    // already with the OS); only a power cut can roll back the last few commits, and it cannot
    // damage the file. FULL would add an fsync to every frame that saves something.
    if ((rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return sqlFail(rc);

    if (fresh) {
        // A new (or empty) file: lay out the table in one transaction so a crash leaves either
        // nothing or the whole layout.
        if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return sqlFail(rc);
        if ((rc = Exec(db, kCreateSchema)) != SQLITE_OK ||
            (rc = Exec(db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) != SQLITE_OK ||
            (rc = Exec(db, "COMMIT")) != SQLITE_OK) {
            std::string why = backend->LastError();
            Exec(db, "ROLLBACK");
            return fail(rc, why);
        }
        outAttempt.created = true;
    }

    struct {
        Statement &stmt;
        const char *sql;
    } prepared[] = {
        {backend->begin, "BEGIN IMMEDIATE"},
        {backend->commit, "COMMIT"},
        {backend->rollback, "ROLLBACK"},
        // REPLACE overwrites the row in one b-tree visit; an UPSERT's failed insert and separate
        // update cost nearly twice as much. Nothing hangs off these rows, so the two mean the same.
        {backend->upsert, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)"},
        {backend->remove, "DELETE FROM kv WHERE key = ?1"},
        {backend->clear, "DELETE FROM kv"},
    };
    for (auto &p : prepared)
        if ((rc = p.stmt.Prepare(db, p.sql)) != SQLITE_OK) return sqlFail(rc);
    return backend;
}

// -------------------------------------------------------------------------------------------------

const KeyValueStore::Entry *KeyValueStore::FindLive(std::string_view inKey, ValueKind inKind) const {
    auto it = mMap.find(inKey);
    if (it == mMap.end() || it->second.deleted || it->second.kind != inKind) return nullptr;
    return &it->second;
}

StoredKind KeyValueStore::KindOf(std::string_view inKey) const {
    auto it = mMap.find(inKey);
    if (it == mMap.end() || it->second.deleted) return StoredKind::Absent;
    switch (it->second.kind) {
    case ValueKind::Int: return StoredKind::Int;
    case ValueKind::Float: return StoredKind::Float;
    case ValueKind::String: return StoredKind::String;
    }
    return StoredKind::Absent;
}

void KeyValueStore::KeyNames(std::vector<std::string> &outKeys) const {
    for (const auto &[key, entry] : mMap)
        if (!entry.deleted) outKeys.push_back(key);
}

bool KeyValueStore::HasKey(std::string_view inKey) const {
    auto it = mMap.find(inKey);
    return it != mMap.end() && !it->second.deleted;
}

int32_t KeyValueStore::GetInt(std::string_view inKey, int32_t inDefault) const {
    const Entry *e = FindLive(inKey, ValueKind::Int);
    return e ? e->i : inDefault;
}

float KeyValueStore::GetFloat(std::string_view inKey, float inDefault) const {
    const Entry *e = FindLive(inKey, ValueKind::Float);
    return e ? e->f : inDefault;
}

std::string KeyValueStore::GetString(std::string_view inKey, std::string_view inDefault) const {
    const Entry *e = FindLive(inKey, ValueKind::String);
    return e ? e->s : std::string(inDefault);
}

void KeyValueStore::MarkDirty(Map::value_type &ioItem) {
    if (ioItem.second.dirty) return;
    ioItem.second.dirty = true;
    mDirty.push_back(&ioItem);
}

KeyValueStore::Entry *KeyValueStore::PrepareWrite(std::string_view inKey, ValueKind inKind) {
    auto it = mMap.find(inKey);
    if (it == mMap.end()) it = mMap.emplace(std::string(inKey), Entry{}).first;
    Entry &e = it->second;
    if (e.deleted) {
        e.deleted = false;
        --mTombstones;
    }
    if (e.kind != inKind) {
        e.kind = inKind;
        e.s.clear();
    }
    MarkDirty(*it);
    ++sChangeCount;
    return &e;
}

// Writing the value a key already holds changes nothing and costs no disk write, so code that sets
// a key every frame is free. Floats compare by bits: -0 differs from 0 and a NaN equals itself.
void KeyValueStore::SetInt(std::string_view inKey, int32_t inValue) {
    if (const Entry *e = FindLive(inKey, ValueKind::Int); e && e->i == inValue) return;
    PrepareWrite(inKey, ValueKind::Int)->i = inValue;
}

void KeyValueStore::SetFloat(std::string_view inKey, float inValue) {
    if (const Entry *e = FindLive(inKey, ValueKind::Float); e && std::memcmp(&e->f, &inValue, sizeof inValue) == 0)
        return;
    PrepareWrite(inKey, ValueKind::Float)->f = inValue;
}

void KeyValueStore::SetString(std::string_view inKey, std::string_view inValue) {
    if (const Entry *e = FindLive(inKey, ValueKind::String); e && e->s == inValue) return;
    PrepareWrite(inKey, ValueKind::String)->s.assign(inValue);
}

void KeyValueStore::DeleteKey(std::string_view inKey) {
    auto it = mMap.find(inKey);
    if (it == mMap.end() || it->second.deleted) return;
    it->second.deleted = true;
    it->second.s.clear();
    ++mTombstones;
    MarkDirty(*it);
    ++sChangeCount;
}

void KeyValueStore::DeleteAll() {
    mMap.clear();
    mDirty.clear();
    mTombstones = 0;
    mClearPending = true;
    ++sChangeCount;
}

bool KeyValueStore::Commit() {
    if (!mBackend) TryReopen(false);
    if (!HasPendingChanges()) return true;
    // A store kept in memory because its file cannot be written holds on to its changes for later.
    if (!mBackend && !mPath.empty()) return false;

    bool written = false;
    if (mBackend) {
        Backend &b = *mBackend;
        bool ok = b.Step(b.begin);
        if (ok && mClearPending) ok = b.Step(b.clear);
        for (size_t n = 0; ok && n < mDirty.size(); ++n) {
            const auto &[key, e] = *mDirty[n];
            if (e.deleted) {
                sqlite3_stmt *s = b.remove.Get();
                StepScope scope(s);
                ok = BindText(s, 1, key) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
                continue;
            }
            sqlite3_stmt *s = b.upsert.Get();
            StepScope scope(s);
            ok = BindText(s, 1, key) == SQLITE_OK && sqlite3_bind_int(s, 2, (int)e.kind) == SQLITE_OK;
            if (ok) {
                switch (e.kind) {
                case ValueKind::Int: ok = sqlite3_bind_int(s, 3, e.i) == SQLITE_OK; break;
                case ValueKind::Float:
                    ok = (std::isnan(e.f) ? sqlite3_bind_null(s, 3) : sqlite3_bind_double(s, 3, e.f)) == SQLITE_OK;
                    break;
                case ValueKind::String: ok = BindText(s, 3, e.s) == SQLITE_OK; break;
                }
            }
            ok = ok && sqlite3_step(s) == SQLITE_DONE;
        }
        ok = ok && b.Step(b.commit);
        if (!ok) {
            const std::string why = b.LastError();
            // Some errors end the transaction by themselves; ROLLBACK then fails harmlessly.
            if (!sqlite3_get_autocommit(b.db)) b.Step(b.rollback);
            if (!mCommitFailing)
                Log::Error("Save store {}: saving failed ({}); will retry", mPath.string(), why);
            mCommitFailing = true;
            mProblem = "saving failed: " + why;
            return false;
        }
        if (mCommitFailing) Log::Info("Save store {}: saving works again", mPath.string());
        mCommitFailing = false;
        mProblem.clear();
        written = true;
    }

    // The changes are on disk (or there is no disk): forget them, and drop committed deletions.
    for (Map::value_type *item : mDirty) {
        if (item->second.deleted) {
            mMap.erase(mMap.find(std::string_view(item->first)));
            --mTombstones;
        } else {
            item->second.dirty = false;
        }
    }
    mDirty.clear();
    mClearPending = false;
    return written;
}

} // namespace eng
