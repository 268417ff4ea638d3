// A CPU rendering of one line per game language, drawn only from the glyph
// atlas and the layout quads, so a person can look at the shaping and the
// font fallbacks (and a test can check every line came out inked).
#pragma once

#include "engine/text/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::test {

/// 8-bit grayscale image, row 0 at the top.
struct GrayImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    GrayImage() = default;
    GrayImage(int inWidth, int inHeight, uint8_t inFill)
        : width(inWidth), height(inHeight), pixels(static_cast<size_t>(inWidth) * inHeight, inFill) {}
    uint8_t At(int inX, int inY) const { return pixels[static_cast<size_t>(inY) * width + inX]; }
};

/// Draws the quads as dark ink on ioImage (coverage from the atlas page, nearest texel). Quads must be
/// unclipped or clipped by the layout (their UV window is then cropped to match).
void BlitQuads(const TextLayoutResult &inLayout, const GlyphAtlas &inAtlas, GrayImage &ioImage);

struct SheetLine {
    std::string language;
    std::string text;      ///< as shown (Arabic already shaped)
    TextLayoutResult layout;
    Rect box;              ///< where the line was laid out
};

/// The nine sample lines (plus Arabic with vowel marks and digits) laid out one under another.
GrayImage RenderScriptSheet(FontLibrary &ioFonts, GlyphAtlas &ioAtlas, std::vector<SheetLine> &outLines);

bool WritePng(const std::string &inPath, const GrayImage &inImage);

} // namespace eng::test
