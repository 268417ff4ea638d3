// The GL renderer's pixels: clearing, lighting, the curved-world bend,
// culling under the bend, blending, textures, custom shaders and globals.
#include "GlFixture.h"

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>

namespace eng::test {
namespace {

MeshData PlainBox(const Vec3 &inSize, const Color &inColor = Color::White()) {
    MeshBuilder mb;
    mb.SetShadeJitter(0);
    mb.Box({}, inSize, inColor);
    return mb.Take();
}

// A quad in the x-y plane facing the camera (-z), uv (0,0) at the top-left.
MeshData FacingQuad(float inHalf) {
    MeshData m;
    const Vec3 n{0, 0, -1};
    m.vertices = {{{-inHalf, inHalf, 0}, n, {}, {0, 0}},
                  {{inHalf, inHalf, 0}, n, {}, {1, 0}},
                  {{inHalf, -inHalf, 0}, n, {}, {1, 1}},
                  {{-inHalf, -inHalf, 0}, n, {}, {0, 1}}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

struct MeshGuard {
    RenderDevice &device;
    MeshHandle mesh;
    ~MeshGuard() { device.DestroyMesh(mesh); }
};

using GlRenderDevice = GlFixture;

TEST_F(GlRenderDevice, ClearColourFillsTheFrame) {
    for (Color c : {Color(1, 0, 0), Color(0.2f, 0.4f, 0.6f), Color(0, 0, 0)}) {
        Bitmap img = Render([](RenderDevice &) {}, FrontCamera(), c);
        ASSERT_EQ(img.width, kWidth);
        ASSERT_EQ(img.height, kHeight);
        EXPECT_PIXEL_NEAR(img, 0, 0, c, 1);
        EXPECT_PIXEL_NEAR(img, kWidth - 1, kHeight - 1, c, 1);
        EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, c, 1);
    }
}

TEST_F(GlRenderDevice, SkyGradientRunsFromHorizonToTop) {
    Environment e = Device().GetEnvironment();
    e.sky = true;
    e.sunGlow = 0;
    e.skyTop = Color(0, 0, 1);
    e.skyHorizon = Color(1, 1, 1);
    Device().SetEnvironment(e);
    ClearDesc clear; // sky on
    Device().BeginFrame(FrontCamera(), clear);
    Device().EndFrame();
    Bitmap img;
    ASSERT_TRUE(Device().ReadPixels(img));
    // The camera looks level: the middle row is the horizon, the top edge 30 degrees up.
    EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, e.skyHorizon, 6);
    Color top = img.At(kWidth / 2, 0);
    EXPECT_GT(top.b, top.r + 0.3f) << "the top of the frame should lean to skyTop";
}

struct LightCase {
    const char *name;
    Vec3 lightDirection;
    Color lightColor;
    Color ambientSky, ambientGround;
    float expectedFactor; // of the base colour on the face toward the camera
};

TEST_F(GlRenderDevice, BoxInTheCentreShowsItsLitFrontFace) {
    const Color base(0.8f, 0.4f, 0.2f);
    MeshGuard box{Device(), Device().CreateMesh(PlainBox({1, 1, 1}, base))};
    const LightCase cases[] = {
        {"light into the screen", {0, 0, 1}, Color::White(), Color::Black(), Color::Black(), 1.0f},
        {"dimmer light", {0, 0, 1}, Color(0.5f, 0.5f, 0.5f), Color::Black(), Color::Black(), 0.5f},
        {"light from behind leaves the front dark", {0, 0, -1}, Color::White(), Color::Black(), Color::Black(), 0.0f},
        {"grazing light from above, flat ambient", {0, -1, 0}, Color::White(), Color(0.4f, 0.4f, 0.4f),
         Color(0.4f, 0.4f, 0.4f), 0.4f},
        // A vertical face sits halfway between sky and ground ambient.
        {"hemispheric ambient only", {0, -1, 0}, Color::Black(), Color(0.8f, 0.8f, 0.8f), Color::Black(), 0.4f},
    };
    for (const LightCase &c : cases) {
        SCOPED_TRACE(c.name);
        Environment e = Device().GetEnvironment();
        e.lightDirection = c.lightDirection;
        e.lightColor = c.lightColor;
        e.ambientSky = c.ambientSky;
        e.ambientGround = c.ambientGround;
        Device().SetEnvironment(e);
        Material m(Color::White());
        const Color clear(0, 0.5f, 0);
        Bitmap img = Render([&](RenderDevice &d) { d.Draw(box.mesh, m, Mat4::Identity()); }, FrontCamera(), clear);
        const Color want(base.r * c.expectedFactor, base.g * c.expectedFactor, base.b * c.expectedFactor);
        EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, want, 4);
        EXPECT_PIXEL_NEAR(img, 5, 5, clear, 1);
    }
}

// A mesh reaches the GPU packed, with 16-bit indices while its vertices fit them and 32-bit beyond:
// the same box, its vertices at the very end of a mesh of either size (indices up to the last one a
// 16-bit index can name, then past it), draws the same pixels as the box alone. Its faces are lit
// from several sides, so the packed normals are seen too.
TEST_F(GlRenderDevice, AMeshDrawsTheSameWhateverSizeOfIndexItNeeds) {
    const MeshData box = [] {
        MeshBuilder mb;
        mb.SetShadeJitter(0);
        mb.SetTransform(Mat4::TRS({}, Quat::Euler(25, 35, 10), Vec3::One()));
        mb.Box({}, {1.4f, 1.4f, 1.4f}, Color(0.8f, 0.6f, 0.3f));
        return mb.Take();
    }();
    auto padded = [&](size_t inVertices) {
        MeshData m;
        // Unused vertices first, far outside the view: only the box's indices are drawn.
        m.vertices.assign(inVertices - box.vertices.size(), Vertex{{1e4f, 1e4f, 1e4f}});
        const uint32_t base = uint32_t(m.vertices.size());
        m.vertices.insert(m.vertices.end(), box.vertices.begin(), box.vertices.end());
        for (uint32_t i : box.indices) m.indices.push_back(base + i);
        return m;
    };
    Environment e = Device().GetEnvironment();
    e.lightDirection = Vec3(0.3f, -0.6f, 0.7f).Normalized();
    e.ambientSky = Color(0.2f, 0.2f, 0.2f);
    e.ambientGround = Color(0.1f, 0.1f, 0.1f);
    Device().SetEnvironment(e);
    Material m(Color::White());
    auto draw = [&](const MeshData &inMesh) {
        MeshGuard g{Device(), Device().CreateMesh(inMesh)};
        EXPECT_FALSE(g.mesh.IsNull());
        return Render([&](RenderDevice &d) { d.Draw(g.mesh, m, Mat4::Identity()); });
    };
    const Bitmap alone = draw(box);
    // Three faces show, each in its own light.
    const Color a = alone.At(kWidth / 2 - 20, kHeight / 2), b = alone.At(kWidth / 2 + 20, kHeight / 2);
    EXPECT_GT(ChannelDelta(a, b), 8) << "two faces in the same light: the normals were lost";
    for (size_t vertices : {size_t(65536), size_t(65537)}) {
        SCOPED_TRACE(vertices);
        const Bitmap big = draw(padded(vertices));
        ASSERT_EQ(big.pixels.size(), alone.pixels.size());
        size_t differ = 0;
        for (size_t i = 0; i < big.pixels.size(); ++i) differ += big.pixels[i] != alone.pixels[i];
        EXPECT_EQ(differ, 0u);
    }
}

// Where the bend should put a point at view depth inZ, in pixels from the centre (y down).
Vec2 ExpectedBendPixels(float inCx, float inCy, float inDist, float inZ, float inFov) {
    const float d = std::max(inZ - inDist, 0.0f);
    const float t = std::tan(inFov * kDegToRad * 0.5f);
    const float aspect = float(GlFixture::kWidth) / float(GlFixture::kHeight);
    return {inCx * d * d / (inZ * t * aspect) * GlFixture::kWidth * 0.5f,
            -inCy * d * d / (inZ * t) * GlFixture::kHeight * 0.5f};
}

TEST_F(GlRenderDevice, CurvatureMovesTheImageOfFarGeometryOnly) {
    const float dist = 10, farZ = 60, size = 4;
    MeshGuard box{Device(), Device().CreateMesh(PlainBox({size, size, size}, Color(1, 1, 1)))};
    Material m;
    CameraView cam = FrontCamera();
    cam.position = {0, 0, 0};
    const int cx = kWidth / 2, cy = kHeight / 2;
    struct Case {
        float curveX, curveY;
    };
    for (Case c : {Case{0, -0.002f}, Case{0, 0.002f}, Case{0.002f, 0}, Case{-0.002f, 0}}) {
        SCOPED_TRACE(testing::Message() << "curvature " << c.curveX << ", " << c.curveY);
        Device().SetGlobalFloat(RenderDevice::kCurvatureX, c.curveX);
        Device().SetGlobalFloat(RenderDevice::kCurvatureY, c.curveY);
        Device().SetGlobalFloat(RenderDevice::kCurveDistance, dist);
        Bitmap img = Render([&](RenderDevice &d) { d.Draw(box.mesh, m, Mat4::Translation({0, 0, farZ})); }, cam);
        const Vec2 shift = ExpectedBendPixels(c.curveX, c.curveY, dist, farZ - size * 0.5f, cam.fieldOfView);
        ASSERT_GT(std::fabs(shift.x) + std::fabs(shift.y), 15.0f) << "the case must move the box by more than its size";
        EXPECT_PIXEL_NEAR(img, cx, cy, Color::Black(), 2) << "the far box should have left the centre";
        EXPECT_PIXEL_NEAR(img, cx + int(std::lround(shift.x)), cy + int(std::lround(shift.y)), Color::White(), 4);

        // A box nearer than _Dist stays where it is.
        Bitmap nearImg = Render([&](RenderDevice &d) { d.Draw(box.mesh, m, Mat4::Translation({0, 0, 6})); }, cam);
        EXPECT_PIXEL_NEAR(nearImg, cx, cy, Color::White(), 4);
    }
}

TEST_F(GlRenderDevice, CullingKeepsGeometryTheBendBringsIntoView) {
    MeshGuard box{Device(), Device().CreateMesh(PlainBox({4, 4, 4}, Color::White()))};
    Material m;
    CameraView cam = FrontCamera();
    cam.position = {0, 0, 0};
    const Mat4 world = Mat4::Translation({0, 45, 60}); // above the straight view at that depth
    auto draw = [&](RenderDevice &d) { d.Draw(box.mesh, m, world); };

    Render(draw, cam);
    EXPECT_EQ(Device().LastFrameStats().drawsCulled, 1u) << "without a bend the box is out of view";

    const float cy = -0.006f, dist = 10;
    Device().SetGlobalFloat(RenderDevice::kCurvatureY, cy);
    Device().SetGlobalFloat(RenderDevice::kCurveDistance, dist);
    Bitmap img = Render(draw, cam);
    EXPECT_EQ(Device().LastFrameStats().drawsCulled, 0u);
    const float z = 58, t = std::tan(30 * kDegToRad);
    const float bentY = 45 + cy * (z - dist) * (z - dist);
    const int py = int(std::lround(kHeight * 0.5f - bentY / (z * t) * kHeight * 0.5f));
    ASSERT_GT(py, 0);
    ASSERT_LT(py, kHeight);
    EXPECT_PIXEL_NEAR(img, kWidth / 2, py, Color::White(), 4);
}

TEST_F(GlRenderDevice, BlobShadowDarkensTheGroundUnderIt) {
    Environment e = Device().GetEnvironment();
    e.lightDirection = {0, -1, 0};
    Device().SetEnvironment(e);
    MeshGuard ground{Device(), Device().CreateMesh(PlainBox({30, 0.2f, 30}, Color(0.9f, 0.9f, 0.9f)))};
    Material m;
    CameraView cam = FrontCamera();
    cam.position = {0, 6, 0};
    cam.rotation = Quat::Euler(90, 0, 0); // looking straight down
    Bitmap img = Render([&](RenderDevice &d) {
        d.Draw(ground.mesh, m, Mat4::Translation({0, -0.1f, 0}));
        d.DrawBlobShadow({0, 0, 0}, {0, 1, 0}, 2.0f, 0.8f);
    }, cam);
    const Color centre = img.At(kWidth / 2, kHeight / 2), corner = img.At(10, 10);
    EXPECT_NEAR(corner.r, 0.9f, 0.02f);
    EXPECT_LT(centre.r, corner.r * 0.5f) << "the shadow's core should be clearly darker";
}

TEST_F(GlRenderDevice, AlphaMaterialsBlendOverWhatIsBehind) {
    MeshGuard quad{Device(), Device().CreateMesh(FacingQuad(1))};
    Material glass(Color(1, 0, 0, 0.5f));
    glass.shader = Device().Builtin(BuiltinShader::Unlit);
    glass.blend = BlendMode::Alpha;
    Bitmap img = Render([&](RenderDevice &d) { d.Draw(quad.mesh, glass, Mat4::Identity()); }, FrontCamera(),
                       Color(0, 0, 1));
    EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, Color(0.5f, 0, 0.5f), 3);
}

