// PNG encoding and decoding, screenshots, and refusal of hostile pictures.
#include "GlFixture.h"

#include "engine/render/Bitmap.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <sys/resource.h>

namespace eng::test {
namespace {

// Every channel follows a different formula of x and y, so a codec that swaps axes, shifts rows,
// exchanges channels or drops alpha changes some byte. The casts wrap, for example x = 37 gives
// red 259, stored as 3. As 13 is odd, green still differs between any two of up to 256 rows.
Bitmap Pattern(int w, int h) {
    Bitmap img;
    img.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = img.Pixel(x, y);
            p[0] = uint8_t(x * 7);
            p[1] = uint8_t(y * 13);
            p[2] = uint8_t((x ^ y) * 5);
            p[3] = uint8_t(255 - x);
        }
    return img;
}

// Only builds the name and creates nothing. The process id keeps test programs running at the same
// time apart, but tests in one process must each pass a name of their own.
std::filesystem::path TempPath(const char *inName) {
    return std::filesystem::temp_directory_path() /
           (std::string("throttle_render_") + std::to_string(::getpid()) + "_" + inName);
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    // One pixel is the smallest picture there is, and 37 by 5 would expose width and height being
    // exchanged, which a square cannot.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{64, 64}}) {
        const Bitmap src = Pattern(w, h);
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(EncodePng(src, png, &error)) << error;
        Bitmap back;
        ASSERT_TRUE(DecodeImage(png, back, &error)) << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, src.pixels);
    }
}

