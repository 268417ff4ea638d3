// The nine game languages drawn from the atlas and the layout alone: every line uses real glyphs
// (no missing-glyph boxes), puts ink inside its own box, and the sheet encodes as a PNG.
#include "ScriptSheet.h"

#include "engine/text/CharClass.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace eng;

namespace {

TEST(ScriptSheet, EveryLanguageLineIsDrawnWithRealGlyphs) {
    FontLibrary &fonts = test::SystemFonts();
    GlyphAtlas atlas(fonts);
    std::vector<test::SheetLine> lines;
    const test::GrayImage image = test::RenderScriptSheet(fonts, atlas, lines);
    ASSERT_GE(lines.size(), 9u);

    for (const test::SheetLine &line : lines) {
        // Each visible character made exactly one quad, and none of them is a missing-glyph box.
        size_t visible = 0;
        for (char32_t c : test::CodesOf(line.text)) {
            if (CharClass::IsBreakingSpace(c) || CharClass::IsZeroWidthFormat(c)) continue;
            ++visible;
            const HanVariant han = line.language == "Japanese" ? HanVariant::Japanese : HanVariant::SimplifiedChinese;
            EXPECT_NE(fonts.Resolve(FaceId{}, c, han).glyph, 0u)
                << line.language << ": no font has U+" << std::hex << static_cast<uint32_t>(c);
        }
        EXPECT_EQ(line.layout.quads.size(), visible) << line.language;
        EXPECT_EQ(line.layout.lineCount, 1) << line.language;
        EXPECT_TRUE(line.layout.fits) << line.language;

        // Ink falls inside the line's own box: count dark pixels there.
        int ink = 0;
        for (int y = static_cast<int>(line.box.y); y < static_cast<int>(line.box.Bottom()); ++y)
            for (int x = static_cast<int>(line.box.x); x < static_cast<int>(line.box.Right()); ++x) ink += image.At(x, y) < 128;
        EXPECT_GT(ink, 150) << line.language;
    }
}

TEST(ScriptSheet, WritesAPng) {
    FontLibrary &fonts = test::SystemFonts();
    GlyphAtlas atlas(fonts);
    std::vector<test::SheetLine> lines;
    const test::GrayImage image = test::RenderScriptSheet(fonts, atlas, lines);
    const auto path = std::filesystem::temp_directory_path() / "throttle_text_sheet_test.png";
    ASSERT_TRUE(test::WritePng(path.string(), image));
    FILE *file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
    EXPECT_GT(std::filesystem::file_size(path), 2000u);
    std::filesystem::remove(path);
    EXPECT_FALSE(test::WritePng("/no/such/dir/x.png", image));
}

} // namespace
