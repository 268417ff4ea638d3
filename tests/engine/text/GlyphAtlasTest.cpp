// GlyphAtlas: glyphs packed without overlap, pixels copied exactly, dirty rectangles that cover
// every change, a cache that never rasterises a glyph twice, and soft failure when full.
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

using namespace eng;
using eng::test::SystemFonts;

namespace {

// Pairs a request (ref and size) with a copy of the entry the atlas returned, so a test can
// rasterise the same glyph again later and compare it.
struct Placed {
    GlyphRef ref;
    int size;
    AtlasGlyph glyph;
};

// Every printable ASCII letter at three sizes plus a run of ideographs: enough to fill several
// small pages with shelves of different heights.
std::vector<Placed> FillAtlas(GlyphAtlas &ioAtlas) {
    // Refs are resolved through the library the atlas itself draws from, so the face ids in them
    // mean the same thing to both.
    FontLibrary &fonts = ioAtlas.Fonts();
    std::vector<Placed> placed;
    // Codes 33 to 126 are 94 characters, which gives 282 requests over the three sizes; the space
    // at 32 is left out because it has no ink to pack.
    for (int size : {12, 24, 48})
        for (char32_t c = 33; c < 127; ++c) {
            const GlyphRef ref = fonts.Resolve(FaceId{}, c);
            placed.push_back({ref, size, ioAtlas.Get(ref, size)});
        }
    // Twenty characters at two sizes add 40 requests, 322 in all.
    for (char32_t c : std::u32string_view(U"骑到终点走れゴールまで線路自転車速度時間"))
        for (int size : {20, 40}) {
            const GlyphRef ref = fonts.Resolve(FaceId{}, c);
            placed.push_back({ref, size, ioAtlas.Get(ref, size)});
        }
    return placed;
}

// Checks the page borders for each inked glyph, then compares it with the later ones on its page,
// so a pair is tested once.
TEST(GlyphAtlas, PackedGlyphsNeverOverlapAndStayOnTheirPage) {
    const GlyphAtlasDesc desc{.pageSize = 256, .maxPages = 16, .padding = 1};
    GlyphAtlas atlas(SystemFonts(), desc);
    const std::vector<Placed> placed = FillAtlas(atlas);
    // With a single page the page comparison below would never separate two glyphs, so the fill
    // has to spill over.
    ASSERT_GT(atlas.PageCount(), 1) << "the fixture should overflow one 256 page";

    int inked = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasGlyph &a = placed[i].glyph;
        // An entry without pixels takes no room on a page, so its rectangle must not enter the
        // overlap check.
        if (!a.HasPixels()) continue;
        ++inked;
        // The border keeps its padding too: with a page of 256 and padding 1, a glyph may cover
        // texels 1 to 254.
        EXPECT_GE(a.x, desc.padding);
        EXPECT_GE(a.y, desc.padding);
        EXPECT_LE(a.x + a.width + desc.padding, desc.pageSize);
        EXPECT_LE(a.y + a.height + desc.padding, desc.pageSize);
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasGlyph &b = placed[j].glyph;
            // Rectangles on different pages may have the same coordinates without touching.
            if (!b.HasPixels() || a.page != b.page) continue;
            // Padding texels between them, so sampling one never picks up the other.
            const bool apart = a.x + a.width + desc.padding <= b.x || b.x + b.width + desc.padding <= a.x ||
                               a.y + a.height + desc.padding <= b.y || b.y + b.height + desc.padding <= a.y;
            // Asserting rather than expecting ends the test at the first overlap, instead of
            // reporting a broken packer once for each of thousands of pairs.
            ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap on page " << a.page;
        }
    }
    // Guards against passing because nothing was drawn: of the 322 requests at most 21 may come
    // back without pixels.
    EXPECT_GT(inked, 300);
}

