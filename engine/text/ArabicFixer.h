// Arabic shaping for labels that draw left to right, one glyph after another.
//
// Fix turns logical-order Arabic (as translators type it) into a string that
// such a label shows correctly: every Arabic letter replaced by its contextual
// presentation form (isolated, initial, medial, final), lam-alef pairs joined
// into their ligature, brackets mirrored inside right-to-left runs, and the
// whole line put in visual order (left to right). Latin words and numbers
// inside an Arabic line keep their own left-to-right order.
//
// Decisions callers rely on:
// - Each line ('\n' separated) is its own paragraph. A line that holds any
//   Arabic letter is laid out right to left even when it starts with a Latin
//   word, because the texts handed here are Arabic sentences; a line with no
//   Arabic is left alone.
// - Text without a single Arabic character comes back byte for byte, unless
//   digits were asked to become Arabic-Indic or it held invalid UTF-8.
// - Invalid UTF-8 never fails: each bad sequence becomes U+FFFD.
// - The lam-alef filler U+FEFF that the shaping leaves behind, and bidi
//   control marks (meaningless once the text is in visual order), are removed.
// - Fix(text) keeps vowel marks and leaves digits alone: it only shapes and
//   orders, so a string that holds no Arabic keeps its meaning exactly.
// - Shape a string once: the output is visual-order presentation forms, and
//   running it through Fix again would reverse it a second time.
//
// Stateless and thread-safe; allocates its result (call it when a text is set,
// not every frame).
#pragma once

#include <string>
#include <string_view>

namespace eng {

class ArabicFixer {
public:
    /// Shapes and orders; keeps vowel marks; leaves digits as they are.
    static std::string Fix(std::string_view inUtf8);

    /// Shapes and orders; keeps the vowel marks (tashkeel) only when inShowTashkeel; turns 0-9 into
    /// U+0660..U+0669 only when inUseHinduNumbers (in any line, since the caller asked for it).
    static std::string Fix(std::string_view inUtf8, bool inShowTashkeel, bool inUseHinduNumbers);
};

} // namespace eng
