/*
 * Draws sample sentences in several languages and scripts into one gray image, without a GPU, and
 * can save it as a PNG. Each sample passes through the layout, which places its glyphs in the
 * shared atlas and gives back quads; those quads are then copied from the atlas pages into the
 * image. Layout has to come before copying, because the copy only reads the atlas. The caller also
 * receives each line's text, box and layout, so it can check positions as well as pixels.
 */
#include "ScriptSheet.h"

#include "engine/text/ArabicFixer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace eng::test {

// Samples the nearest texel for each pixel of a quad and darkens the image by its coverage.
void BlitQuads(const TextLayoutResult &inLayout, const GlyphAtlas &inAtlas, GrayImage &ioImage) {
    for (const GlyphQuad &q : inLayout.quads) {
        const int page = inAtlas.PageSize(q.page);
        const auto texels = inAtlas.PagePixels(q.page);
        // Fractions are cut off, so a quad at x 12.75 is drawn from column 12.
        const int x0 = static_cast<int>(q.rect.x), y0 = static_cast<int>(q.rect.y);
        const int w = static_cast<int>(q.rect.width), h = static_cast<int>(q.rect.height);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int dx = x0 + x, dy = y0 + y;
                // Clips pixel by pixel, so a quad that hangs over an edge still shows its inner
                // part and nothing is written outside the image.
                if (dx < 0 || dy < 0 || dx >= ioImage.width || dy >= ioImage.height) continue;
                // Sampling at the pixel centre keeps rounding away from texel borders: for a glyph
                // at texel 10 drawn at its own size, pixel 0 lands on 10.5 and reads texel 10.
                const int u = static_cast<int>((q.uv.x + (x + 0.5f) / w * q.uv.width) * page);
                const int v = static_cast<int>((q.uv.y + (y + 0.5f) / h * q.uv.height) * page);
                const uint8_t coverage = texels[static_cast<size_t>(v) * page + u];
                uint8_t &dst = ioImage.pixels[static_cast<size_t>(dy) * ioImage.width + dx];
                // Ink is dark on white, and the darker value wins where quads overlap: coverage
                // 200 leaves 55, and a later 100, which alone would give 155, does not lighten it.
                dst = static_cast<uint8_t>(std::min<int>(dst, 255 - coverage));
            }
        }
    }
}

GrayImage RenderScriptSheet(FontLibrary &ioFonts, GlyphAtlas &ioAtlas, std::vector<SheetLine> &outLines) {
    // Arabic samples are put into visual order here, because the layout sets its text from left to
    // right.
    const std::pair<const char *, std::string> samples[] = {
        {"English", "Ride to the finish!"},
        {"Chinese", "骑到终点！"},
        {"Turkish", "Bitiş çizgisine sür!"},
        {"Russian", "Доберись до финиша!"},
        {"Arabic", ArabicFixer::Fix("اركب حتى خط النهاية")},
        {"Spanish", "¡Llega a la meta!"},
        {"Vietnamese", "Về đích nhanh nhất!"},
        {"Indonesian", "Melaju ke garis akhir!"},
        {"Japanese", "ゴールまで走れ！"},
        {"Arabic marks", ArabicFixer::Fix("مَرْحَبًا بِكُمْ في المستوى 12", true, true)},
        {"Arabic mixed", ArabicFixer::Fix("السرعة 120 km/h (Throttle)")},
        {"Arabic lam-alef", ArabicFixer::Fix("لا سلام لأن الإعلان")},
        {"Vietnamese NFD", "Ve\u0302\u0300 đi\u0301ch nhanh nha\u0302\u0301t!"},
    };
    // Rows are tall enough for Noto Sans Arabic, whose line box is about 2.1 em.
    constexpr int kSize = 32, kRow = 72, kLabelWidth = 220, kWidth = 900, kMargin = 12;
    // Thirteen rows of 72 plus two margins of 12 make the image 960 high; 255 is white paper.
    GrayImage image(kWidth, kMargin * 2 + kRow * static_cast<int>(std::size(samples)), 255);
    TextLayout layout(ioFonts, ioAtlas);
    outLines.clear();
    int row = 0;
    for (const auto &[language, text] : samples) {
        const float top = static_cast<float>(kMargin + row * kRow);
        TextLayoutDesc label;
        label.pixelSize = 18;
        // The label box runs from 12 to 208, which leaves a gap before the sample text at 220.
        label.box = Rect(kMargin, top, kLabelWidth - 2 * kMargin, kRow);
        label.vertical = VerticalAlign::Middle;
        TextLayoutResult labelLayout;
        layout.Layout(language, label, labelLayout);
        BlitQuads(labelLayout, ioAtlas, image);

        SheetLine line;
        line.language = language;
        line.text = text;
        line.box = Rect(kLabelWidth, top, kWidth - kLabelWidth - kMargin, kRow);
        TextLayoutDesc desc;
        desc.pixelSize = kSize;
        desc.box = line.box;
        desc.vertical = VerticalAlign::Middle;
        // Arabic rows read right to left: align them to the right edge, as an Arabic label would.
        if (std::string_view(language).starts_with("Arabic")) desc.horizontal = HorizontalAlign::Right;
        layout.Layout(text, desc, line.layout);
        BlitQuads(line.layout, ioAtlas, image);
        // Moved only after the quads have been drawn, since the line owns the layout they are read
        // from.
        outLines.push_back(std::move(line));
        ++row;
    }
    return image;
}

// Returns true only if opening, encoding and closing all succeeded.
bool WritePng(const std::string &inPath, const GrayImage &inImage) {
    FILE *file = std::fopen(inPath.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports errors by jumping back to this setjmp with a nonzero value, so a failure in
    // any call of the block ends up in the else branch.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(inImage.width), static_cast<png_uint_32>(inImage.height), 8,
                     PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Image rows are packed without gaps, one byte per pixel, so row y starts at y times
        // width.
        for (int y = 0; y < inImage.height; ++y)
            png_write_row(png, inImage.pixels.data() + static_cast<size_t>(y) * inImage.width);
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    // Reached on success and failure alike; the null checks cover the case where one of the two
    // structs could not be created.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even when ok is false, and its result counts
    // because buffered data may fail to reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

} // namespace eng::test
