// SQLite, loaded when the first store opens a file, not when the process starts.
//
// Only a store with a file needs SQLite. A machine ride (the level checker starts one process per
// level) keeps its save in memory, so linking the library would make every such process map it and
// resolve its symbols for nothing. The functions the store calls are resolved through dlopen on first
// use instead. KeyValueStore.cpp includes <sqlite3.h> (types and constants), then SqliteCalls.h, which
// routes its sqlite3_* calls to this table, and calls Load() before anything else.
//
// Failure: Load returns null with the reason (the library is missing or lacks a function) and logs
// nothing itself; the store then runs from memory and tells the player why his progress cannot be
// saved, as it does when its file cannot be opened. Threading: main thread (as the store).
#pragma once

#include <sqlite3.h>

#include <string>

namespace eng::sqlite {

#define THROTTLE_SQLITE_FUNCTIONS(X) \
    X(sqlite3_bind_double) X(sqlite3_bind_int) X(sqlite3_bind_null) X(sqlite3_bind_text) X(sqlite3_busy_timeout) \
    X(sqlite3_clear_bindings) X(sqlite3_close) X(sqlite3_column_bytes) X(sqlite3_column_double) X(sqlite3_column_int) \
    X(sqlite3_column_int64) X(sqlite3_column_text) X(sqlite3_column_type) X(sqlite3_db_config) X(sqlite3_db_readonly) \
    X(sqlite3_errmsg) X(sqlite3_errstr) X(sqlite3_extended_result_codes) X(sqlite3_finalize) X(sqlite3_get_autocommit) \
    X(sqlite3_open_v2) X(sqlite3_prepare_v3) X(sqlite3_reset) X(sqlite3_step)

struct Library {
#define THROTTLE_SQLITE_DECLARE(name) decltype(&::name) name = nullptr;
    THROTTLE_SQLITE_FUNCTIONS(THROTTLE_SQLITE_DECLARE)
#undef THROTTLE_SQLITE_DECLARE
};

/// SQLite, loaded on the first call; null with outError when it cannot be.
const Library *Load(std::string *outError = nullptr);
/// The loaded table (Load must have succeeded).
const Library &Api();

/// For tests of a system without SQLite: the next Load opens `inFile` instead (null: the system's
/// library again) and forgets what earlier attempts found. No store may be open across the change:
/// a failed attempt clears functions of the table an open store would call.
void UseLibraryFileForTests(const char *inFile);

} // namespace eng::sqlite