TEST(ImageCodec, SavePngWritesAFileThatLoadsBack) {
    const Bitmap src = Pattern(16, 9);
    const auto path = TempPath("save.png");
    std::string error;
    ASSERT_TRUE(SavePng(path.string(), src, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    Bitmap back;
    ASSERT_TRUE(LoadImageFile(path.string(), back, &error)) << error;
    EXPECT_EQ(back.pixels, src.pixels);
    std::filesystem::remove(path);
    EXPECT_FALSE(SavePng("/nonexistent-dir/x.png", src, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ImageCodec, APngWrittenBandByBandHoldsEveryRowInItsPlace) {
    // 16 rows a band: sizes below, at and across band edges, the last band short.
    for (auto [w, h] : {std::pair{3, 1}, std::pair{20, 16}, std::pair{9, 35}, std::pair{5, 130}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const Bitmap src = Pattern(w, h);
        const auto path = TempPath("bands.png");
        std::string error;
        int rowsAsked = 0;
        ASSERT_TRUE(SavePngRows(
            path.string(), w, h,
            [&](int inFirst, int inCount, uint8_t *outRows) {
                rowsAsked += inCount;
                // One copy serves the whole band because the bitmap's rows lie back to back at 4
                // bytes a pixel. For the 9 x 35 picture the bands are 16, 16 and 3 rows, so the
                // last call copies 9 * 4 * 3 = 108 bytes.
                std::memcpy(outRows, src.Pixel(0, inFirst), size_t(w) * 4 * size_t(inCount));
                return true;
            },
            &error))
            << error;
        // The total alone could hide one row asked twice and another skipped; the pixel comparison
        // below rules that out.
        EXPECT_EQ(rowsAsked, h) << "every row once";
        Bitmap back;
        ASSERT_TRUE(LoadImageFile(path.string(), back, &error)) << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, src.pixels);
        std::filesystem::remove(path);
    }
}

TEST(ImageCodec, APngWhoseRowsCannotBeReadIsNotWritten) {
    const auto path = TempPath("unread.png");
    std::string error;
    int bands = 0;
    // The callback accepts the first band (1 < 2) and refuses the second (2 < 2 is false). At 16
    // rows a band, 200 rows would take 13 calls, so a count of 2 shows that the writer gave up at
    // once.
    EXPECT_FALSE(SavePngRows(path.string(), 8, 200, [&](int, int, uint8_t *) { return ++bands < 2; }, &error));
    EXPECT_EQ(bands, 2) << "stops at the band that failed";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    // A width of zero is refused although this callback never fails.
    EXPECT_FALSE(SavePngRows(path.string(), 0, 10, [](int, int, uint8_t *) { return true; }, &error));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ImageCodec, APngTheDiskRefusesMidwayLeavesTheOldFileAndNoTemporaryOne) {
    const auto folder = TempPath("refused");
    std::filesystem::create_directories(folder);
    const auto path = folder / "shot.png";
    std::string error;
    ASSERT_TRUE(SavePng(path.string(), Pattern(4, 4), &error)) << error;
    const auto before = std::filesystem::file_size(path);
    // Files may grow to 2 KB: the encoder's output, streamed to disk, is refused partway through.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // A write past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error that the encoder can report.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    // Starting from the old limits keeps the hard limit untouched. Only the soft one is lowered,
    // so an unprivileged process may raise it again afterwards.
    rlimit small = old;
    small.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small);
    const Bitmap noisy = Pattern(256, 256);
    // The result is kept and checked later: an ASSERT that failed here would leave the test with
    // the limit and the ignored signal still in force for the tests after it.
    const bool saved = SavePngRows(
        path.string(), 256, 256,
        [&](int inFirst, int inCount, uint8_t *outRows) {
            // In a 16-row band i stays below 16384, so the larger product reaches about 1.72
            // billion and the sum still fits a 32-bit int.
            for (int i = 0; i < inCount * 256 * 4; ++i) outRows[i] = uint8_t((inFirst * 7919 + i * 104729) >> 3);
            return true;
        },
        &error);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(path), before) << "the old picture stays whole";
    int files = 0;
    // The comparison adds 1 for each entry that is not the picture itself.
    for (const auto &e : std::filesystem::directory_iterator(folder)) files += e.path() != path;
    EXPECT_EQ(files, 0) << "no temporary file left behind";
    std::filesystem::remove_all(folder);
}

TEST(ImageCodec, BadInputFailsWithAReason) {
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    // A PNG signature and header claiming 100000 x 100000 pixels, and nothing after.
    std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    1,   0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0};
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(Pattern(8, 8), png));
    // Half a valid file still has the right signature, so the refusal has to come from data that
    // ends too early.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    const Case cases[] = {
        {"empty", {}},
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"oversized header", huge},
        {"truncated", truncated},
        {"jpeg marker soup", {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02}},
    };
    for (const Case &c : cases) {
        Bitmap img;
        std::string error;
        // The oversized header stands for 100000 * 100000 * 4 bytes, 40 GB of pixels, and must end
        // in an ordinary failure like the rest, with a reason and no partly filled bitmap.
        EXPECT_FALSE(DecodeImage(c.bytes, img, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(img.IsEmpty()) << c.name;
    }
    std::vector<uint8_t> out;
    EXPECT_FALSE(EncodePng(Bitmap{}, out));
    Bitmap mismatched;
    // Setting the fields directly bypasses Resize, so the size promises 4 * 4 * 4 = 64 bytes while
    // the buffer holds none. The encoder has to notice this before it reads any pixels.
    mismatched.width = 4;
    mismatched.height = 4; // no pixel buffer
    EXPECT_FALSE(EncodePng(mismatched, out));
}

using Screenshot = GlFixture;

TEST_F(Screenshot, FramebufferSurvivesPngRoundTrip) {
    Bitmap frame = Render([](RenderDevice &d) {
        d.Ui().DrawRect({0, 0, 200, 150}, Color(1, 0, 0));
        d.Ui().DrawHorizontalGradient({0, 150, 400, 150}, Color(0, 0, 1), Color(0, 1, 0));
    });
    ASSERT_FALSE(frame.IsEmpty());
    const auto path = TempPath("shot.png");
    std::string error;
    ASSERT_TRUE(Device().SaveScreenshot(path.string(), &error)) << error;
    Bitmap back;
    ASSERT_TRUE(LoadImageFile(path.string(), back, &error)) << error;
    EXPECT_EQ(back.width, frame.width);
    EXPECT_EQ(back.height, frame.height);
    EXPECT_EQ(back.pixels, frame.pixels);
    // Equality with the frame cannot reveal a mistake that both share, so a known spot inside the
    // red rectangle is checked as well.
    EXPECT_PIXEL_NEAR(back, 10, 10, Color(1, 0, 0), 1);
    EXPECT_EQ(back.Pixel(10, 10)[3], 255);
    std::filesystem::remove(path);
}

TEST_F(Screenshot, EncodedPictureBecomesADrawableTexture) {
    Bitmap src;
    src.Resize(2, 1);
    src.Pixel(0, 0)[0] = 255, src.Pixel(0, 0)[3] = 255;
    src.Pixel(1, 0)[2] = 255, src.Pixel(1, 0)[3] = 255;
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(src, png));
    std::string error;
    TextureHandle tex = Device().CreateTextureFromEncoded(png, &error);
    ASSERT_FALSE(tex.IsNull()) << error;
    EXPECT_EQ(Device().GetTextureDesc(tex)->width, 2);
    Bitmap img = Render([&](RenderDevice &d) { d.Ui().DrawImage({0, 0, 100, 50}, tex); });
    // Two texels stretched over 100 pixels have their centres at x = 25 and x = 75. Linear
    // filtering blends only between those, so 10 and 90 show the pure colours.
    EXPECT_PIXEL_NEAR(img, 10, 25, Color(1, 0, 0), 8);
    EXPECT_PIXEL_NEAR(img, 90, 25, Color(0, 0, 1), 8);
    Device().DestroyTexture(tex);

    const uint8_t junk[] = {1, 2, 3};
    EXPECT_TRUE(Device().CreateTextureFromEncoded(junk, &error).IsNull());
    EXPECT_FALSE(error.empty());
}

