#include "engine/storage/SqliteLibrary.h"

#include "engine/core/RuntimeLibrary.h"

namespace eng::sqlite {
namespace {

// The soname of Debian's libsqlite3-0: the runtime package, present without the -dev one.
constexpr const char *kSystemFile = "libsqlite3.so.0";

Library sLibrary;
LibraryAttempt sAttempt;
const char *sFile = kSystemFile;

} // namespace

const Library *Load(std::string *outError) {
    // Kept loaded for the process: a store that cannot write tries its file again now and then.
    const bool ok = LoadLibraryOnce(
        sFile, "SQLite", sAttempt,
        [](void *h, std::string &missing) {
#define THROTTLE_SQLITE_RESOLVE(name) ResolveSymbol(h, #name, sLibrary.name, missing);
            THROTTLE_SQLITE_FUNCTIONS(THROTTLE_SQLITE_RESOLVE)
#undef THROTTLE_SQLITE_RESOLVE
        },
        outError);
    return ok ? &sLibrary : nullptr;
}

const Library &Api() { return sLibrary; }

void UseLibraryFileForTests(const char *inFile) {
    sFile = inFile ? inFile : kSystemFile;
    sAttempt = {};
}

} // namespace eng::sqlite
