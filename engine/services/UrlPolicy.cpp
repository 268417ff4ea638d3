#include "engine/services/UrlPolicy.h"

#include <array>

namespace eng {

namespace {
constexpr std::array<std::string_view, 3> kSchemes = {"https://", "http://", "market://"};
constexpr size_t kMaxPrintedLength = 200;

bool StartsWithNoCase(std::string_view inText, std::string_view inPrefix) {
    if (inText.size() < inPrefix.size()) return false;
    for (size_t i = 0; i < inPrefix.size(); ++i) {
        char c = inText[i];
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (c != inPrefix[i]) return false;
    }
    return true;
}
} // namespace

UrlVerdict CheckUrl(std::string_view inUrl) {
    if (inUrl.empty()) return UrlVerdict::Empty;
    // Blanks and control characters have no place in an address we produce; percent-encoding exists
    // for them. Bytes above 0x7e are refused too, so what reaches the opener is plain ASCII.
    for (char c : inUrl) {
        auto u = (unsigned char)c;
        if (u <= 0x20 || u >= 0x7f) return UrlVerdict::BadCharacter;
    }
    for (std::string_view scheme : kSchemes)
        if (StartsWithNoCase(inUrl, scheme))
            return inUrl.size() > scheme.size() ? UrlVerdict::Accepted : UrlVerdict::NothingAfterScheme;
    return UrlVerdict::UnsupportedScheme;
}

std::string PrintableUrl(std::string_view inUrl) {
    std::string out;
    out.reserve(std::min(inUrl.size(), kMaxPrintedLength + 3));
    for (size_t i = 0; i < inUrl.size() && i < kMaxPrintedLength; ++i) {
        auto u = (unsigned char)inUrl[i];
        out.push_back(u < 0x20 || u == 0x7f ? '?' : inUrl[i]);
    }
    if (inUrl.size() > kMaxPrintedLength) out += "...";
    return out;
}

} // namespace eng