TEST_F(Screenshot, AWhitePictureOnTransparentIsKeptAsItsAlphaAndDrawsTheSame) {
    // The generated icons' kind: white everywhere, the shape in the alpha (soft edges, mipmapped).
    Bitmap icon;
    icon.Resize(64, 64, {255, 255, 255, 0});
    // Alpha is full in the middle and falls off towards the corners: (32, 32) gives 600, clamped
    // to 255; (12, 12) gives 600 - 200 - 180 = 220; (0, 0) gives -8, clamped to 0.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) icon.Pixel(x, y)[3] = uint8_t(std::clamp(600 - 10 * std::abs(x - 32) - 9 * std::abs(y - 32), 0, 255));
    const TextureHandle small = Device().CreateTexture(icon, TextureFilter::Linear, TextureWrap::Clamp, true);
    // Naming Rgba8 in the description and passing raw pixels keeps all four channels, which makes
    // this texture the reference for the reduced one.
    const TextureHandle full = Device().CreateTexture(TextureDesc{64, 64, TextureFormat::Rgba8, TextureFilter::Linear,
                                                                  TextureWrap::Clamp, true},
                                                      icon.pixels);
    ASSERT_FALSE(small.IsNull());
    EXPECT_EQ(Device().GetTextureDesc(small)->format, TextureFormat::R8);
    // Tinted, scaled up and down (mip levels), over a coloured ground: the same pixels either way.
    auto draw = [&](TextureHandle inTexture) {
        return Render([&](RenderDevice &d) {
            d.Ui().DrawRect({0, 0, 400, 300}, Color(0.2f, 0.5f, 0.3f));
            d.Ui().DrawImage({10, 10, 200, 200}, inTexture, {0, 0, 1, 1}, Color(1, 0.6f, 0.1f));
            d.Ui().DrawImage({250, 40, 23, 23}, inTexture, {0, 0, 1, 1}, Color(0.3f, 0.4f, 1, 0.8f));
        });
    };
    const Bitmap a = draw(small), b = draw(full);
    ASSERT_FALSE(a.IsEmpty());
    // The match is exact, with no tolerance: storing the alpha alone must not alter a single byte
    // of the drawn frame.
    EXPECT_EQ(a.pixels, b.pixels);
    // Two equally blank frames would also match. This point is the centre of the large copy, where
    // alpha is 255 and the tint shows undiluted.
    EXPECT_PIXEL_NEAR(a, 110, 110, Color(1, 0.6f, 0.1f), 2);  // the shape's middle, tinted

    // A picture with any colour in it stays as it is.
    Bitmap photo = icon;
    // One texel with green at 200 is no longer white, and that is enough to rule out the
    // single-channel format. Its alpha is 600 - 270 - 243 = 87, so the colour would be visible.
    photo.Pixel(5, 5)[1] = 200;
    const TextureHandle kept = Device().CreateTexture(photo);
    EXPECT_EQ(Device().GetTextureDesc(kept)->format, TextureFormat::Rgba8);
    for (TextureHandle t : {small, full, kept}) Device().DestroyTexture(t);
}

} // namespace
} // namespace eng::test
