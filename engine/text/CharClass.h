// What the text module needs to know about a code point: its script (which
// picks the fallback fonts), whether it is drawn at all, and where a line may
// break around it.
//
// The tables cover the scripts of the game's nine languages (Latin with
// Turkish and Vietnamese letters, Cyrillic, Arabic, Simplified Chinese and
// Japanese) plus the punctuation and symbols they use; anything else is
// Common and goes through the general fallback chain. Pure functions, no
// state, safe from any thread.
#pragma once

#include <cstdint>

namespace eng {

enum class Script : uint8_t {
    Common,   ///< digits, punctuation, spaces, symbols: any font that has the glyph
    Latin,    ///< Basic Latin letters, Latin-1, Extended A/B, Vietnamese (Latin Extended Additional)
    Greek,
    Cyrillic,
    Arabic,   ///< Arabic letters and marks, both the base block and the presentation forms
    Han,      ///< ideographs and CJK punctuation / full-width forms
    Kana,     ///< hiragana and katakana (their presence marks a text as Japanese)
    Hangul,
};

namespace CharClass {

Script ScriptOf(char32_t inCode);

/// Arabic letters, marks or presentation forms (the characters the Arabic shaping changes).
bool IsArabic(char32_t inCode);

/// Arabic vowel marks and other Quranic annotation marks (tashkeel), base block and presentation forms.
bool IsTashkeel(char32_t inCode);

/// Nonspacing combining marks: drawn over the previous glyph, never a place to break.
bool IsCombiningMark(char32_t inCode);

/// Invisible format characters that must produce no glyph: zero-width space and joiners, bidi
/// controls, the byte-order mark / ligature filler U+FEFF, soft hyphen, variation selectors.
bool IsZeroWidthFormat(char32_t inCode);

/// Characters that separate words and may hang at a line end (space, tab, ideographic space...).
/// No-break spaces are not among them.
bool IsBreakingSpace(char32_t inCode);

/// Scripts written without spaces, where a line may break between any two characters.
bool BreaksAnywhere(char32_t inCode);

/// Closing punctuation and small kana that must not start a line (kinsoku).
bool IsNoBreakBefore(char32_t inCode);

/// Opening brackets and quotes that must not end a line.
bool IsNoBreakAfter(char32_t inCode);

/// Whether a line may break between two adjacent visible characters (spaces handled separately).
bool CanBreakBetween(char32_t inBefore, char32_t inAfter);

} // namespace CharClass
} // namespace eng