// Rasterises each glyph a second time straight from the library and compares that bitmap with the
// atlas texel by texel.
TEST(GlyphAtlas, PagePixelsAreTheRasterisedGlyph) {
    GlyphAtlas atlas(SystemFonts(), {.pageSize = 512});
    FontLibrary &fonts = SystemFonts();
    // Latin, Turkish, Han, an Arabic ligature and Cyrillic make several faces of the fallback
    // chain feed the same atlas.
    for (char32_t c : std::u32string_view(U"Rş骑\uFEFBД")) {
        const GlyphRef ref = fonts.Resolve(FaceId{}, c);
        const AtlasGlyph &g = atlas.Get(ref, 30);
        ASSERT_TRUE(g.HasPixels());
        RasterGlyph raster;
        ASSERT_TRUE(fonts.LoadGlyph(ref, 30, true, raster));
        ASSERT_EQ(g.width, raster.width);
        ASSERT_EQ(g.height, raster.height);
        EXPECT_EQ(g.bearingX, raster.bearingX);
        EXPECT_EQ(g.bearingY, raster.bearingY);
        const auto page = atlas.PagePixels(g.page);
        int mismatches = 0;
        // The two buffers have different strides: a page row is PageSize texels long, while a
        // bitmap row is pitch bytes long, which need not equal its width.
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x)
                mismatches += page[static_cast<size_t>(g.y + y) * atlas.PageSize(g.page) + g.x + x] !=
                              raster.pixels[static_cast<size_t>(y) * raster.pitch + x];
        EXPECT_EQ(mismatches, 0) << "U+" << std::hex << static_cast<uint32_t>(c);
        // UVs address exactly those texels.
        EXPECT_FLOAT_EQ(g.uv.x * atlas.PageSize(g.page), g.x);
        EXPECT_FLOAT_EQ(g.uv.y * atlas.PageSize(g.page), g.y);
        EXPECT_FLOAT_EQ(g.uv.width * atlas.PageSize(g.page), g.width);
        EXPECT_FLOAT_EQ(g.uv.height * atlas.PageSize(g.page), g.height);
    }
}

TEST(GlyphAtlas, APageHoldsOnlyTheRowsItsGlyphsReachAndKeepsThemWhileItGrows) {
    // A HUD's few glyphs take a band at the top of a page, not the whole page; glyphs packed later
    // (page after page of shelves) leave the texels of the first ones as they were.
    GlyphAtlas atlas(SystemFonts(), {.pageSize = 1024, .maxPages = 1});
    FontLibrary &fonts = SystemFonts();
    std::vector<Placed> first;
    for (char32_t c : std::u32string_view(U"0123456789:."))
        first.push_back({fonts.Resolve(FaceId{}, c), 28, {}});
    for (Placed &p : first) p.glyph = atlas.Get(p.ref, p.size);
    // First row below the lowest digit, and so the least number of rows the page has to hold.
    int bottom = 0;
    for (const Placed &p : first) bottom = std::max(bottom, p.glyph.y + p.glyph.height);
    // One byte per texel, so the page side is also the length of a row in bytes, however few rows
    // are held so far.
    const size_t rowBytes = static_cast<size_t>(atlas.PageSize(0));
    ASSERT_GE(atlas.PagePixels(0).size(), static_cast<size_t>(bottom) * rowBytes);
    // 128 rows are an eighth of the 1024 a full page would have.
    EXPECT_LE(atlas.PagePixels(0).size(), 128 * rowBytes) << "a dozen digits hold more than a sliver of the page";
    // Copies a glyph out as tightly packed rows, width bytes each. The page view is fetched anew
    // on every call, so the same lambda works before and after the page has grown.
    auto texels = [&](const Placed &p) {
        std::vector<uint8_t> out;
        const auto page = atlas.PagePixels(p.glyph.page);
        for (int y = 0; y < p.glyph.height; ++y)
            for (int x = 0; x < p.glyph.width; ++x)
                out.push_back(page[static_cast<size_t>(p.glyph.y + y) * rowBytes + p.glyph.x + x]);
        return out;
    };
    // Snapshot taken before the fill, to be compared once the page has grown around these glyphs.
    std::vector<std::vector<uint8_t>> before;
    for (const Placed &p : first) before.push_back(texels(p));

    const std::vector<Placed> more = FillAtlas(atlas);
    int lowest = 0;
    // With maxPages at 1 all inked glyphs share page 0, so one lowest row and one row length serve
    // for the whole fill.
    for (const Placed &p : more) lowest = std::max(lowest, p.glyph.y + p.glyph.height);
    ASSERT_GT(lowest, 4 * bottom) << "the fill should have taken the page well past the first band";
    EXPECT_GE(atlas.PagePixels(0).size(), static_cast<size_t>(lowest) * rowBytes);
    // Row length squared is the full square page, 1024 by 1024 bytes, which growth must not
    // exceed.
    EXPECT_LE(atlas.PagePixels(0).size(), rowBytes * rowBytes);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(texels(first[i]), before[i]) << "glyph " << i;
    // And the later glyphs are the rasteriser's pixels too.
    for (const Placed &p : more) {
        // Glyphs that found no room on the single page, if there are any, have no texels to
        // compare.
        if (!p.glyph.HasPixels()) continue;
        RasterGlyph raster;
        ASSERT_TRUE(fonts.LoadGlyph(p.ref, p.size, true, raster));
        const std::vector<uint8_t> got = texels(p);
        int mismatches = 0;
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x)
                mismatches += got[static_cast<size_t>(y) * raster.width + x] != raster.pixels[static_cast<size_t>(y) * raster.pitch + x];
        ASSERT_EQ(mismatches, 0);
    }
}

