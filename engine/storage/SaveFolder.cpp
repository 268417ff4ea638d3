#include "engine/storage/SaveFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace eng {
namespace {

// XDG asks to ignore unset, empty and relative values alike.
const char *AbsoluteEnv(const char *inName) {
    const char *value = std::getenv(inName);
    return value && value[0] == '/' ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char *home = AbsoluteEnv("HOME")) return home;
    // Services and some launchers run without HOME; the password database still knows it.
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : here;
}

} // namespace

std::filesystem::path SaveFolder(std::string_view inOverrideDir) {
    if (!inOverrideDir.empty()) return std::filesystem::path(inOverrideDir);
    if (const char *dataHome = AbsoluteEnv("XDG_DATA_HOME")) return std::filesystem::path(dataHome) / "throttle";
    return HomeFolder() / ".local" / "share" / "throttle";
}

std::filesystem::path SaveStorePath(const std::filesystem::path &inFolder) { return inFolder / "save.db"; }

} // namespace eng
