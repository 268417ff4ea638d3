// Lays a UTF-8 string out as positioned glyph quads inside a rectangle.
//
// Input is drawn left to right in the order given: Arabic must already be
// shaped and in visual order (ArabicFixer). Each code point takes the glyph
// of the first face that has it (FontLibrary's fallback chain), rasterised
// into the GlyphAtlas on first use. Lines break at explicit newlines and, with
// wrapping on, at spaces, between any two CJK characters (never before
// closing punctuation or small kana), and inside a word only when the word
// alone is wider than the box. Spaces at a wrap point hang: they take no
// width on either line. Zero-width format characters (the U+FEFF filler left
// after a lam-alef ligature among them) and control characters make no quad.
// Combining marks (Arabic vowel marks, decomposed Vietnamese tones) take no
// advance: each is centred on the letter before it and lifted or lowered
// clear of that letter's ink and of marks already stacked there, since the
// fonts' own mark positioning is not applied.
//
// Coordinates are pixels, origin top-left, y down, as the UI pass counts them;
// quads are snapped to whole pixels so 1:1 glyphs stay crisp.
//
// Cost: Layout reuses its own buffers and the caller's result; once the atlas
// holds the glyphs, laying the same text out again allocates nothing. Main
// thread only (it shares the atlas and the font library).
//
// A box with zero width does not wrap or clip horizontally; zero height does
// not clip vertically.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

enum class HorizontalAlign : uint8_t { Left, Center, Right };
enum class VerticalAlign : uint8_t { Top, Middle, Bottom };
/// What happens to text outside the box: drawn anyway, or cut at the box edges (quads and their
/// texture coordinates cropped, so no scissor is needed).
enum class TextOverflow : uint8_t { Overflow, Clip };
/// Which CJK face draws Han characters. Auto: Japanese when the text holds kana, else the font
/// library's default (which the game sets with the language).
enum class CjkPreference : uint8_t { Auto, SimplifiedChinese, Japanese };

struct TextLayoutDesc {
    FaceId font;                ///< requested face; invalid: the script fallbacks alone
    int pixelSize = 24;         ///< em size in pixels (clamped to 1..1024)
    Rect box;                   ///< where the text goes
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;   ///< multiple of the fonts' line height
    TextOverflow overflow = TextOverflow::Overflow;
    /// Shrink the size (down to minPixelSize) until the text fits the box.
    bool bestFit = false;
    int minPixelSize = 8;
    /// Align vertically by the glyphs' ink rather than the fonts' ascender and descender.
    bool alignByGeometry = false;
    /// The text is right-to-left in visual order (ArabicFixer output): a wrapped paragraph fills its
    /// lines from the right end of the string, so the sentence's first words land on the first line.
    bool rightToLeft = false;
    bool kerning = true;
    CjkPreference cjk = CjkPreference::Auto;
};

struct GlyphQuad {
    Rect rect;              ///< on screen
    Rect uv;                ///< on the atlas page (v = 0 is the top row)
    uint16_t page = 0;      ///< atlas page
    uint16_t line = 0;
    uint32_t sourceOffset = 0; ///< byte offset of the code point in the input
    char32_t code = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    Vec2 size;              ///< widest line and the lines' total height (line metrics), before clipping
    Rect bounds;            ///< that block where it was placed in the box
    int lineCount = 0;
    int pixelSize = 0;      ///< the size used (smaller than asked after a best fit)
    bool fits = true;       ///< the text fitted the box at that size

    void Clear();
};

class TextLayout {
public:
    TextLayout(FontLibrary &ioFonts, GlyphAtlas &ioAtlas);

    /// Replaces outResult's contents with the layout of inUtf8 (invalid UTF-8 shows as U+FFFD).
    void Layout(std::string_view inUtf8, const TextLayoutDesc &inDesc, TextLayoutResult &outResult);

    /// Size of the laid-out block (see TextLayoutResult::size) without rasterising anything.
    Vec2 Measure(std::string_view inUtf8, const TextLayoutDesc &inDesc);

private:
    struct Item {
        char32_t code = 0;
        uint32_t offset = 0;
        GlyphRef glyph;
        const AtlasGlyph *metrics = nullptr;
        float advance = 0;
        float kernBefore = 0; ///< with the previous item, when both are on one face
        bool space = false;
        bool newline = false;
        bool mark = false; ///< a combining mark placed over the previous glyph
    };
    struct Line {
        uint32_t begin = 0, end = 0; ///< item range, in string (visual) order
        float width = 0;
    };
    struct Block {
        float width = 0, height = 0;
        float ascender = 0, descender = 0, lineAdvance = 0;
        int pixelSize = 0;
    };
    /// The last drawn letter of a line, which combining marks after it are placed on.
    struct MarkAnchor {
        bool valid = false;
        float left = 0, right = 0;
        float above = 0, below = 0; ///< ink top and bottom so far, marks included
    };

    void Prepare(std::string_view inUtf8, const TextLayoutDesc &inDesc);
    Block Arrange(const TextLayoutDesc &inDesc, int inPixelSize, bool inRasterise);
    void BreakParagraph(uint32_t inBegin, uint32_t inEnd, const TextLayoutDesc &inDesc, float inMaxWidth);
    float LineWidth(uint32_t inBegin, uint32_t inEnd) const;
    int FitSize(const TextLayoutDesc &inDesc);
    static bool Fits(const Block &inBlock, const Rect &inBox);
    void Emit(const TextLayoutDesc &inDesc, const Block &inBlock, TextLayoutResult &outResult) const;

    FontLibrary &mFonts;
    GlyphAtlas &mAtlas;
    std::vector<Item> mItems;
    std::vector<Line> mLines;
};

} // namespace eng
