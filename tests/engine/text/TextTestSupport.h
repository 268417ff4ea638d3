// Shared set-up for the text tests: one font library for the whole program (the system font
// configuration is read once), and small helpers to name code points in expectations.
#pragma once

#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"

#include <string>
#include <string_view>

namespace eng::test {

/// The process-wide library on the system fonts.
FontLibrary &SystemFonts();

inline std::u32string CodesOf(std::string_view inUtf8) {
    std::u32string codes;
    Utf8::Decode(inUtf8, codes);
    return codes;
}

/// "U+FE90 U+FECC" style rendering, so a failed expectation shows code points instead of bytes.
std::string Describe(std::u32string_view inCodes);

} // namespace eng::test