TEST_F(GlRenderDevice, TexturesSampleRowsTopFirst) {
    // 2x2: red, green on top; blue, white below.
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureHandle tex = Device().CreateTexture({2, 2, TextureFormat::Rgba8, TextureFilter::Nearest}, px);
    ASSERT_FALSE(tex.IsNull());
    MeshGuard quad{Device(), Device().CreateMesh(FacingQuad(1.5f))};
    Material m;
    m.shader = Device().Builtin(BuiltinShader::Unlit);
    m.texture = tex;
    Bitmap img = Render([&](RenderDevice &d) { d.Draw(quad.mesh, m, Mat4::Identity()); });
    const int dx = 30, dy = 30, cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_PIXEL_NEAR(img, cx - dx, cy - dy, Color(1, 0, 0), 2);
    EXPECT_PIXEL_NEAR(img, cx + dx, cy - dy, Color(0, 1, 0), 2);
    EXPECT_PIXEL_NEAR(img, cx - dx, cy + dy, Color(0, 0, 1), 2);
    EXPECT_PIXEL_NEAR(img, cx + dx, cy + dy, Color(1, 1, 1), 2);
    Device().DestroyTexture(tex);
}

// A mesh without texture coordinates is uploaded without them and reads (0, 0); an update that brings
// them, or takes them away again, changes what the mesh samples.
TEST_F(GlRenderDevice, AnUpdatedMeshGainsAndLosesItsTextureCoordinates) {
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureHandle tex = Device().CreateTexture({2, 2, TextureFormat::Rgba8, TextureFilter::Nearest}, px);
    ASSERT_FALSE(tex.IsNull());
    MeshData plain = FacingQuad(1.5f);
    for (Vertex &v : plain.vertices) v.uv = {};
    MeshGuard quad{Device(), Device().CreateMesh(plain, MeshUsage::Dynamic)};
    Material m;
    m.shader = Device().Builtin(BuiltinShader::Unlit);
    m.texture = tex;
    const int dx = 30, dy = 30, cx = kWidth / 2, cy = kHeight / 2;
    auto corners = [&] {
        Bitmap img = Render([&](RenderDevice &d) { d.Draw(quad.mesh, m, Mat4::Identity()); });
        return std::array<Color, 4>{img.At(cx - dx, cy - dy), img.At(cx + dx, cy - dy), img.At(cx - dx, cy + dy),
                                    img.At(cx + dx, cy + dy)};
    };
    for (const Color &c : corners()) EXPECT_LE(ChannelDelta(c, Color(1, 0, 0)), 2) << "all of it samples the top-left texel";
    ASSERT_TRUE(Device().UpdateMesh(quad.mesh, FacingQuad(1.5f)));
    const std::array<Color, 4> mapped = corners();
    EXPECT_LE(ChannelDelta(mapped[0], Color(1, 0, 0)), 2);
    EXPECT_LE(ChannelDelta(mapped[1], Color(0, 1, 0)), 2);
    EXPECT_LE(ChannelDelta(mapped[2], Color(0, 0, 1)), 2);
    EXPECT_LE(ChannelDelta(mapped[3], Color(1, 1, 1)), 2);
    ASSERT_TRUE(Device().UpdateMesh(quad.mesh, plain));
    for (const Color &c : corners()) EXPECT_LE(ChannelDelta(c, Color(1, 0, 0)), 2) << "the coordinates are gone again";
    Device().DestroyTexture(tex);
}

