/*
 * Classifies single code points by fixed ranges, without state or lookahead, for text shaping and
 * line breaking. ScriptOf gives one script per code point and BreaksAnywhere builds on it;
 * CanBreakBetween then combines that answer with the combining-mark and punctuation tests. The
 * other predicates are independent and can overlap: U+061C is both Arabic and a zero-width format
 * character.
 */
#include "engine/text/CharClass.h"

namespace eng::CharClass {

namespace {
constexpr bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }
} // namespace

// The first matching range wins, and whatever matches none is Common, including digits, spaces and
// general combining marks.
Script ScriptOf(char32_t c) {
    if (c < 0x80) return (In(c, 'A', 'Z') || In(c, 'a', 'z')) ? Script::Latin : Script::Common;
    // The multiplication and division signs sit among the accented letters but are not letters, so
    // they fall through to Common.
    if (In(c, 0x00C0, 0x024F) && c != 0x00D7 && c != 0x00F7) return Script::Latin;
    if (c == 0x00AA || c == 0x00BA) return Script::Latin;
    if (In(c, 0x0250, 0x02AF) || In(c, 0x1D00, 0x1DBF) || In(c, 0x1E00, 0x1EFF) || In(c, 0x2C60, 0x2C7F) ||
        In(c, 0xA720, 0xA7FF) || In(c, 0xFB00, 0xFB06))
        return Script::Latin;
    if (In(c, 0x0370, 0x03FF) || In(c, 0x1F00, 0x1FFF)) return Script::Greek;
    if (In(c, 0x0400, 0x052F) || In(c, 0x1C80, 0x1C8F) || In(c, 0x2DE0, 0x2DFF) || In(c, 0xA640, 0xA69F))
        return Script::Cyrillic;
    if (IsArabic(c)) return Script::Arabic;
    if (In(c, 0x3040, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F) || In(c, 0x1B000, 0x1B16F))
        return Script::Kana;
    if (In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xAC00, 0xD7AF)) return Script::Hangul;
    // Han here is wider than ideographs: it takes in CJK punctuation and fullwidth forms, so they
    // get the same break rule. For example, fullwidth A (U+FF21) gives Han, not Latin.
    if (In(c, 0x2E80, 0x2FDF) || In(c, 0x3000, 0x303F) || In(c, 0x3190, 0x319F) || In(c, 0x31C0, 0x31EF) ||
        In(c, 0x3200, 0x33FF) || In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) ||
        In(c, 0xFE30, 0xFE4F) || In(c, 0xFF00, 0xFF65) || In(c, 0xFFE0, 0xFFEF) || In(c, 0x20000, 0x3FFFF))
        return Script::Han;
    return Script::Common;
}

// The last range stops short of U+FEFF, so a byte order mark alone does not make ArabicFixer lay a
// line out right to left.
bool IsArabic(char32_t c) {
    // U+060C (comma), U+061B, U+061F and U+0640 (tatweel) sit in the block and join or mirror with it.
    return In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x0870, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
           In(c, 0xFE70, 0xFEFC);
}

// ArabicFixer erases these before shaping when vowel marks are not wanted. The gaps between the
// ranges keep visible signs such as U+06DD, the end-of-ayah sign, in the text.
bool IsTashkeel(char32_t c) {
    return In(c, 0x0610, 0x061A) || In(c, 0x064B, 0x065F) || c == 0x0670 || In(c, 0x06D6, 0x06DC) ||
           In(c, 0x06DF, 0x06E4) || In(c, 0x06E7, 0x06E8) || In(c, 0x06EA, 0x06ED) || In(c, 0x08D3, 0x08E1) ||
           In(c, 0x08E3, 0x08FF) ||
           // Presentation forms of the vowel marks (isolated and medial); U+FE71 and U+FE73 are a
           // tatweel with a mark and a tail fragment, which carry a visible stroke and stay.
           c == 0xFE70 || c == 0xFE72 || c == 0xFE74 || In(c, 0xFE76, 0xFE7F);
}

