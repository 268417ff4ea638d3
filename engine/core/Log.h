// Levelled logging for the engine and the game.
//
// Lines go to stderr ("[I] text"). Tests (and the in-game developer console)
// can listen to every line with a LogCapture. Formatting uses fmt syntax.
// Logging is cheap when nothing listens and the level is filtered, but it is
// never free: keep it out of per-frame paths.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Write(LogLevel inLevel, std::string_view inText);
void SetMinLevel(LogLevel inLevel);
/// Silences console output (listeners still hear every line). Used by tests.
void SetConsoleEnabled(bool inEnabled);

template <class... A> void Debug(fmt::format_string<A...> inFmt, A &&...inArgs) {
    Write(LogLevel::Debug, fmt::format(inFmt, std::forward<A>(inArgs)...));
}
template <class... A> void Info(fmt::format_string<A...> inFmt, A &&...inArgs) {
    Write(LogLevel::Info, fmt::format(inFmt, std::forward<A>(inArgs)...));
}
template <class... A> void Warning(fmt::format_string<A...> inFmt, A &&...inArgs) {
    Write(LogLevel::Warning, fmt::format(inFmt, std::forward<A>(inArgs)...));
}
template <class... A> void Error(fmt::format_string<A...> inFmt, A &&...inArgs) {
    Write(LogLevel::Error, fmt::format(inFmt, std::forward<A>(inArgs)...));
}
} // namespace Log

/// Records every line written while it lives (innermost capture and outer ones alike).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const std::vector<Line> &Lines() const { return mLines; }
    bool Contains(std::string_view inText) const;
    int Count(LogLevel inLevel) const;
    void Clear() { mLines.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<Line> mLines;
};

} // namespace eng
