/*
 * Builds the font library shared by the text tests on first use and spells code points out as
 * readable U+ text.
 */
#include "TextTestSupport.h"

#include <fmt/format.h>

namespace eng::test {

FontLibrary &SystemFonts() {
    static FontLibrary sFonts;
    return sFonts;
}

std::string Describe(std::u32string_view inCodes) {
    std::string out;
    for (char32_t c : inCodes) {
        if (!out.empty()) out += ' ';
        out += fmt::format("U+{:04X}", static_cast<uint32_t>(c));
    }
    return out;
}

} // namespace eng::test