TEST_F(GlRenderDevice, AMipmappedTextureDrawnSmallShowsTheAverageOfItsPixels) {
    // 8x8 black and white stripes, one texel each: every smaller level is their mid grey, and a quad
    // a few pixels across reads the small levels (made on the CPU at creation).
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c) px[size_t((y * 8 + x) * 4 + c)] = c == 3 || x % 2 == 0 ? 255 : 0;
    TextureDesc desc{8, 8, TextureFormat::Rgba8, TextureFilter::Linear};
    desc.mipmaps = true;
    TextureHandle tex = Device().CreateTexture(desc, px);
    ASSERT_FALSE(tex.IsNull());
    MeshGuard quad{Device(), Device().CreateMesh(FacingQuad(0.03f))};
    Material m;
    m.shader = Device().Builtin(BuiltinShader::Unlit);
    m.texture = tex;
    Bitmap img = Render([&](RenderDevice &d) { d.Draw(quad.mesh, m, Mat4::Identity()); });
    EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, Color(0.5f, 0.5f, 0.5f), 8);
    Device().DestroyTexture(tex);
}

TEST_F(GlRenderDevice, CustomShaderReadsMaterialParametersAndGlobals) {
    ShaderDesc desc;
    desc.name = "Probe";
    desc.vertexSource = "void main() { gl_Position = uProj * BendView(uView * (uModel * vec4(aPosition, 1.0))); }";
    desc.fragmentSource = "uniform float _Glow;\nuniform vec4 _Tint;\n"
                          "void main() { oColor = vec4(_Glow, _Tint.g, _Tint.b, 1.0); }";
    std::string error;
    ShaderHandle shader = Device().CreateShader(desc, &error);
    ASSERT_FALSE(shader.IsNull()) << error;
    MeshGuard quad{Device(), Device().CreateMesh(FacingQuad(1))};
    Material m;
    m.shader = shader;
    m.SetFloat("_Glow", 0.75f);
    m.SetFloat("_NotInTheShader", 1.0f); // ignored, not an error
    Device().SetGlobalVector("_Tint", {0, 0.5f, 0.25f, 0});
    auto draw = [&](RenderDevice &d) { d.Draw(quad.mesh, m, Mat4::Identity()); };
    EXPECT_PIXEL_NEAR(Render(draw), kWidth / 2, kHeight / 2, Color(0.75f, 0.5f, 0.25f), 2);

    // Changing a global or a parameter reaches the next frame.
    Device().SetGlobalVector("_Tint", {0, 1, 0, 0});
    m.SetFloat("_Glow", 0.25f);
    EXPECT_PIXEL_NEAR(Render(draw), kWidth / 2, kHeight / 2, Color(0.25f, 1, 0), 2);
    Device().DestroyShader(shader);
}

