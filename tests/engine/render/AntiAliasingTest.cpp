// Edge smoothing: how a mode is named and chosen by GPU, and what each mode does to the pixels of an
// edge (the 3D picture smoothed, the UI after it crisp), plus the sky drawn only where nothing is.
#include "GlFixture.h"

#include "engine/render/AntiAliasing.h"
#include "engine/render/MeshBuilder.h"

#include <set>

namespace eng::test {
namespace {

TEST(AntiAliasingChoice, NamesRoundTripAndUnknownOnesAreRefused) {
    for (AntiAliasing m : {AntiAliasing::Auto, AntiAliasing::Off, AntiAliasing::Fxaa, AntiAliasing::Msaa4})
        EXPECT_EQ(ParseAntiAliasing(AntiAliasingName(m)), m);
    for (const char *bad : {"", "MSAA4", "msaa8", "fxaa ", "on"}) EXPECT_FALSE(ParseAntiAliasing(bad)) << bad;
}

TEST(AntiAliasingChoice, AutoMultisamplesOnAGpuAndNotOnASoftwareRasterizer) {
    struct Case {
        AntiAliasing wanted;
        const char *renderer;
        int maxSamples;
        AntiAliasing chosen;
    };
    const Case cases[] = {
        {AntiAliasing::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", 4, AntiAliasing::Off},
        {AntiAliasing::Auto, "softpipe", 4, AntiAliasing::Off},
        {AntiAliasing::Auto, "Software Rasterizer", 0, AntiAliasing::Off},
        {AntiAliasing::Auto, "Mali-G78", 4, AntiAliasing::Msaa4},
        {AntiAliasing::Auto, "Adreno (TM) 640", 8, AntiAliasing::Msaa4},
        {AntiAliasing::Auto, "Old GPU", 2, AntiAliasing::Fxaa},
        // What a player or script asks for is kept where the GPU can do it.
        {AntiAliasing::Msaa4, "llvmpipe (LLVM 15.0.6, 256 bits)", 4, AntiAliasing::Msaa4},
        {AntiAliasing::Msaa4, "Old GPU", 2, AntiAliasing::Fxaa},
        {AntiAliasing::Fxaa, "Mali-G78", 4, AntiAliasing::Fxaa},
        {AntiAliasing::Off, "Mali-G78", 4, AntiAliasing::Off},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveAntiAliasing(c.wanted, c.renderer, c.maxSamples), c.chosen)
            << AntiAliasingName(c.wanted) << " on " << c.renderer;
}

using AntiAliasingPixels = GlFixture;

MeshData Triangle(const Color &inColor) {
    // A large triangle with one slanted edge through the middle of the screen.
    MeshData m;
    const Vec3 n{0, 0, -1};
    m.vertices = {{{-6, -6, 0}, n, Color32::From(inColor), {}},
                  {{-6, 6, 0}, n, Color32::From(inColor), {}},
                  {{1.2f, -6, 0}, n, Color32::From(inColor), {}}};
    m.indices = {0, 1, 2};
    return m;
}

/// Distinct grey levels along a row that crosses the slanted edge (black clear, white triangle).
std::set<int> LevelsAcrossTheEdge(const Bitmap &inImage, int inRow) {
    std::set<int> levels;
    for (int x = 0; x < inImage.width; ++x) levels.insert(int(inImage.At(x, inRow).r * 255.0f + 0.5f));
    return levels;
}

TEST_F(AntiAliasingPixels, EachModeSmoothsThe3DPictureAndLeavesTheUiCrisp) {
    const MeshHandle tri = Device().CreateMesh(Triangle(Color::White()));
    Environment e = Device().GetEnvironment();
    e.ambientSky = e.ambientGround = Color::White();  // flat white whatever the light
    Device().SetEnvironment(e);
    Material m(Color::White());
    m.cull = CullMode::None;
    struct Case {
        AntiAliasing mode;
        bool smooth;
    };
    for (const Case c : {Case{AntiAliasing::Off, false}, Case{AntiAliasing::Msaa4, true}, Case{AntiAliasing::Fxaa, true}}) {
        SCOPED_TRACE(std::string(AntiAliasingName(c.mode)));
        Device().SetAntiAliasing(c.mode);
        ASSERT_EQ(Device().antiAliasing(), c.mode);
        Bitmap img = Render([&](RenderDevice &d) {
            d.Draw(tri, m, Mat4::Identity());
            // A UI rectangle with a fractional edge position, over the picture.
            d.Ui().DrawRect({10.0f, 10.0f, 40.0f, 20.0f}, Color(1, 0, 0));
        });
        const std::set<int> levels = LevelsAcrossTheEdge(img, kHeight / 2);
        if (c.smooth)
            EXPECT_GT(levels.size(), 2u) << "a smoothed edge has shades between the two colours";
        else
            EXPECT_EQ(levels.size(), 2u) << "an edge drawn as it is has two colours only";
        // Flat areas are untouched and the UI is drawn after the smoothing, crisp.
        EXPECT_PIXEL_NEAR(img, 5, kHeight / 2, Color::White(), 1);
        EXPECT_PIXEL_NEAR(img, kWidth - 5, kHeight / 2, Color::Black(), 1);
        EXPECT_PIXEL_NEAR(img, 11, 11, Color(1, 0, 0), 1);
        EXPECT_PIXEL_NEAR(img, 48, 28, Color(1, 0, 0), 1);
    }
    Device().SetAntiAliasing(AntiAliasing::Off);
    Device().DestroyMesh(tri);
}

TEST_F(AntiAliasingPixels, TheSkyFillsOnlyWhatNoGeometryCovers) {
    MeshBuilder mb;
    mb.SetShadeJitter(0);
    mb.Box({}, {1, 1, 1}, Color(0.8f, 0.4f, 0.2f));
    const MeshHandle box = Device().CreateMesh(mb.Take());
    Environment e = Device().GetEnvironment();
    e.sky = true;
    e.sunGlow = 0;
    e.skyTop = e.skyHorizon = e.skyBottom = Color(0, 0, 1);
    Device().SetEnvironment(e);
    Material m(Color::White());
    ClearDesc clear;  // sky on
    for (AntiAliasing mode : {AntiAliasing::Off, AntiAliasing::Msaa4, AntiAliasing::Fxaa}) {
        SCOPED_TRACE(std::string(AntiAliasingName(mode)));
        Device().SetAntiAliasing(mode);
        Device().BeginFrame(FrontCamera(), clear);
        Device().Draw(box, m, Mat4::Identity());
        Device().EndFrame();
        Bitmap img;
        ASSERT_TRUE(Device().ReadPixels(img));
        EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, Color(0.8f, 0.4f, 0.2f), 4) << "the box, not the sky";
        EXPECT_PIXEL_NEAR(img, 5, 5, Color(0, 0, 1), 2) << "the sky around it";
    }
    Device().SetAntiAliasing(AntiAliasing::Off);
    Device().DestroyMesh(box);
}

TEST_F(AntiAliasingPixels, TexturedAndUntexturedDrawsOfOneShaderBothLookRight) {
    // The built-in shaders skip the texture read for untextured draws: both kinds in one frame.
    const uint8_t red[4] = {255, 0, 0, 255};
    const TextureHandle tex = Device().CreateTexture(TextureDesc{1, 1, TextureFormat::Rgba8, TextureFilter::Nearest}, red);
    MeshBuilder mb;
    mb.SetShadeJitter(0);
    mb.Box({}, {1, 1, 1}, Color::White());
    const MeshHandle box = Device().CreateMesh(mb.Take());
    Material plain(Color(0, 1, 0)), textured(Color::White());
    textured.texture = tex;
    Bitmap img = Render([&](RenderDevice &d) {
        d.Draw(box, plain, Mat4::Translation({-1.2f, 0, 0}));
        d.Draw(box, textured, Mat4::Translation({1.2f, 0, 0}));
    });
    const int left = kWidth / 2 - int(kWidth * 0.17f), right = kWidth / 2 + int(kWidth * 0.17f);
    EXPECT_PIXEL_NEAR(img, left, kHeight / 2, Color(0, 1, 0), 4);
    EXPECT_PIXEL_NEAR(img, right, kHeight / 2, Color(1, 0, 0), 4);
    Device().DestroyMesh(box);
    Device().DestroyTexture(tex);
}

} // namespace
} // namespace eng::test