// The Arabic ranges repeat those of IsTashkeel, but its presentation forms are absent because they
// are not combining characters.
bool IsCombiningMark(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x0591, 0x05BD) || In(c, 0x0610, 0x061A) ||
           In(c, 0x064B, 0x065F) || c == 0x0670 || In(c, 0x06D6, 0x06DC) || In(c, 0x06DF, 0x06E4) ||
           In(c, 0x06E7, 0x06E8) || In(c, 0x06EA, 0x06ED) || In(c, 0x08D3, 0x08E1) || In(c, 0x08E3, 0x08FF) ||
           In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) || In(c, 0x302A, 0x302F) ||
           In(c, 0x3099, 0x309A) || In(c, 0xFE20, 0xFE2F);
}

bool IsZeroWidthFormat(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x180E || In(c, 0x200B, 0x200F) ||
           In(c, 0x202A, 0x202E) || In(c, 0x2060, 0x2064) || In(c, 0x2066, 0x206F) || c == 0xFEFF ||
           In(c, 0xFE00, 0xFE0F) || In(c, 0xE0000, 0xE0FFF);
}

// The no-break spaces U+00A0, U+2007 and U+202F are left out, which is why the U+2000 run is split
// in two. Newline is not counted either.
bool IsBreakingSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x1680 || In(c, 0x2000, 0x2006) || In(c, 0x2008, 0x200A) ||
           c == 0x205F || c == 0x3000;
}

// Hangul is excluded, so Korean text gets no break between syllables from this rule.
bool BreaksAnywhere(char32_t c) {
    const Script s = ScriptOf(c);
    return s == Script::Han || s == Script::Kana;
}

bool IsNoBreakBefore(char32_t c) {
    switch (c) {
    case '!': case ')': case ',': case '.': case ':': case ';': case '?': case ']': case '}':
    case 0x3001: case 0x3002: case 0x3005: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011:
    case 0x3015: case 0x3017: case 0x3019: case 0x301B: case 0x301C: case 0x301E: case 0x301F:
    case 0x303B: case 0x309B: case 0x309C: case 0x309D: case 0x309E: case 0x30A0: case 0x30FB: case 0x30FC:
    case 0x30FD: case 0x30FE: case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B:
    case 0xFF1F: case 0xFF3D: case 0xFF5D: case 0xFF60: case 0xFF61: case 0xFF63: case 0xFF64:
    // U+2019 is also the usual apostrophe, so no break is allowed before it in that role either.
    case 0x2019: case 0x201D: case 0x2026: case 0x2025:
        return true;
    default:
        break;
    }
    // Small kana (ぁぃぅぇぉっゃゅょゎ and their katakana forms).
    switch (c) {
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
    case 0x3087: case 0x308E: case 0x3095: case 0x3096: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7:
    case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
        return true;
    default:
        // This block holds only small katakana, so one range replaces sixteen labels.
        return In(c, 0x31F0, 0x31FF);
    }
}

bool IsNoBreakAfter(char32_t c) {
    switch (c) {
    case '(': case '[': case '{': case 0x2018: case 0x201C: case 0x3008: case 0x300A: case 0x300C: case 0x300E:
    case 0x3010: case 0x3014: case 0x3016: case 0x3018: case 0x301A: case 0x301D: case 0xFF08: case 0xFF3B:
    case 0xFF5B: case 0xFF5F: case 0xFF62:
        return true;
    default:
        return false;
    }
}

// The vetoes come first, because closing marks such as U+3002 are Han themselves and would
// otherwise allow a break before them. U+4E00 then U+3002 gives false; U+4E00 then U+4E01 gives
// true. One such neighbour is enough, so 'a' then U+4E00 is true. A space between Latin letters
// gives false on both sides, so callers must test IsBreakingSpace separately.
bool CanBreakBetween(char32_t inBefore, char32_t inAfter) {
    if (IsCombiningMark(inAfter) || IsNoBreakBefore(inAfter) || IsNoBreakAfter(inBefore)) return false;
    return BreaksAnywhere(inBefore) || BreaksAnywhere(inAfter);
}

} // namespace eng::CharClass
