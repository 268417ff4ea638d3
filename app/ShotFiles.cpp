/*
 * Finds the next picture path from one folder scan and a running counter; it creates no file.
 */
#include "ShotFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace app {

std::string NextShotFile(const std::string &inFolder, int &ioLast) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (ioLast < 0) {
        ioLast = 0;
        // An unreadable folder sets ec and skips the loop, so numbering starts at 1.
        for (fs::directory_iterator it(inFolder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() <= 9 || !name.starts_with("shot_") || !name.ends_with(".png")) continue;
            const char *first = name.data() + 5, *last = name.data() + name.size() - 4;
            int n = 0;
            auto [p, e] = std::from_chars(first, last, n);
            // The whole middle part must parse and fit an int: shot_012.png gives 12, shot_12b.png
            // is ignored.
            if (e == std::errc() && p == last) ioLast = std::max(ioLast, n);
        }
    }
    std::string path;
    do {
        char name[32];
        std::snprintf(name, sizeof name, "shot_%03d.png", ++ioLast);
        path = (fs::path(inFolder) / name).string();
    } while (fs::exists(path, ec));
    return path;
}

} // namespace app
