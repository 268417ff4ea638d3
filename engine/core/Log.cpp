#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture *> captures;
    LogLevel minLevel = LogLevel::Info;
    bool console = true;
};

LogState &State() {
    static LogState s = [] {
        LogState st;
        st.logger = spdlog::stderr_color_mt("throttle");
        st.logger->set_pattern("%^[%L]%$ %v");
        st.logger->set_level(spdlog::level::trace);
        return st;
    }();
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel inLevel) {
    switch (inLevel) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

namespace Log {
void Write(LogLevel inLevel, std::string_view inText) {
    LogState &s = State();
    for (LogCapture *c : s.captures) c->mLines.push_back({inLevel, std::string(inText)});
    if (s.console && inLevel >= s.minLevel) s.logger->log(ToSpd(inLevel), "{}", inText);
}
void SetMinLevel(LogLevel inLevel) { State().minLevel = inLevel; }
void SetConsoleEnabled(bool inEnabled) { State().console = inEnabled; }
} // namespace Log

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto &c = State().captures;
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
