#include "engine/text/ArabicFixer.h"

#include "engine/text/CharClass.h"
#include "engine/text/Utf8.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace eng {

namespace {

bool IsBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsParagraphBreak(char32_t c) { return c == '\n' || c == 0x2029; }

// Scratch arrays for one paragraph, sized together.
struct BidiScratch {
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<FriBidiArabicProp> joining;

    void Resize(size_t inCount) {
        types.resize(inCount);
        brackets.resize(inCount);
        levels.resize(inCount);
        joining.resize(inCount);
    }
};

// Shapes one paragraph in place and leaves it in visual order. Returns false only when FriBidi
// could not resolve levels (out of memory inside it); the paragraph is then left logical.
bool ShapeParagraph(std::u32string &ioPara, BidiScratch &ioScratch) {
    const auto length = static_cast<FriBidiStrIndex>(ioPara.size());
    if (length == 0) return true;
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    auto *text = reinterpret_cast<FriBidiChar *>(ioPara.data());
    ioScratch.Resize(ioPara.size());

    fribidi_get_bidi_types(text, length, ioScratch.types.data());
    fribidi_get_bracket_types(text, length, ioScratch.types.data(), ioScratch.brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    const FriBidiLevel maxLevel = fribidi_get_par_embedding_levels_ex(
        ioScratch.types.data(), ioScratch.brackets.data(), length, &direction, ioScratch.levels.data());
    if (maxLevel == 0) return false;

    fribidi_get_joining_types(text, length, ioScratch.joining.data());
    fribidi_join_arabic(ioScratch.types.data(), length, ioScratch.levels.data(), ioScratch.joining.data());
    // Mirroring turns "(" into ")" inside right-to-left runs, as a left-to-right drawing needs.
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, ioScratch.levels.data(), length, ioScratch.joining.data(), text);
    // Marks stay after their base letter in the visual string, so a left-to-right pen draws the
    // base first and the zero-advance mark over it.
    const FriBidiLevel reordered = fribidi_reorder_line(flags, ioScratch.types.data(), length, 0, direction,
                                                        ioScratch.levels.data(), text, nullptr);
    return reordered != 0;
}

} // namespace

std::string ArabicFixer::Fix(std::string_view inUtf8) { return Fix(inUtf8, true, false); }

std::string ArabicFixer::Fix(std::string_view inUtf8, bool inShowTashkeel, bool inUseHinduNumbers) {
    std::u32string codes;
    codes.reserve(inUtf8.size());
    const bool valid = Utf8::Decode(inUtf8, codes);

    const bool hasArabic = std::any_of(codes.begin(), codes.end(), CharClass::IsArabic);
    const bool hasDigits =
        inUseHinduNumbers && std::any_of(codes.begin(), codes.end(), [](char32_t c) { return c >= '0' && c <= '9'; });
    if (valid && !hasArabic && !hasDigits) return std::string(inUtf8);

    std::u32string out;
    out.reserve(codes.size());
    std::u32string para;
    BidiScratch scratch;

    size_t start = 0;
    while (start <= codes.size()) {
        size_t end = start;
        while (end < codes.size() && !IsParagraphBreak(codes[end])) ++end;

        para.assign(codes.begin() + static_cast<std::ptrdiff_t>(start), codes.begin() + static_cast<std::ptrdiff_t>(end));
        if (!inShowTashkeel) std::erase_if(para, CharClass::IsTashkeel);
        if (std::any_of(para.begin(), para.end(), CharClass::IsArabic)) {
            ShapeParagraph(para, scratch);
            // The filler after a lam-alef ligature and the bidi controls have done their job.
            std::erase_if(para, [](char32_t c) { return c == 0xFEFF || IsBidiControl(c); });
        }
        out += para;

        if (end == codes.size()) break;
        out.push_back(codes[end]);
        start = end + 1;
    }

    if (inUseHinduNumbers)
        for (char32_t &c : out)
            if (c >= '0' && c <= '9') c = 0x0660 + (c - '0');
    return Utf8::Encode(out);
}

} // namespace eng
