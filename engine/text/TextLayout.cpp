/*
 * Turns a string into glyph quads in stages that share mItems and mLines. Prepare decodes the text
 * into items and picks a face for each; Arrange gives them metrics at one pixel size and has
 * BreakParagraph cut them into lines; Emit places the lines in the box, stacks marks and clips.
 * FitSize may run Arrange several times with measured metrics to find a size, each run overwriting
 * the one before. Layout therefore arranges once more at the chosen size, rasterising, before Emit
 * reads the items and lines.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/CharClass.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {

// A tab is a fixed four space advances wide, wherever it stands on the line; there are no tab
// stops.
constexpr int kTabSpaces = 4;
constexpr float kFitSlack = 0.01f; // a line exactly as wide as the box fits despite float rounding

// '\r' is not listed here and IsInvisible drops it, so "\r\n" gives one line break and a lone '\r'
// gives none.
bool IsNewline(char32_t c) { return c == '\n' || c == 0x2028 || c == 0x2029; }

// Code points that take no place at all: format characters and the C0/C1 controls ('\r' of a
// "\r\n" pair among them).
bool IsInvisible(char32_t c) {
    return CharClass::IsZeroWidthFormat(c) || (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

} // namespace

// Clearing a vector keeps its capacity, so a result used again need not allocate for text of
// similar length.
void TextLayoutResult::Clear() {
    quads.clear();
    size = {};
    bounds = {};
    lineCount = 0;
    pixelSize = 0;
    fits = true;
}

TextLayout::TextLayout(FontLibrary &ioFonts, GlyphAtlas &ioAtlas) : mFonts(ioFonts), mAtlas(ioAtlas) {}

// Fills mItems with what does not depend on the size, so that Arrange can run again and again on
// the same items. Dropped code points leave no item behind, which makes the visible characters
// around them direct neighbours for kerning, marks and line breaks.
void TextLayout::Prepare(std::string_view inUtf8, const TextLayoutDesc &inDesc) {
    mItems.clear();
    HanVariant han = mFonts.DefaultHanVariant();
    if (inDesc.cjk == CjkPreference::SimplifiedChinese) han = HanVariant::SimplifiedChinese;
    if (inDesc.cjk == CjkPreference::Japanese) han = HanVariant::Japanese;

    bool hasKana = false;
    size_t pos = 0;
    while (pos < inUtf8.size()) {
        // Taken before Utf8::Next moves pos, so it is the first byte of the code point.
        const auto offset = static_cast<uint32_t>(pos);
        const char32_t code = Utf8::Next(inUtf8, pos);
        if (IsInvisible(code)) continue;
        Item item;
        item.code = code;
        item.offset = offset;
        item.newline = IsNewline(code);
        item.space = CharClass::IsBreakingSpace(code);
        hasKana = hasKana || CharClass::ScriptOf(code) == Script::Kana;
        mItems.push_back(item);
    }
    // Glyphs are resolved in a second pass because kana at the end of the text also decides the
    // face of Han characters before it. An explicit preference is not overridden.
    if (inDesc.cjk == CjkPreference::Auto && hasKana) han = HanVariant::Japanese;
    for (Item &item : mItems)
        if (!item.newline) item.glyph = mFonts.Resolve(inDesc.font, item.code == '\t' ? U' ' : item.code, han);
}

// The first item's kerning is left out because it belongs to a neighbour on another line. Emit
// skips it in the same way, so the width used for alignment matches what is drawn.
float TextLayout::LineWidth(uint32_t inBegin, uint32_t inEnd) const {
    float width = 0;
    for (uint32_t i = inBegin; i < inEnd; ++i) width += mItems[i].advance + (i > inBegin ? mItems[i].kernBefore : 0.0f);
    return width;
}

// Greedy line filling over items [inBegin, inEnd), which hold no newline. An empty range still
// pushes one empty line, so blank lines take up height.
void TextLayout::BreakParagraph(uint32_t inBegin, uint32_t inEnd, const TextLayoutDesc &inDesc, float inMaxWidth) {
    const uint32_t n = inEnd - inBegin;
    const bool rtl = inDesc.rightToLeft;
    // The breaker walks in reading order ("k" steps). For right-to-left visual text that is the
    // string backwards; each line found is still drawn in string order.
    auto at = [&](uint32_t k) -> const Item & { return mItems[rtl ? inEnd - 1 - k : inBegin + k]; };
    // kernBefore sits on the right-hand item of a pair in string order. Walking backwards, that is
    // the item of the previous step. Needs k > 0, which callers ensure by testing against the
    // line's start.
    auto kernAt = [&](uint32_t k) { return rtl ? at(k - 1).kernBefore : at(k).kernBefore; };
    auto canBreak = [&](uint32_t k) {
        return rtl ? CharClass::CanBreakBetween(at(k).code, at(k - 1).code)
                   : CharClass::CanBreakBetween(at(k - 1).code, at(k).code);
    };
    // Turns a range of steps back into string order. With items 0 to 10 read right to left, steps
    // 0 to 4 become items 6 to 10.
    auto push = [&](uint32_t ka, uint32_t kb) {
        Line line;
        line.begin = rtl ? inEnd - kb : inBegin + ka;
        line.end = rtl ? inEnd - ka : inBegin + kb;
        mLines.push_back(line);
    };

    // Example with advances of 10, no kerning and a box of 45: "aa bb" reaches 40 at the first b,
    // and the second would make 50. The line ends before the space, the new one starts at the
    // first b with width 10, and the second b is placed there.
    const bool wrap = inDesc.wrap && inMaxWidth > 0;
    uint32_t lineStart = 0;
    float width = 0;
    bool inSpaces = false;
    uint32_t spacesStart = 0;
    // The latest place the current line could end: content ends at breakEnd, the next line
    // starts at breakNext, and widthAfterBreak is what would move to the next line.
    bool hasBreak = false;
    uint32_t breakEnd = 0, breakNext = 0;
    float widthAfterBreak = 0;

    uint32_t k = 0;
    while (k < n) {
        const Item &item = at(k);
        // Spaces add to the width but never start a new line themselves; only the next visible
        // item is tested against the box.
        if (item.space) {
            if (!inSpaces) {
                inSpaces = true;
                spacesStart = k;
            }
            width += item.advance;
            ++k;
            continue;
        }
        if (inSpaces) {
            inSpaces = false;
            // Spaces at the very start of a line offer no break, since the line before it would be
            // empty.
            if (spacesStart > lineStart) {
                hasBreak = true;
                breakEnd = spacesStart;
                breakNext = k;
                widthAfterBreak = 0;
            }
        } else if (k > lineStart && canBreak(k)) {
            hasBreak = true;
            breakEnd = breakNext = k;
            widthAfterBreak = 0;
        }
        const float step = item.advance + (k > lineStart ? kernAt(k) : 0.0f);
        // The first item of a line is accepted even when it is wider than the box. Without that
        // test a narrow box would loop forever on the same item.
        if (wrap && k > lineStart && width + step > inMaxWidth + kFitSlack) {
            if (hasBreak) {
                push(lineStart, breakEnd);
                lineStart = breakNext;
                // What was already placed after the break moves down with the new line, so its
                // width is carried over instead of being summed again.
                width = widthAfterBreak;
            } else {
                // One word wider than the box: cut it, but never between a letter and its marks.
                uint32_t cut = k;
                while (cut > lineStart + 1 && CharClass::IsCombiningMark(at(cut).code)) --cut;
                // At least one item stays on the cut line, so lineStart moves forward every time.
                push(lineStart, cut);
                lineStart = cut;
                width = 0;
                for (uint32_t j = cut; j < k; ++j) width += at(j).advance + (j > cut ? kernAt(j) : 0.0f);
            }
            hasBreak = false;
            continue; // place this item again, now on the new line
        }
        width += step;
        // The item at breakNext would come first on the next line, so it counts without its
        // kerning.
        if (hasBreak) widthAfterBreak += (k == breakNext) ? item.advance : step;
        ++k;
    }
    // Spaces at the end of a paragraph hang like those at a wrap, unless they are all there is.
    push(lineStart, (inSpaces && spacesStart > lineStart) ? spacesStart : n);
}

// Recomputes every size-dependent field of mItems and rebuilds mLines, so a run at one size leaves
// nothing over for the next. Metrics pointers lead into the atlas and are fetched anew here; the
// atlas must not be cleared between this and Emit.
TextLayout::Block TextLayout::Arrange(const TextLayoutDesc &inDesc, int inPixelSize, bool inRasterise) {
    auto glyphOf = [&](GlyphRef ref) -> const AtlasGlyph & {
        return inRasterise ? mAtlas.Get(ref, inPixelSize) : mAtlas.Measure(ref, inPixelSize);
    };

    // Line metrics come from every face the text uses, so a fallback's taller glyphs never reach
    // into the next line.
    std::array<FaceId, 8> faces{};
    size_t faceCount = 0;
    // Only the first eight different faces count towards the line metrics. The requested font is
    // noted first, so it has its say even when fallbacks draw all the text.
    auto noteFace = [&](FaceId inFace) {
        if (!inFace.IsValid() || faceCount == faces.size()) return;
        if (std::find(faces.begin(), faces.begin() + faceCount, inFace) == faces.begin() + faceCount)
            faces[faceCount++] = inFace;
    };
    noteFace(inDesc.font);

    for (size_t i = 0; i < mItems.size(); ++i) {
        Item &item = mItems[i];
        item.kernBefore = 0;
        item.mark = false;
        if (item.newline) {
            item.metrics = nullptr;
            item.advance = 0;
            continue;
        }
        item.metrics = &glyphOf(item.glyph);
        // The tab was resolved as a space, so this multiplies the space's advance.
        item.advance = item.code == '\t' ? item.metrics->advance * kTabSpaces : item.metrics->advance;
        // A mark sits on the letter before it and takes no room of its own.
        item.mark = CharClass::IsCombiningMark(item.code) && i > 0 && !mItems[i - 1].newline && !mItems[i - 1].space;
        if (item.mark) item.advance = 0;
        noteFace(item.glyph.face);
        if (inDesc.kerning && i > 0) {
            const Item &prev = mItems[i - 1];
            // Pairs are neighbours in string order, before any line is cut. Glyph indices mean
            // something only within one face, hence the face test.
            if (!prev.newline && !prev.space && !item.space && !item.mark && prev.glyph.face == item.glyph.face &&
                mFonts.HasKerning(item.glyph.face))
                item.kernBefore = mFonts.Kerning(item.glyph.face, inPixelSize, prev.glyph.glyph, item.glyph.glyph);
        }
    }

    Block block;
    block.pixelSize = inPixelSize;
    if (faceCount == 0) {
        const FaceMetrics m = mFonts.Metrics(FaceId{}, inPixelSize);
        block.ascender = m.ascender;
        block.descender = m.descender;
        block.lineAdvance = m.lineHeight;
    }
    for (size_t f = 0; f < faceCount; ++f) {
        const FaceMetrics m = mFonts.Metrics(faces[f], inPixelSize);
        block.ascender = std::max(block.ascender, m.ascender);
        block.descender = std::max(block.descender, m.descender);
        block.lineAdvance = std::max(block.lineAdvance, m.lineHeight);
    }
    // Scales the distance between baselines only; ascender and descender keep their full size. A
    // negative spacing counts as 0, which puts all lines on one baseline.
    block.lineAdvance *= std::max(0.0f, inDesc.lineSpacing);

    mLines.clear();
    if (!mItems.empty()) {
        const float maxWidth = inDesc.box.width;
        uint32_t begin = 0;
        // Runs one step past the last item to close the final paragraph. "a\n" therefore gives two
        // lines, the second empty, while text with no items gives none.
        for (uint32_t i = 0; i <= mItems.size(); ++i) {
            if (i < mItems.size() && !mItems[i].newline) continue;
            BreakParagraph(begin, i, inDesc, maxWidth);
            begin = i + 1;
        }
    }
    for (Line &line : mLines) {
        line.width = LineWidth(line.begin, line.end);
        block.width = std::max(block.width, line.width);
    }
    // With ascender 19, descender 5 and a line advance of 28, three lines are 19 + 5 + 56 = 80
    // high.
    if (!mLines.empty())
        block.height = block.ascender + block.descender + block.lineAdvance * static_cast<float>(mLines.size() - 1);
    return block;
}

// A box side of zero or less sets no limit in that direction.
bool TextLayout::Fits(const Block &inBlock, const Rect &inBox) {
    return (inBox.width <= 0 || inBlock.width <= inBox.width + kFitSlack) &&
           (inBox.height <= 0 || inBlock.height <= inBox.height + kFitSlack);
}

// Needs Prepare first. The last size tried is often not the one returned, so callers must run
// Arrange again before using the lines.
int TextLayout::FitSize(const TextLayoutDesc &inDesc) {
    const int wanted = std::clamp(inDesc.pixelSize, 1, 1024);
    if (!inDesc.bestFit || Fits(Arrange(inDesc, wanted, false), inDesc.box)) return wanted;
    // The largest size that fits, by bisection over whole pixels, measuring only.
    int lo = std::clamp(inDesc.minPixelSize, 1, wanted), hi = wanted - 1;
    // The answer when nothing fits: the minimum size, with text still too large. For a wanted size
    // of 24, a minimum of 8 and 17 as the largest that fits, the sizes tried are 15, 19, 17 and
    // 18.
    int best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (Fits(Arrange(inDesc, mid, false), inDesc.box)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

// Expects items arranged with rasterising on, because a glyph without pixels gives no quad.
// Positions stay whole pixels: line starts, baselines and pens are rounded, and the bearings are
// integers.
void TextLayout::Emit(const TextLayoutDesc &inDesc, const Block &inBlock, TextLayoutResult &outResult) const {
    const Rect &box = inDesc.box;
    float top = box.y;
    if (inDesc.vertical == VerticalAlign::Middle) top += (box.height - inBlock.height) * 0.5f;
    if (inDesc.vertical == VerticalAlign::Bottom) top += box.height - inBlock.height;
    top = std::round(top);

    float blockLeft = box.x + box.width;
    for (size_t l = 0; l < mLines.size(); ++l) {
        const Line &line = mLines[l];
        float x = box.x;
        // With a zero-width box the same sums centre the line on box.x, or end it there for right
        // alignment.
        if (inDesc.horizontal == HorizontalAlign::Center) x += (box.width - line.width) * 0.5f;
        if (inDesc.horizontal == HorizontalAlign::Right) x += box.width - line.width;
        x = std::round(x);
        blockLeft = std::min(blockLeft, x);
        // Rounded from the full distance for each line, so errors do not add up: with top 0,
        // ascender 19 and advance 28.8 the baselines are 19, 48 and 77.
        const float baseline = std::round(top + inBlock.ascender + inBlock.lineAdvance * static_cast<float>(l));
        const float markGap = std::max(1.0f, std::round(static_cast<float>(inBlock.pixelSize) / 24.0f));
        // A fresh anchor for each line keeps a mark from attaching to a letter on the line above.
        MarkAnchor anchor;
        float pen = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const Item &item = mItems[i];
            const AtlasGlyph &g = *item.metrics;
            GlyphQuad quad;
            quad.uv = g.uv;
            quad.page = g.page;
            quad.line = static_cast<uint16_t>(std::min<size_t>(l, 0xFFFF));
            quad.sourceOffset = item.offset;
            quad.code = item.code;
            if (item.mark && anchor.valid) {
                // Without the font's mark positioning, centre the mark on its letter and keep it
                // clear of the letter's ink and of the marks already stacked there.
                if (!g.HasPixels()) continue;
                const float w = g.width, h = g.height;
                float y = baseline - g.bearingY;
                // Above or below is decided by the bitmap's middle relative to the baseline. At
                // size 24 with the baseline at 40, a letter top at 23 and a mark 4 high with
                // bearing 20, the mark goes to y 18 instead of 20, and a second one like it to 13.
                const bool above = static_cast<float>(g.bearingY) - h * 0.5f > 0.0f;
                if (above) {
                    y = std::min(y, anchor.above - markGap - h);
                    anchor.above = y;
                } else {
                    y = std::max(y, anchor.below + markGap);
                    anchor.below = y + h;
                }
                quad.rect = Rect(std::round((anchor.left + anchor.right - w) * 0.5f), y, w, h);
                outResult.quads.push_back(quad);
                continue;
            }
            if (i > line.begin) pen += item.kernBefore;
            // The pen keeps its fractions and only the drawn position is rounded, so rounding
            // errors do not build up along the line.
            const float penX = x + std::round(pen);
            anchor.valid = !item.space;
            if (g.HasPixels() && !item.space) {
                quad.rect = Rect(penX + g.bearingX, baseline - g.bearingY, g.width, g.height);
                outResult.quads.push_back(quad);
                anchor.left = quad.rect.x;
                anchor.right = quad.rect.Right();
                anchor.above = quad.rect.y;
                anchor.below = quad.rect.Bottom();
            } else {
                // An invisible base (a missing glyph, a blank): its advance box, sitting on the baseline.
                anchor.left = penX;
                anchor.right = penX + item.advance;
                anchor.above = anchor.below = baseline;
            }
            pen += item.advance;
        }
    }
    // Built from line metrics, not ink, and not reduced by clipping.
    outResult.bounds = Rect(mLines.empty() ? box.x : blockLeft, top, inBlock.width, inBlock.height);

    // Moves all quads together by a whole number of pixels. Ink from 15 to 32 centred in a box
    // from 0 to 40 has a target of 11.5, rounded to 12, so everything shifts up by 3. This comes
    // before clipping, which has to cut at the final positions.
    if (inDesc.alignByGeometry && !outResult.quads.empty()) {
        float inkTop = outResult.quads.front().rect.y, inkBottom = outResult.quads.front().rect.Bottom();
        for (const GlyphQuad &q : outResult.quads) {
            inkTop = std::min(inkTop, q.rect.y);
            inkBottom = std::max(inkBottom, q.rect.Bottom());
        }
        float target = box.y;
        if (inDesc.vertical == VerticalAlign::Middle) target += (box.height - (inkBottom - inkTop)) * 0.5f;
        if (inDesc.vertical == VerticalAlign::Bottom) target += box.height - (inkBottom - inkTop);
        const float shift = std::round(target) - inkTop;
        for (GlyphQuad &q : outResult.quads) q.rect.y += shift;
        outResult.bounds.y += shift;
    }

    if (inDesc.overflow == TextOverflow::Clip) {
        const float left = box.width > 0 ? box.x : -1e30f, right = box.width > 0 ? box.Right() : 1e30f;
        const float upper = box.height > 0 ? box.y : -1e30f, lower = box.height > 0 ? box.Bottom() : 1e30f;
        // Compacts in place: out never runs ahead of the quad being read, and q is a copy, so
        // writing it back disturbs nothing still to come.
        auto out = outResult.quads.begin();
        for (GlyphQuad q : outResult.quads) {
            const float l = std::max(q.rect.x, left), r = std::min(q.rect.Right(), right);
            const float t = std::max(q.rect.y, upper), b = std::min(q.rect.Bottom(), lower);
            if (r <= l || b <= t) continue;
            // Crop the texture window by the same fractions as the quad.
            const float su = q.uv.width / q.rect.width, sv = q.uv.height / q.rect.height;
            // Must come before q.rect changes, since it reads the uncropped position. A quad 11
            // wide at x 95, cut at 100, keeps 5/11 of its texture width.
            q.uv = Rect(q.uv.x + (l - q.rect.x) * su, q.uv.y + (t - q.rect.y) * sv, (r - l) * su, (b - t) * sv);
            q.rect = Rect(l, t, r - l, b - t);
            *out++ = q;
        }
        outResult.quads.erase(out, outResult.quads.end());
    }
}

void TextLayout::Layout(std::string_view inUtf8, const TextLayoutDesc &inDesc, TextLayoutResult &outResult) {
    outResult.Clear();
    Prepare(inUtf8, inDesc);
    const int size = FitSize(inDesc);
    const Block block = Arrange(inDesc, size, true);
    Emit(inDesc, block, outResult);
    outResult.size = Vec2(block.width, block.height);
    outResult.lineCount = static_cast<int>(mLines.size());
    outResult.pixelSize = size;
    // Judged on the rasterised block, whose metrics can differ from those FitSize measured.
    outResult.fits = Fits(block, inDesc.box);
}

// FitSize runs as an argument, so it is finished before the outer Arrange starts and the block
// returned is the one at the chosen size.
Vec2 TextLayout::Measure(std::string_view inUtf8, const TextLayoutDesc &inDesc) {
    Prepare(inUtf8, inDesc);
    const Block block = Arrange(inDesc, FitSize(inDesc), false);
    return {block.width, block.height};
}

} // namespace eng
