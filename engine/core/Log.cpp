/*
 * Hands each message to the live captures first and then, if the console filter lets it through,
 * to stderr. Write, the two setters and the constructor and destructor of LogCapture share one
 * state behind one mutex, which is not recursive, so nothing done under the lock may log.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

// Lines go straight to stderr, one write each: "[I] text", the level's letter coloured on a terminal.
// (A logging library for this cost every process ~1,200 symbol bindings at start-up; the level
// checker starts one process per level.)
bool ColourTerminal() {
    if (!isatty(STDERR_FILENO)) return false;
    const char *term = std::getenv("TERM");
    return term && *term && std::strcmp(term, "dumb") != 0;
}

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture *> captures;
    LogLevel minLevel = LogLevel::Info;
    bool console = true;
    bool colour = ColourTerminal();
};

LogState &State() {
    // Built on first use, so logging from another file's static initialiser still finds a
    // constructed state.
    static LogState s;
    return s;
}

struct LevelLook {
    const char *tag, *colour;
};
LevelLook LookOf(LogLevel inLevel) {
    switch (inLevel) {
    case LogLevel::Debug: return {"[D]", "\033[36m"};
    case LogLevel::Info: return {"[I]", "\033[32m"};
    case LogLevel::Warning: return {"[W]", "\033[33m\033[1m"};
    case LogLevel::Error: return {"[E]", "\033[31m\033[1m"};
    }
    // Reached only by a value outside the enum, which then looks like Info.
    return {"[I]", "\033[32m"};
}

} // namespace

namespace Log {
void Write(LogLevel inLevel, std::string_view inText) {
    LogState &s = State();
    std::lock_guard lock(s.mutex);
    for (LogCapture *c : s.captures) c->mLines.push_back({inLevel, std::string(inText)});
    // The filter comes after the captures: with the default minimum of Info, a Debug line is
    // recorded but not printed.
    if (!s.console || inLevel < s.minLevel) return;
    const LevelLook look = LookOf(inLevel);
    std::string line;
    line.reserve(inText.size() + 16);
    if (s.colour) line += look.colour;
    line += look.tag;
    if (s.colour) line += "\033[m";
    line += ' ';
    line += inText;
    line += '\n';
    // The line is put together first and written in one call under the lock, so lines from
    // different threads do not mix.
    std::fwrite(line.data(), 1, line.size(), stderr);
}
void SetMinLevel(LogLevel inLevel) {
    std::lock_guard lock(State().mutex);
    State().minLevel = inLevel;
}
void SetConsoleEnabled(bool inEnabled) {
    std::lock_guard lock(State().mutex);
    State().console = inEnabled;
}
} // namespace Log

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}
LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto &c = State().captures;
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Contains(std::string_view inText) const {
    return std::any_of(mLines.begin(), mLines.end(),
                       [&](const Line &l) { return l.text.find(inText) != std::string::npos; });
}
int LogCapture::Count(LogLevel inLevel) const {
    return (int)std::count_if(mLines.begin(), mLines.end(), [&](const Line &l) { return l.level == inLevel; });
}

} // namespace eng
