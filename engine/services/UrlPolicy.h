// Which addresses the game may hand to the platform's browser or store app.
//
// Only web pages (https, http) and store pages ("market://") are ever opened. Anything else (file,
// javascript, intent and custom schemes, addresses with control characters or blanks, a bare scheme
// with nothing after it) is refused, because links come from settings and downloaded content and a
// refused link must never reach the opener. Scheme names compare without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace eng {

enum class UrlVerdict {
    Accepted,
    Empty,             // nothing to open
    UnsupportedScheme, // not https, http or market
    NothingAfterScheme,
    BadCharacter,      // control characters, blanks or non-ASCII bytes
};

UrlVerdict CheckUrl(std::string_view inUrl);
inline bool IsOpenableUrl(std::string_view inUrl) { return CheckUrl(inUrl) == UrlVerdict::Accepted; }
/// A copy that is safe to print in one log line (control characters shown as '?', long ones cut).
std::string PrintableUrl(std::string_view inUrl);

} // namespace eng
