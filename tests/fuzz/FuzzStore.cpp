// Fuzz target: the save store opening a damaged file. The input is the file's bytes (the first byte
// picks whether a write-ahead log follows: then the rest is split in two, the store and its log).
// Opening must never crash or hang: the store opens what it can, sets a damaged file aside, and the
// session goes on — every key read, written and committed as the game would.
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
// Never destroyed, so the exit handler that removes the folder can still read its name.
const std::filesystem::path &Folder() {
    static const std::filesystem::path *sFolder = [] {
        // In memory when the system has a tmpfs there: the target writes and syncs files on every input.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "throttle-fuzz-store-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        auto *folder = new std::filesystem::path(tmpl);
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(Folder(), e);
        });
        return folder;
    }();
    return *sFolder;
}

void Write(const std::filesystem::path &inPath, std::string_view inBytes) {
    std::ofstream f(inPath, std::ios::binary | std::ios::trunc);
    f.write(inBytes.data(), std::streamsize(inBytes.size()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    eng::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *inData, size_t inSize) {
    const std::filesystem::path &dir = Folder();
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    std::string_view bytes(reinterpret_cast<const char *>(inData), inSize);
    const std::filesystem::path path = dir / "save.db";
    if (!bytes.empty() && (bytes[0] & 1)) {
        const size_t half = (bytes.size() - 1) / 2;
        Write(path, bytes.substr(1, half));
        Write(dir / "save.db-wal", bytes.substr(1 + half));
    } else {
        Write(path, bytes.empty() ? bytes : bytes.substr(1));
    }
    {
        auto store = eng::KeyValueStore::Open(path);
        // The game's first reads and writes of a session.
        const int32_t coins = store->GetInt("total_coins");
        store->GetFloat("best_time_1");
        store->GetString("player_name");
        store->SetInt("total_coins", coins == INT32_MAX ? 0 : coins + 1);
        store->SetString("last_level", "6");
        store->DeleteKey("best_time_1");
        store->Commit();
    }
    // Whatever happened, the folder now holds a store that opens and keeps what was written.
    auto again = eng::KeyValueStore::Open(path);
    if (again->IsPersistent() && again->GetString("last_level") != "6") std::abort();
    return 0;
}