TEST_F(GlRenderDevice, LitAndUnlitDrawsInterleavedInOneFrameEachKeepTheirLight) {
    // One linked program serves both built-ins: every switch between them must bring its own light.
    Environment e = Device().GetEnvironment();
    e.lightColor = Color(0.5f, 0.5f, 0.5f);
    Device().SetEnvironment(e);
    MeshGuard box{Device(), Device().CreateMesh(PlainBox({1, 1, 1}))};
    const Color colour(0.8f, 0.6f, 0.4f);
    Material lit(colour), unlit(colour);
    unlit.shader = Device().Builtin(BuiltinShader::Unlit);
    const int cx = kWidth / 2, cy = kHeight / 2, off = 78;  // 1.5 m at 5 m is 78 pixels
    Bitmap img = Render([&](RenderDevice &d) {
        d.Draw(box.mesh, lit, Mat4::Translation({-1.5f, 0, 0}));
        d.Draw(box.mesh, unlit, Mat4::Translation({0, 0, 0}));
        d.Draw(box.mesh, lit, Mat4::Translation({1.5f, 0, 0}));
        d.Draw(box.mesh, unlit, Mat4::Translation({0, 1.5f, 0}));
    });
    const Color half(0.4f, 0.3f, 0.2f);
    EXPECT_PIXEL_NEAR(img, cx - off, cy, half, 3) << "lit, first";
    EXPECT_PIXEL_NEAR(img, cx, cy, colour, 2) << "unlit, after a lit draw";
    EXPECT_PIXEL_NEAR(img, cx + off, cy, half, 3) << "lit, after an unlit draw";
    EXPECT_PIXEL_NEAR(img, cx, cy - off, colour, 2) << "unlit, again";
}

