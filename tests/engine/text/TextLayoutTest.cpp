// TextLayout: alignment, wrapping (words, CJK, kinsoku), newlines, vertical placement, clipping,
// best fit, right-to-left wrapping, and the characters that must never make a quad.
#include "engine/text/TextLayout.h"

#include "engine/text/ArabicFixer.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace eng;
using eng::test::SystemFonts;

namespace {

class TextLayoutTest : public testing::Test {
protected:
    TextLayoutTest() : mAtlas(SystemFonts()), mLayout(SystemFonts(), mAtlas) {
        mSans = SystemFonts().FindFamily("Noto Sans");
    }

    TextLayoutDesc Desc(float inWidth, float inHeight = 0) const {
        TextLayoutDesc desc;
        desc.font = mSans;
        desc.pixelSize = 24;
        desc.box = Rect(100, 50, inWidth, inHeight);
        return desc;
    }

    TextLayoutResult Run(std::string_view inText, const TextLayoutDesc &inDesc) {
        TextLayoutResult result;
        mLayout.Layout(inText, inDesc, result);
        return result;
    }

    /// Width of a text on one line, measured without a box.
    float Width(std::string_view inText) { return mLayout.Measure(inText, Desc(0)).x; }

    /// Each line's text, from its first to its last drawn character (spaces between words included).
    static std::vector<std::string> Lines(const TextLayoutResult &inResult, std::string_view inText) {
        std::map<int, std::pair<uint32_t, uint32_t>> spans;
        for (const GlyphQuad &q : inResult.quads) {
            size_t end = q.sourceOffset;
            Utf8::Next(inText, end);
            auto [it, inserted] = spans.try_emplace(q.line, q.sourceOffset, static_cast<uint32_t>(end));
            if (!inserted) {
                it->second.first = std::min(it->second.first, q.sourceOffset);
                it->second.second = std::max(it->second.second, static_cast<uint32_t>(end));
            }
        }
        std::vector<std::string> lines;
        for (const auto &[line, span] : spans) lines.emplace_back(inText.substr(span.first, span.second - span.first));
        return lines;
    }

    /// Where the first glyph of a line whose text is inLine should start.
    float ExpectedFirstX(std::string_view inLine, const TextLayoutDesc &inDesc) {
        const GlyphRef first = SystemFonts().Resolve(mSans, static_cast<unsigned char>(inLine[0]));
        const float bearing = mAtlas.Get(first, inDesc.pixelSize).bearingX;
        const float width = Width(inLine);
        float x = inDesc.box.x;
        if (inDesc.horizontal == HorizontalAlign::Center) x += (inDesc.box.width - width) * 0.5f;
        if (inDesc.horizontal == HorizontalAlign::Right) x += inDesc.box.width - width;
        return std::round(x) + bearing;
    }

    GlyphAtlas mAtlas;
    TextLayout mLayout;
    FaceId mSans;
};

// Widths are given in units of one "ooo" word and one space, so the cases hold for any font.
struct WrapCase {
    const char *name;
    float words;  ///< box width in words
    float spaces; ///< plus this many spaces
    float extra;  ///< plus pixels
    HorizontalAlign align;
    std::vector<std::string> lines;
};

class TextLayoutWrap : public TextLayoutTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(TextLayoutWrap, BreaksAndAligns) {
    const WrapCase &c = GetParam();
    const std::string text = "ooo ooo ooo ooo";
    const float word = Width("ooo"), space = Width("ooo ooo") - 2 * word;
    ASSERT_GT(space, 0.0f);
    TextLayoutDesc desc = Desc(c.words * word + c.spaces * space + c.extra);
    desc.horizontal = c.align;
    const TextLayoutResult result = Run(text, desc);

