// FontLibrary: fontconfig finds the script fonts by family, and the fallback chain gives each code
// point to the first face that really has it; missing fonts fail soft with one log line.
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/text/CharClass.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

using namespace eng;
using eng::test::SystemFonts;

namespace {

TEST(FontLibrary, FindsTheArabicFaceByFamily) {
    const FaceId arabic = SystemFonts().FindFamily("Noto Sans Arabic");
    ASSERT_TRUE(arabic.IsValid());
    EXPECT_EQ(SystemFonts().FamilyName(arabic), "Noto Sans Arabic");
    EXPECT_NE(SystemFonts().FilePath(arabic).find("NotoSansArabic"), std::string_view::npos);
    // The presentation forms the shaping produces are what it must cover.
    for (char32_t c : {U'\uFE90', U'\uFECC', U'\uFEDF', U'\uFEFB', U'\uFEFC'}) EXPECT_TRUE(SystemFonts().HasGlyph(arabic, c));
}

TEST(FontLibrary, FindsBothCjkFacesOfTheCollection) {
    const FaceId sc = SystemFonts().FindFamily("Noto Sans CJK SC");
    const FaceId jp = SystemFonts().FindFamily("Noto Sans CJK JP");
    ASSERT_TRUE(sc.IsValid());
    ASSERT_TRUE(jp.IsValid());
    EXPECT_NE(sc, jp);
    // One .ttc file holds them: Japanese is face 0, Simplified Chinese face 2.
    EXPECT_EQ(SystemFonts().FilePath(sc), SystemFonts().FilePath(jp));
    EXPECT_EQ(SystemFonts().FaceIndex(jp), 0);
    EXPECT_EQ(SystemFonts().FaceIndex(sc), 2);
    EXPECT_EQ(SystemFonts().FindFamily("noto sans cjk sc"), sc); // family names are case-blind
}

TEST(FontLibrary, UnknownFamilyIsInvalidAndLoggedOnce) {
    FontLibrary fonts;
    LogCapture capture;
    // fontconfig would answer with DejaVu Sans; that substitute must not be taken as the family.
    EXPECT_FALSE(fonts.FindFamily("Throttle Missing Font").IsValid());
    EXPECT_FALSE(fonts.FindFamily("Throttle Missing Font").IsValid());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("Throttle Missing Font"));
}