TEST_F(GlRenderDevice, ShadersThatDifferOnlyByConstantsDrawTheirOwnAndOutliveEachOther) {
    auto probe = [](float inRed) {
        ShaderDesc d;
        d.name = "Level";
        d.vertexSource = "void main() { gl_Position = uProj * BendView(uView * (uModel * vec4(aPosition, 1.0))); }";
        d.fragmentSource = "uniform float uLevel;\nvoid main() { oColor = vec4(uLevel, 0.0, 0.0, 1.0); }";
        d.constants = {{"uLevel", inRed}};
        return d;
    };
    std::string error;
    ShaderHandle low = Device().CreateShader(probe(0.25f), &error);
    ShaderHandle high = Device().CreateShader(probe(0.75f), &error);
    ASSERT_FALSE(low.IsNull() || high.IsNull()) << error;
    MeshGuard quad{Device(), Device().CreateMesh(FacingQuad(0.5f))};
    Material a, b;
    a.shader = low;
    b.shader = high;
    const int cx = kWidth / 2, off = 78;
    Bitmap img = Render([&](RenderDevice &d) {
        d.Draw(quad.mesh, a, Mat4::Translation({-1.5f, 0, 0}));
        d.Draw(quad.mesh, b, Mat4::Translation({1.5f, 0, 0}));
    });
    EXPECT_PIXEL_NEAR(img, cx - off, kHeight / 2, Color(0.25f, 0, 0), 2);
    EXPECT_PIXEL_NEAR(img, cx + off, kHeight / 2, Color(0.75f, 0, 0), 2);

    // The program both use stays while one of them is left; a new one of the same source joins it.
    Device().DestroyShader(low);
    ShaderHandle full = Device().CreateShader(probe(1.0f), &error);
    ASSERT_FALSE(full.IsNull()) << error;
    Material c;
    c.shader = full;
    img = Render([&](RenderDevice &d) {
        d.Draw(quad.mesh, b, Mat4::Translation({1.5f, 0, 0}));
        d.Draw(quad.mesh, c, Mat4::Translation({-1.5f, 0, 0}));
    });
    EXPECT_PIXEL_NEAR(img, cx + off, kHeight / 2, Color(0.75f, 0, 0), 2);
    EXPECT_PIXEL_NEAR(img, cx - off, kHeight / 2, Color(1, 0, 0), 2);
    Device().DestroyShader(high);
    Device().DestroyShader(full);
    // Gone with its last user: a draw with a destroyed shader falls back to the lit one.
    img = Render([&](RenderDevice &d) { d.Draw(quad.mesh, c, Mat4::Identity()); });
    EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, Color::White(), 4);
}