    EXPECT_EQ(result.lineCount, static_cast<int>(c.lines.size()));
    EXPECT_EQ(Lines(result, text), c.lines);
    ASSERT_FALSE(result.quads.empty());
    EXPECT_FLOAT_EQ(result.quads.front().rect.x, ExpectedFirstX(c.lines.front(), desc));
    // Every line is drawn inside the box (spaces at a break take no room).
    for (const GlyphQuad &q : result.quads) {
        EXPECT_GE(q.rect.x, desc.box.x - 2);
        EXPECT_LE(q.rect.Right(), desc.box.Right() + 2);
    }
}

using H = HorizontalAlign;
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutWrap,
    testing::Values(
        WrapCase{"OneLineLeft", 4, 3, 1, H::Left, {"ooo ooo ooo ooo"}},
        WrapCase{"OneLineCenter", 6, 0, 0, H::Center, {"ooo ooo ooo ooo"}},
        WrapCase{"OneLineRight", 6, 0, 0, H::Right, {"ooo ooo ooo ooo"}},
        // Exactly two words and a space fit: the line must not break early.
        WrapCase{"TwoWordsExactly", 2, 1, 0, H::Left, {"ooo ooo", "ooo ooo"}},
        WrapCase{"TwoWordsCenter", 2, 1, 5, H::Center, {"ooo ooo", "ooo ooo"}},
        WrapCase{"TwoWordsRight", 2, 1, 5, H::Right, {"ooo ooo", "ooo ooo"}},
        // A hair less than two words and a space: one word a line.
        WrapCase{"JustUnderTwoWords", 2, 1, -0.5f, H::Left, {"ooo", "ooo", "ooo", "ooo"}},
        WrapCase{"ThreeThenOne", 3, 2, 1, H::Right, {"ooo ooo ooo", "ooo"}},
        // Narrower than a word: the words are cut, never emptied into blank lines.
        WrapCase{"WordWiderThanBox", 0.7f, 0, 0, H::Left, {"oo", "o", "oo", "o", "oo", "o", "oo", "o"}}),
    [](const testing::TestParamInfo<WrapCase> &inInfo) { return std::string(inInfo.param.name); });

TEST_F(TextLayoutTest, ZeroWidthBoxNeverWraps) {
    const TextLayoutResult result = Run("Ride to the finish line and back again", Desc(0));
    EXPECT_EQ(result.lineCount, 1);
    EXPECT_TRUE(result.fits);
}

TEST_F(TextLayoutTest, CjkBreaksBetweenIdeographsButNotBeforeClosingPunctuation) {
    const std::string text = "骑到终点骑到终点";
    const float three = Width("骑到终") + 0.5f;
    EXPECT_EQ(Lines(Run(text, Desc(three)), text), (std::vector<std::string>{"骑到终", "点骑到", "终点"}));

    // "！" may not start a line: it takes the ideograph before it down with it.
    const std::string bang = "骑到终点！";
    EXPECT_EQ(Lines(Run(bang, Desc(Width("骑到终点") + 0.5f)), bang), (std::vector<std::string>{"骑到终", "点！"}));
    // Small kana stays with the syllable before it.
    const std::string kana = "ゴールまでちょっと";
    const auto lines = Lines(Run(kana, Desc(Width("ゴールまでち") + 0.5f)), kana);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ゴールまで");
    EXPECT_EQ(lines[1], "ちょっと");
}

TEST_F(TextLayoutTest, ExplicitNewlinesMakeLinesEvenWithoutWrapping) {
    TextLayoutDesc desc = Desc(0);
    desc.wrap = false;
    const std::string text = "ooo\n\nooo\r\nooo";
    const TextLayoutResult result = Run(text, desc);
    EXPECT_EQ(result.lineCount, 4);
    std::map<int, float> top;
    for (const GlyphQuad &q : result.quads) top.try_emplace(q.line, q.rect.y);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top.count(1), 0u) << "the empty line draws nothing";
    // The empty line still takes its place: evenly spaced baselines.
    const float advance = top[3] - top[2];
    EXPECT_GT(advance, 24.0f);
    EXPECT_NEAR(top[2] - top[0], 2 * advance, 1.0f);
    EXPECT_NEAR(result.size.y, result.bounds.height, 0.01f);
}