TEST(GlyphAtlas, AGlyphTooBigForAPageGetsAPageOfItsOwnSizeAndTheRestKeepSmallPages) {
    // Title letters on a large screen outgrow the small pages the rest of the text lives on: they are
    // drawn all the same, from a larger page, with UVs of that page.
    GlyphAtlas atlas(SystemFonts(), {.pageSize = 128, .maxPages = 4});
    FontLibrary &fonts = SystemFonts();
    const GlyphRef small = fonts.Resolve(FaceId{}, U'a'), big = fonts.Resolve(FaceId{}, U'W');
    const AtlasGlyph first = atlas.Get(small, 20);
    const AtlasGlyph huge = atlas.Get(big, 300);
    ASSERT_TRUE(first.HasPixels());
    ASSERT_TRUE(huge.HasPixels()) << "a 300 px glyph must not be left blank";
    // Glyph plus one texel on either side is wider than 128, which proves that an ordinary page
    // could not have taken it.
    ASSERT_GT(huge.width + 2, 128);
    EXPECT_EQ(atlas.PageSize(first.page), 128);
    const int side = atlas.PageSize(huge.page);
    EXPECT_NE(huge.page, first.page);
    EXPECT_GE(side, huge.width + 2);
    EXPECT_GE(side, huge.height + 2);
    EXPECT_EQ(side % 128, 0);
    EXPECT_LE(side, 512) << "the smallest power-of-two multiple of the page that holds it";
    // UVs are fractions of the glyph's own page, not of the configured size: 200 texels on a 256
    // page give 0.78125, where dividing by 128 would run past 1.
    EXPECT_FLOAT_EQ(huge.uv.width * side, huge.width);
    EXPECT_FLOAT_EQ(huge.uv.y * side, huge.y);
    RasterGlyph raster;
    ASSERT_TRUE(fonts.LoadGlyph(big, 300, true, raster));
    const auto page = atlas.PagePixels(huge.page);
    // A page holds only the rows in use, so its size is checked before the loop indexes down to
    // the glyph's last row.
    ASSERT_GE(page.size(), static_cast<size_t>(huge.y + huge.height) * side);
    int mismatches = 0;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            mismatches += page[static_cast<size_t>(huge.y + y) * side + huge.x + x] != raster.pixels[static_cast<size_t>(y) * raster.pitch + x];
    EXPECT_EQ(mismatches, 0);
    // Small glyphs after it still fit where there is room (the newest page first).
    EXPECT_TRUE(atlas.Get(fonts.Resolve(FaceId{}, U'b'), 20).HasPixels());
    // The first two glyphs already sit on different pages, so this means the third opened no page
    // of its own.
    EXPECT_LE(atlas.PageCount(), 2);
}

TEST(GlyphAtlas, NewGlyphMarksItsRectangleDirtyAndACachedOneDoesNot) {
    GlyphAtlas atlas(SystemFonts());
    FontLibrary &fonts = SystemFonts();
    const GlyphRef r = fonts.Resolve(FaceId{}, U'R'), s = fonts.Resolve(FaceId{}, U'S');

    // Held by reference across the later Get calls, so the test also relies on entries staying
    // where they are while the cache grows.
    const AtlasGlyph &first = atlas.Get(r, 32);
    ASSERT_TRUE(first.HasPixels());
    ASSERT_TRUE(atlas.IsDirty(first.page));
    EXPECT_EQ(atlas.DirtyRect(first.page), (IntRect{first.x, first.y, first.width, first.height}));
    // Taken before MarkClean: cleaning and cache hits must leave the revision alone, and only new
    // pixels may raise it.
    const uint32_t revision = atlas.PageRevision(first.page);
    atlas.MarkClean(first.page);
    EXPECT_FALSE(atlas.IsDirty(first.page));
    EXPECT_EQ(atlas.DirtyRect(first.page), IntRect{});

    // Same glyph again: the same entry, nothing rasterised, nothing to upload.
    const AtlasGlyph &again = atlas.Get(r, 32);
    EXPECT_EQ(&again, &first);
    // The count is what proves the cache hit, since rasterising again would give identical pixels.
    EXPECT_EQ(atlas.RasterisedCount(), 1u);
    EXPECT_FALSE(atlas.IsDirty(first.page));
    EXPECT_EQ(atlas.PageRevision(first.page), revision);

    // Another size is another glyph.
    const AtlasGlyph &bigger = atlas.Get(r, 33);
    EXPECT_NE(&bigger, &first);
    EXPECT_EQ(atlas.RasterisedCount(), 2u);

    // Two new glyphs: the dirty rectangle covers both, and only what changed since MarkClean.
    atlas.MarkClean(first.page);
    const AtlasGlyph &g1 = atlas.Get(s, 32);
    const AtlasGlyph &g2 = atlas.Get(s, 48);
    // A dirty rectangle belongs to one page, so a common box makes sense only if both glyphs
    // landed together.
    ASSERT_EQ(g1.page, g2.page);
    // Exactly the box around the two, not around the glyph uploaded before MarkClean.
    const int left = std::min(g1.x, g2.x), top = std::min(g1.y, g2.y);
    // Right and bottom are exclusive edges: glyphs covering 10 to 30 and 31 to 60 give left 10,
    // right 60 and width 50.
    const int right = std::max(g1.x + g1.width, g2.x + g2.width), bottom = std::max(g1.y + g1.height, g2.y + g2.height);
    EXPECT_EQ(atlas.DirtyRect(g1.page), (IntRect{left, top, right - left, bottom - top}));
    EXPECT_GT(atlas.PageRevision(g1.page), revision);
}