TEST_F(GlRenderDevice, ShadersBuildAndAreCheckedAfterTheCompilerWasLetGo) {
    // Every frame after a compile lets the driver drop its compiler: a shader made later (one the
    // scene meets late, a broken one) must still be compiled, checked and drawn.
    MeshGuard quad{Device(), Device().CreateMesh(FacingQuad(1))};
    for (float level : {0.25f, 0.5f}) {
        SCOPED_TRACE(level);
        Render([](RenderDevice &) {});  // a frame since the last compile
        ShaderDesc d;
        d.name = "Late";
        d.vertexSource = "void main() { gl_Position = uProj * BendView(uView * (uModel * vec4(aPosition, 1.0))); }";
        // A source of its own each time, so each is compiled (not shared with an earlier link).
        d.fragmentSource = "void main() { oColor = vec4(0.0, " + std::to_string(level) + ", 0.0, 1.0); }";
        std::string error;
        ShaderHandle late = Device().CreateShader(d, &error);
        ASSERT_FALSE(late.IsNull()) << error;
        Material m;
        m.shader = late;
        EXPECT_PIXEL_NEAR(Render([&](RenderDevice &r) { r.Draw(quad.mesh, m, Mat4::Identity()); }), kWidth / 2, kHeight / 2,
                          Color(0, level, 0), 2);
        Device().DestroyShader(late);
    }
    Render([](RenderDevice &) {});
    std::string error;
    EXPECT_TRUE(Device().CreateShader({"Broken", "void main() { gl_Position = vec4(1.0) }", "void main() { oColor = vec4(1.0); }"}, &error).IsNull());
    EXPECT_NE(error.find("vertex"), std::string::npos) << error;
}

TEST_F(GlRenderDevice, BrokenShaderIsRefusedAndDrawsFallBackToLit) {
    LogCapture log;
    ShaderDesc bad{"Broken", "void main() { gl_Position = vec4(1.0) }", "void main() { oColor = vec4(1.0); }"};
    std::string error;
    ShaderHandle h = Device().CreateShader(bad, &error);
    EXPECT_TRUE(h.IsNull());
    EXPECT_FALSE(error.empty());
    EXPECT_GE(log.Count(LogLevel::Error), 1);

    MeshGuard box{Device(), Device().CreateMesh(PlainBox({1, 1, 1}, Color::White()))};
    Material m(Color(0.2f, 0.6f, 0.4f));
    m.shader = h; // null: the lit shader takes over
    Bitmap img = Render([&](RenderDevice &d) { d.Draw(box.mesh, m, Mat4::Identity()); });
    EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, m.color, 4);
}

