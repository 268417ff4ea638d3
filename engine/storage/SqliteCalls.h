// Routes the SQLite calls of the file that includes it to the table of SqliteLibrary.h (include it
// after <sqlite3.h>, in .cpp files only, and call eng::sqlite::Load() before the first call).
#pragma once

#include "engine/storage/SqliteLibrary.h"

// These macros take no parameters: only the name is replaced, and the argument list in the source
// then applies to the function pointer. So sqlite3_step(stmt) becomes
// (::eng::sqlite::Api().sqlite3_step)(stmt). The member name is not expanded again, because a
// macro is not re-expanded inside its own replacement.
#define sqlite3_bind_double (::eng::sqlite::Api().sqlite3_bind_double)
#define sqlite3_bind_int (::eng::sqlite::Api().sqlite3_bind_int)
#define sqlite3_bind_null (::eng::sqlite::Api().sqlite3_bind_null)
#define sqlite3_bind_text (::eng::sqlite::Api().sqlite3_bind_text)
#define sqlite3_busy_timeout (::eng::sqlite::Api().sqlite3_busy_timeout)
#define sqlite3_clear_bindings (::eng::sqlite::Api().sqlite3_clear_bindings)
#define sqlite3_close (::eng::sqlite::Api().sqlite3_close)
#define sqlite3_column_bytes (::eng::sqlite::Api().sqlite3_column_bytes)
#define sqlite3_column_double (::eng::sqlite::Api().sqlite3_column_double)
#define sqlite3_column_int (::eng::sqlite::Api().sqlite3_column_int)
#define sqlite3_column_int64 (::eng::sqlite::Api().sqlite3_column_int64)
#define sqlite3_column_text (::eng::sqlite::Api().sqlite3_column_text)
#define sqlite3_column_type (::eng::sqlite::Api().sqlite3_column_type)
// This function takes variable arguments. The pointer keeps that signature, since the table
// derives its type from the SQLite declaration.
#define sqlite3_db_config (::eng::sqlite::Api().sqlite3_db_config)
#define sqlite3_db_readonly (::eng::sqlite::Api().sqlite3_db_readonly)
#define sqlite3_errmsg (::eng::sqlite::Api().sqlite3_errmsg)
#define sqlite3_errstr (::eng::sqlite::Api().sqlite3_errstr)
#define sqlite3_extended_result_codes (::eng::sqlite::Api().sqlite3_extended_result_codes)
#define sqlite3_finalize (::eng::sqlite::Api().sqlite3_finalize)
#define sqlite3_get_autocommit (::eng::sqlite::Api().sqlite3_get_autocommit)
#define sqlite3_open_v2 (::eng::sqlite::Api().sqlite3_open_v2)
#define sqlite3_prepare_v3 (::eng::sqlite::Api().sqlite3_prepare_v3)
#define sqlite3_reset (::eng::sqlite::Api().sqlite3_reset)
// A name added here also needs an entry in THROTTLE_SQLITE_FUNCTIONS, or its first use fails to
// compile. A table entry without a macro leaves calls bound to the linked symbol.
#define sqlite3_step (::eng::sqlite::Api().sqlite3_step)
