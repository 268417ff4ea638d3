/*
 * Maps content-relative paths into one process-wide root directory and reads whole files from
 * there. Exists and ReadText both go through Resolve first, so a refused path never reaches the
 * disk. Refused paths and failed file queries come back as false or nothing.
 */
#include "engine/core/Content.h"

#include <filesystem>
#include <fstream>

namespace eng::Content {

static std::string &RootRef() {
    static std::string sRoot = THROTTLE_CONTENT_DIR;
    return sRoot;
}

void SetRoot(std::string inDirectory) { RootRef() = std::move(inDirectory); }
const std::string &Root() { return RootRef(); }

std::optional<std::string> Resolve(std::string_view inContentPath) {
    if (inContentPath.empty()) return std::nullopt;
    std::filesystem::path p(inContentPath);
    if (p.is_absolute() || p.has_root_name()) return std::nullopt;
    for (const auto &part : p)
        if (part == "..") return std::nullopt;
    return (std::filesystem::path(Root()) / p).string();
}

bool Exists(std::string_view inContentPath) {
    auto p = Resolve(inContentPath);
    std::error_code ec;
    return p && std::filesystem::is_regular_file(*p, ec);
}

std::optional<std::string> ReadText(std::string_view inContentPath) {
    auto p = Resolve(inContentPath);
    if (!p) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*p, ec)) return std::nullopt;
    // The size is checked before the buffer is allocated. With ec passed in, a failed query sets
    // it instead of throwing.
    const auto size = std::filesystem::file_size(*p, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream f(*p, std::ios::binary);
    if (!f) return std::nullopt;
    std::string text(size_t(size), '\0');
    f.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(f.gcount()));  // a file that shrank meanwhile
    return text;
}

} // namespace eng::Content