TEST_F(GlRenderDevice, ABuiltinShaderDrawsTexturedAndUntexturedInOneFrameFromAFreshDevice) {
    // A fresh device has drawn nothing: its first textured draw of the lit shader comes between
    // untextured ones, in the same frame, and must get the frame's light and its texture all the same.
    const PixelSize px = sWindow->DrawableSize();
    std::string error;
    auto fresh = CreateGlRenderDevice({Window::GetGlProcAddress, sWindow->Profile() == GlProfile::Es30, px.width, px.height},
                                      &error);
    ASSERT_NE(fresh, nullptr) << error;
    fresh->SetAntiAliasing(AntiAliasing::Off);
    fresh->SetEnvironment(Device().GetEnvironment());
    const uint8_t texel[] = {64, 255, 128, 255};
    TextureHandle tex = fresh->CreateTexture({1, 1, TextureFormat::Rgba8, TextureFilter::Nearest}, texel);
    MeshHandle box = fresh->CreateMesh(PlainBox({1, 1, 1}, Color(0.5f, 0.5f, 0.5f)));
    MeshHandle quad = fresh->CreateMesh(FacingQuad(0.5f));
    ASSERT_FALSE(tex.IsNull() || box.IsNull() || quad.IsNull());
    Material plain;
    Material textured;
    textured.texture = tex;
    const Color dimmed(0.5f, 0.5f, 0.5f);
    Environment e = Device().GetEnvironment();
    for (const Color light : {Color::White(), dimmed}) {
        SCOPED_TRACE(light.r);
        e.lightColor = light;
        fresh->SetEnvironment(e);
        ClearDesc clear;
        clear.sky = false;
        clear.color = Color::Black();
        fresh->BeginFrame(FrontCamera(), clear);
        fresh->Draw(box, plain, Mat4::Translation({-1.5f, 0, 0}));
        fresh->Draw(quad, textured, Mat4::Translation({1.5f, 0, 0}));
        fresh->Draw(box, plain, Mat4::Translation({0, 1.5f, 0}));
        fresh->EndFrame();
        Bitmap img;
        ASSERT_TRUE(fresh->ReadPixels(img));
        const int cx = kWidth / 2, cy = kHeight / 2, off = 78;  // 1.5 m at 5 m is 78 pixels
        const float f = light.r;
        EXPECT_PIXEL_NEAR(img, cx - off, cy, Color(0.5f * f, 0.5f * f, 0.5f * f), 4) << "untextured, before";
        EXPECT_PIXEL_NEAR(img, cx + off, cy, Color(64 / 255.0f * f, f, 128 / 255.0f * f), 4) << "textured";
        EXPECT_PIXEL_NEAR(img, cx, cy - off, Color(0.5f * f, 0.5f * f, 0.5f * f), 4) << "untextured, after";
        EXPECT_PIXEL_NEAR(img, cx, cy, Color::Black(), 1);
    }
    fresh->DestroyMesh(box);
    fresh->DestroyMesh(quad);
    fresh->DestroyTexture(tex);
}

TEST_F(GlRenderDevice, ASecondDeviceOnTheContextReleasesItsResources) {
    const PixelSize px = sWindow->DrawableSize();
    std::string error;
    auto second = CreateGlRenderDevice({Window::GetGlProcAddress, sWindow->Profile() == GlProfile::Es30, px.width, px.height},
                                       &error);
    ASSERT_NE(second, nullptr) << error;
    MeshHandle m = second->CreateMesh(PlainBox({1, 1, 1}));
    TextureHandle t = second->CreateTexture(TextureDesc{16, 16});
    EXPECT_FALSE(m.IsNull());
    EXPECT_FALSE(t.IsNull());
    second.reset(); // deletes its buffers, textures and programs, not ours

    MeshGuard box{Device(), Device().CreateMesh(PlainBox({1, 1, 1}, Color(0.5f, 0.5f, 0.5f)))};
    Material mat;
    Bitmap img = Render([&](RenderDevice &d) { d.Draw(box.mesh, mat, Mat4::Identity()); });
    EXPECT_PIXEL_NEAR(img, kWidth / 2, kHeight / 2, Color(0.5f, 0.5f, 0.5f), 4);
}

} // namespace
} // namespace eng::test