TEST_F(TextLayoutTest, VerticalAlignmentPlacesTheBlock) {
    const std::string text = "Ride\nto the finish";
    struct Case {
        VerticalAlign align;
        float expectedTop; // relative to the box, given the block height
    };
    TextLayoutDesc desc = Desc(400, 300);
    const float height = Run(text, desc).size.y;
    ASSERT_GT(height, 48.0f);
    for (const Case &c : {Case{VerticalAlign::Top, 0}, Case{VerticalAlign::Middle, (300 - height) / 2},
                          Case{VerticalAlign::Bottom, 300 - height}}) {
        desc.vertical = c.align;
        const TextLayoutResult result = Run(text, desc);
        EXPECT_FLOAT_EQ(result.bounds.y, std::round(desc.box.y + c.expectedTop)) << int(c.align);
        EXPECT_EQ(result.lineCount, 2);
    }
}

TEST_F(TextLayoutTest, AlignByGeometryUsesTheInk) {
    TextLayoutDesc desc = Desc(400, 200);
    desc.alignByGeometry = true;
    for (VerticalAlign align : {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
        desc.vertical = align;
        const TextLayoutResult result = Run("ooo", desc);
        float top = 1e9f, bottom = -1e9f;
        for (const GlyphQuad &q : result.quads) {
            top = std::min(top, q.rect.y);
            bottom = std::max(bottom, q.rect.Bottom());
        }
        const float expected = align == VerticalAlign::Top      ? desc.box.y
                               : align == VerticalAlign::Bottom ? desc.box.Bottom() - (bottom - top)
                                                                : desc.box.y + 100 - (bottom - top) / 2;
        EXPECT_NEAR(top, expected, 1.0f) << int(align);
    }
}

TEST_F(TextLayoutTest, LineSpacingScalesTheLineAdvance) {
    TextLayoutDesc desc = Desc(0);
    const TextLayoutResult single = Run("A\nA", desc);
    desc.lineSpacing = 2.0f;
    const TextLayoutResult twice = Run("A\nA", desc);
    const float gap1 = single.quads[1].rect.y - single.quads[0].rect.y;
    const float gap2 = twice.quads[1].rect.y - twice.quads[0].rect.y;
    EXPECT_NEAR(gap2, 2 * gap1, 1.0f);
}

TEST_F(TextLayoutTest, FormatCharactersAndTheLigatureFillerMakeNoQuad) {
    // The same visible letters with invisible characters between them lay out identically.
    const TextLayoutResult plain = Run("ab", Desc(0));
    const std::string decorated = "a\uFEFF\u200D\u200B\u200Fb\u00AD\uFE0F";
    const TextLayoutResult fancy = Run(decorated, Desc(0));
    ASSERT_EQ(plain.quads.size(), 2u);
    ASSERT_EQ(fancy.quads.size(), 2u);
    EXPECT_EQ(fancy.quads[1].rect, plain.quads[1].rect);
    EXPECT_EQ(fancy.quads[1].code, U'b');

    // A lam-alef ligature followed by the filler, as FriBidi leaves it when asked to keep it.
    const std::string ligature = "\uFEFB\uFEFF\uFE90\uFEFF";
    const TextLayoutResult arabic = Run(ligature, Desc(0));
    ASSERT_EQ(arabic.quads.size(), 2u);
    for (const GlyphQuad &q : arabic.quads) EXPECT_NE(q.code, U'\uFEFF');
}

TEST_F(TextLayoutTest, ShapedArabicDrawsOneQuadPerLetter) {
    const std::string shaped = ArabicFixer::Fix("سلام لعب");
    const TextLayoutResult result = Run(shaped, Desc(0));
    // ـم ﻼ سـ and ب ع ل: six glyphs, one of them the ligature, and they run left to right.
    ASSERT_EQ(result.quads.size(), 6u);
    for (size_t i = 1; i < result.quads.size(); ++i) EXPECT_GT(result.quads[i].rect.x, result.quads[i - 1].rect.x);
}

TEST_F(TextLayoutTest, RightToLeftWrapPutsTheFirstWordsOnTheFirstLine) {
    // Two short words, then a long one. In visual order the long word is at the left end.
    const std::string shortWords = ArabicFixer::Fix("لا نعم"), longWord = ArabicFixer::Fix("والمستقبليات");
    const std::string visual = ArabicFixer::Fix("لا نعم والمستقبليات");
    TextLayoutDesc desc = Desc(std::max(Width(shortWords), Width(longWord)) + 1);
    ASSERT_GT(Width(visual), desc.box.width + 10) << "the fixture must need two lines";
    desc.rightToLeft = true;
    desc.horizontal = HorizontalAlign::Right;
    const TextLayoutResult rtl = Run(visual, desc);
    EXPECT_EQ(rtl.lineCount, 2);
    // The sentence's start fills the first line; each line is still in visual order.
    EXPECT_EQ(Lines(rtl, visual), (std::vector<std::string>{shortWords, longWord}));

    // Without the flag the same string wraps as left-to-right text: the long word comes first.
    desc.rightToLeft = false;
    EXPECT_EQ(Lines(Run(visual, desc), visual), (std::vector<std::string>{longWord, shortWords}));
}

TEST_F(TextLayoutTest, CombiningMarksSitOnTheirLetter) {
    struct Case {
        const char *name;
        std::string text;
    };
    const Case cases[] = {
        {"LatinAcuteOnSmall", "e\u0301"},
        {"LatinAcuteOnCapital", "E\u0301"},
        {"VietnameseStack", "e\u0302\u0300"},
        {"ArabicFatha", ArabicFixer::Fix("بَ")},
        {"ArabicKasra", ArabicFixer::Fix("بِ")},
        {"ArabicShaddaFatha", ArabicFixer::Fix("بَّ")},
    };
    for (const Case &c : cases) {
        const TextLayoutResult result = Run(c.text, Desc(0));
        ASSERT_GE(result.quads.size(), 2u) << c.name;
        const Rect &base = result.quads[0].rect;
        float above = base.y, below = base.Bottom();
        for (size_t i = 1; i < result.quads.size(); ++i) {
            const Rect &mark = result.quads[i].rect;
            const float centre = mark.x + mark.width / 2;
            EXPECT_NEAR(centre, base.x + base.width / 2, 1.0f) << c.name << " mark " << i;
            // Clear of the letter and of the marks stacked before it, above or below.
            const bool isAbove = mark.Bottom() <= above;
            const bool isBelow = mark.y >= below;
            EXPECT_TRUE(isAbove || isBelow) << c.name << " mark " << i << " overlaps";
            if (isAbove) above = mark.y;
            if (isBelow) below = mark.Bottom();
        }
        // The mark takes no room: the line is as wide as the letter alone.
        size_t baseLength = 0;
        Utf8::Next(c.text, baseLength);
        EXPECT_NEAR(result.size.x, Run(c.text.substr(0, baseLength), Desc(0)).size.x, 0.01f) << c.name;
    }
}

TEST_F(TextLayoutTest, ClipCropsQuadsAndTheirTextureWindow) {
    TextLayoutDesc desc = Desc(60, 20);
    desc.wrap = false;
    desc.overflow = TextOverflow::Clip;
    const std::string text = "Wide text that runs out";
    const TextLayoutResult clipped = Run(text, desc);
    desc.overflow = TextOverflow::Overflow;
    const TextLayoutResult full = Run(text, desc);
    EXPECT_FALSE(full.fits);
    ASSERT_FALSE(clipped.quads.empty());
    EXPECT_LT(clipped.quads.size(), full.quads.size());
    for (const GlyphQuad &q : clipped.quads) {
        EXPECT_GE(q.rect.x, desc.box.x);
        EXPECT_GE(q.rect.y, desc.box.y);
        EXPECT_LE(q.rect.Right(), desc.box.Right() + 1e-3f);
        EXPECT_LE(q.rect.Bottom(), desc.box.Bottom() + 1e-3f);
    }
    // A cut glyph keeps the texel scale of the whole one.
    for (size_t i = 0; i < clipped.quads.size(); ++i) {
        const GlyphQuad &c = clipped.quads[i], &f = full.quads[i];
        ASSERT_EQ(c.sourceOffset, f.sourceOffset);
        EXPECT_NEAR(c.uv.width / c.rect.width, f.uv.width / f.rect.width, 1e-6f);
        EXPECT_NEAR(c.uv.height / c.rect.height, f.uv.height / f.rect.height, 1e-6f);
        EXPECT_NEAR(c.uv.x - f.uv.x, (c.rect.x - f.rect.x) * f.uv.width / f.rect.width, 1e-6f);
        EXPECT_NEAR(c.uv.y - f.uv.y, (c.rect.y - f.rect.y) * f.uv.height / f.rect.height, 1e-6f);
    }
}

TEST_F(TextLayoutTest, BestFitFindsTheLargestSizeThatFits) {
    TextLayoutDesc desc = Desc(200, 60);
    desc.pixelSize = 40;
    desc.bestFit = true;
    desc.minPixelSize = 6;
    const std::string text = "Ride to the finish line without falling";
    const TextLayoutResult fitted = Run(text, desc);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LT(fitted.pixelSize, 40);
    EXPECT_LE(fitted.size.x, 200.01f);
    EXPECT_LE(fitted.size.y, 60.01f);
    // One pixel larger would not have fitted.
    desc.bestFit = false;
    desc.pixelSize = fitted.pixelSize + 1;
    EXPECT_FALSE(Run(text, desc).fits);

    // When even the minimum does not fit, the minimum is used and the result says so.
    desc.bestFit = true;
    desc.pixelSize = 40;
    desc.box = Rect(0, 0, 20, 5);
    const TextLayoutResult tiny = Run(text, desc);
    EXPECT_EQ(tiny.pixelSize, 6);
    EXPECT_FALSE(tiny.fits);
}

TEST_F(TextLayoutTest, MeasureMatchesLayoutWithoutRasterising) {
    TextLayoutDesc desc = Desc(180);
    const std::string text = "Доберись до финиша! Về đích nhanh nhất!";
    GlyphAtlas fresh(SystemFonts());
    TextLayout layout(SystemFonts(), fresh);
    const Vec2 measured = layout.Measure(text, desc);
    EXPECT_EQ(fresh.RasterisedCount(), 0u);
    TextLayoutResult result;
    layout.Layout(text, desc, result);
    EXPECT_NEAR(measured.x, result.size.x, 0.01f);
    EXPECT_NEAR(measured.y, result.size.y, 0.01f);
    EXPECT_GT(result.lineCount, 1);
}

TEST_F(TextLayoutTest, TabIsFourSpaces) {
    const TextLayoutResult tab = Run("a\tb", Desc(0));
    const TextLayoutResult spaces = Run("a    b", Desc(0));
    ASSERT_EQ(tab.quads.size(), 2u);
    ASSERT_EQ(spaces.quads.size(), 2u);
    EXPECT_NEAR(tab.quads[1].rect.x, spaces.quads[1].rect.x, 1.0f);
}

TEST_F(TextLayoutTest, EmptyTextHasNoLines) {
    const TextLayoutResult result = Run("", Desc(100, 100));
    EXPECT_TRUE(result.quads.empty());
    EXPECT_EQ(result.lineCount, 0);
    EXPECT_EQ(result.size, Vec2(0, 0));
}

TEST_F(TextLayoutTest, WithoutFontsTextIsDrawnAsBoxes) {
    FontLibrary noFonts(FontLibraryDesc{.useSystemFonts = false});
    GlyphAtlas atlas(noFonts);
    TextLayout layout(noFonts, atlas);
    TextLayoutResult result;
    layout.Layout("Ride on", TextLayoutDesc{.box = Rect(0, 0, 300, 40)}, result);
    EXPECT_EQ(result.quads.size(), 6u);
    EXPECT_EQ(result.lineCount, 1);
}

} // namespace