TEST(FontLibrary, LoadFileDedupesAndRejectsNonFonts) {
    FontLibrary fonts;
    const FaceId dejavu = fonts.FindFamily("DejaVu Sans");
    ASSERT_TRUE(dejavu.IsValid());
    EXPECT_EQ(fonts.LoadFile(std::string(fonts.FilePath(dejavu)), 0), dejavu);

    LogCapture capture;
    EXPECT_FALSE(fonts.LoadFile("/no/such/font.ttf").IsValid());
    EXPECT_FALSE(fonts.LoadFile(std::string(THROTTLE_TEST_DATA_DIR) + "/CMakeLists.txt").IsValid());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

struct ChainCase {
    const char *name;
    char32_t code;
    HanVariant han;
    FallbackFont expected;
};

class FallbackChain : public testing::TestWithParam<ChainCase> {};

TEST_P(FallbackChain, PicksTheScriptFont) {
    const ChainCase &c = GetParam();
    FontLibrary &fonts = SystemFonts();
    const GlyphRef got = fonts.Resolve(FaceId{}, c.code, c.han);
    EXPECT_EQ(got.face, fonts.Fallback(c.expected))
        << c.name << ": got " << fonts.FamilyName(got.face) << " face " << fonts.FaceIndex(got.face);
    EXPECT_NE(got.glyph, 0u) << c.name;
}

using F = FallbackFont;
INSTANTIATE_TEST_SUITE_P(
    Scripts, FallbackChain,
    testing::Values(ChainCase{"Latin", U'R', HanVariant::SimplifiedChinese, F::NotoSans},
                    ChainCase{"TurkishDotless", U'ı', HanVariant::SimplifiedChinese, F::NotoSans},
                    ChainCase{"Cyrillic", U'Д', HanVariant::SimplifiedChinese, F::NotoSans},
                    ChainCase{"VietnameseStacked", U'ề', HanVariant::SimplifiedChinese, F::NotoSans},
                    ChainCase{"ArabicPresentationForm", U'\uFE90', HanVariant::SimplifiedChinese, F::NotoSansArabic},
                    ChainCase{"LamAlefLigature", U'\uFEFB', HanVariant::SimplifiedChinese, F::NotoSansArabic},
                    ChainCase{"ArabicIndicDigit", U'\u0661', HanVariant::SimplifiedChinese, F::NotoSansArabic},
                    ChainCase{"HanAsChinese", U'骑', HanVariant::SimplifiedChinese, F::NotoSansCjkSc},
                    ChainCase{"HanAsJapanese", U'走', HanVariant::Japanese, F::NotoSansCjkJp},
                    // Kana is Japanese whatever the Han preference is.
                    ChainCase{"Katakana", U'ゴ', HanVariant::SimplifiedChinese, F::NotoSansCjkJp},
                    ChainCase{"FullwidthBang", U'！', HanVariant::SimplifiedChinese, F::NotoSansCjkSc}),
    [](const testing::TestParamInfo<ChainCase> &inInfo) { return std::string(inInfo.param.name); });

TEST(FontLibrary, RequestedFaceWinsWhenItHasTheGlyph) {
    FontLibrary &fonts = SystemFonts();
    const FaceId dejavu = fonts.FindFamily("DejaVu Sans");
    ASSERT_TRUE(dejavu.IsValid());
    EXPECT_EQ(fonts.Resolve(dejavu, U'R').face, dejavu);
    EXPECT_EQ(fonts.Resolve(dejavu, U'Д').face, dejavu);
    // DejaVu has no ideographs: the chain carries on to the CJK face.
    EXPECT_EQ(fonts.Resolve(dejavu, U'骑', HanVariant::SimplifiedChinese).face, fonts.Fallback(F::NotoSansCjkSc));
}

TEST(FontLibrary, DefaultHanVariantSteersHan) {
    FontLibrary fonts;
    EXPECT_EQ(fonts.Resolve(FaceId{}, U'点').face, fonts.Fallback(F::NotoSansCjkSc));
    fonts.SetDefaultHanVariant(HanVariant::Japanese);
    EXPECT_EQ(fonts.Resolve(FaceId{}, U'点').face, fonts.Fallback(F::NotoSansCjkJp));
}

TEST(FontLibrary, CodePointNoFontHasGetsTheMissingGlyphBoxAndOneLogLine) {
    FontLibrary fonts;
    LogCapture capture;
    // Private-use code points: no installed font maps them.
    const GlyphRef first = fonts.Resolve(FaceId{}, U'\U000F0001');
    const GlyphRef second = fonts.Resolve(FaceId{}, U'\U000F0002');
    EXPECT_TRUE(first.face.IsValid());
    EXPECT_EQ(first.glyph, 0u);
    EXPECT_EQ(second.glyph, 0u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST(FontLibrary, WithoutAnyFontEverythingResolvesToNoFace) {
    FontLibrary fonts(FontLibraryDesc{.useSystemFonts = false});
    LogCapture capture;
    EXPECT_FALSE(fonts.FindFamily("Noto Sans").IsValid());
    for (char32_t c : {U'R', U'S', U'Д', U'\uFE90'}) EXPECT_FALSE(fonts.Resolve(FaceId{}, c).face.IsValid());
    // One line for the family, then one per script that had nothing: Latin, Cyrillic, Arabic.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    const FaceMetrics m = fonts.Metrics(FaceId{}, 20);
    EXPECT_GT(m.ascender, 0.0f);
    EXPECT_GE(m.lineHeight, m.ascender + m.descender);
}

TEST(FontLibrary, MetricsScaleWithPixelSize) {
    FontLibrary &fonts = SystemFonts();
    const FaceId sans = fonts.Fallback(F::NotoSans);
    ASSERT_TRUE(sans.IsValid());
    const FaceMetrics small = fonts.Metrics(sans, 16), large = fonts.Metrics(sans, 64);
    EXPECT_GT(small.ascender, 0.0f);
    EXPECT_GT(small.descender, 0.0f);
    EXPECT_GE(small.lineHeight, small.ascender + small.descender);
    EXPECT_NEAR(large.ascender / small.ascender, 4.0f, 0.4f);

    RasterGlyph glyph;
    ASSERT_TRUE(fonts.LoadGlyph(fonts.Resolve(sans, U'H'), 64, true, glyph));
    // A capital H stands on the baseline and reaches about 0.7 em.
    EXPECT_NEAR(glyph.bearingY, 46, 4);
    EXPECT_EQ(glyph.height, glyph.bearingY);
    EXPECT_GT(glyph.advance, 30.0f);
}

} // namespace