TEST(GlyphAtlas, MeasureDoesNotRasteriseAndAgreesWithGet) {
    GlyphAtlas atlas(SystemFonts());
    FontLibrary &fonts = SystemFonts();
    const GlyphRef w = fonts.Resolve(FaceId{}, U'W');
    const AtlasGlyph &measured = atlas.Measure(w, 40);
    // Copied out so that the comparison below still means something if Get fills in the same
    // entry.
    const float advance = measured.advance;
    EXPECT_GT(advance, 20.0f);
    EXPECT_EQ(atlas.RasterisedCount(), 0u);
    // Measuring must not even open a page, so laying out text that is never drawn costs no atlas
    // memory.
    EXPECT_EQ(atlas.PageCount(), 0);
    const AtlasGlyph &got = atlas.Get(w, 40);
    EXPECT_TRUE(got.HasPixels());
    EXPECT_FLOAT_EQ(got.advance, advance);
    EXPECT_NEAR(got.width, measured.width, 1);
}

TEST(GlyphAtlas, FullAtlasDrawsNewGlyphsBlankAndLogsOnce) {
    // A 64 texel page has room for only a few 40 px capitals, and maxPages at 1 rules out a second
    // page.
    GlyphAtlas atlas(SystemFonts(), {.pageSize = 64, .maxPages = 1, .padding = 1});
    FontLibrary &fonts = SystemFonts();
    LogCapture capture;
    int blank = 0;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        const AtlasGlyph &g = atlas.Get(fonts.Resolve(FaceId{}, c), 40);
        EXPECT_GT(g.advance, 0.0f); // metrics survive, so layout still spaces the text right
        // Adds 1 for each glyph that came back without pixels.
        blank += !g.HasPixels();
    }
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_GT(blank, 10);
    // One warning covers all the blank glyphs, so a full atlas does not flood the log.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST(GlyphAtlas, GlyphWithoutAFontIsAHollowBox) {
    FontLibrary noFonts(FontLibraryDesc{.useSystemFonts = false});
    GlyphAtlas atlas(noFonts);
    // A default ref names no face, yet it must still give something visible.
    const AtlasGlyph &box = atlas.Get(GlyphRef{}, 32);
    ASSERT_TRUE(box.HasPixels());
    // The advance exceeds the width, so a row of boxes shows gaps between them.
    EXPECT_GT(box.advance, static_cast<float>(box.width));
    const auto page = atlas.PagePixels(box.page);
    // Reads a texel by its position inside the box, with 0, 0 as the top left corner.
    auto at = [&](int x, int y) { return page[static_cast<size_t>(box.y + y) * atlas.PageSize(box.page) + box.x + x]; };
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_EQ(at(box.width - 1, box.height - 1), 255);
    // Inked corners with an empty centre are what make the box hollow.
    EXPECT_EQ(at(box.width / 2, box.height / 2), 0);
}

TEST(GlyphAtlas, ClearForgetsGlyphsAndPages) {
    GlyphAtlas atlas(SystemFonts());
    atlas.Get(SystemFonts().Resolve(FaceId{}, U'x'), 20);
    ASSERT_EQ(atlas.GlyphCount(), 1u);
    atlas.Clear();
    EXPECT_EQ(atlas.GlyphCount(), 0u);
    EXPECT_EQ(atlas.PageCount(), 0);
    EXPECT_TRUE(atlas.Get(SystemFonts().Resolve(FaceId{}, U'x'), 20).HasPixels());
    // One and not two: Clear resets the counter as well, and the glyph is rasterised afresh
    // instead of coming from the cache.
    EXPECT_EQ(atlas.RasterisedCount(), 1u);
}

} // namespace
