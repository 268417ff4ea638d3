// The renderer's shared front end, observed through the null backend:
// handles, input validation, culling, sorting and statistics.
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderDevice.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Feeds a null device with meshes, textures and draws, then reads back what it kept: handles,
// per-frame statistics and the sorted draw list. The tests draw between BeginFrame and EndFrame
// and look at the LastFrame results afterwards, since culling, skipping and sorting are settled by
// the time the frame ends. This unit box, 12 triangles centred on the origin, is the mesh used
// throughout, seen from one fixed camera. The last test needs no device and covers the identity of
// materials.
MeshData UnitBox() {
    MeshBuilder mb;
    mb.Box({}, {1, 1, 1}, Color::White());
    return mb.Take();
}

// Looks along +z from z = -10. At the origin, 10 away, the view reaches 10 * tan(30) = 5.77 up and
// down and, at 1280 by 720, 10.26 to each side; the culling positions below are chosen around
// these edges.
CameraView FrontCamera() {
    CameraView c;
    c.position = {0, 0, -10};
    c.fieldOfView = 60;
    c.farPlane = 200;
    return c;
}

// Gives each test a device of its own, so handles and counts do not carry over from one test to
// the next.
class NullDevice : public ::testing::Test {
protected:
    void SetUp() override { mDevice = NullRenderDevice::Create(1280, 720); }
    NullRenderDevice &D() { return *mDevice; }
    std::unique_ptr<NullRenderDevice> mDevice;
};

TEST_F(NullDevice, DestroyedHandlesGoStaleAndAreNeverReused) {
    MeshHandle a = D().CreateMesh(UnitBox());
    ASSERT_FALSE(a.IsNull());
    // Counted rather than assumed, so the test holds whatever meshes the device keeps for itself.
    const uint32_t liveBefore = D().LiveMeshes();
    D().DestroyMesh(a);
    EXPECT_FALSE(D().IsValid(a));
    EXPECT_EQ(D().LiveMeshes(), liveBefore - 1);
    MeshHandle b = D().CreateMesh(UnitBox()); // takes the freed slot
    EXPECT_TRUE(D().IsValid(b));
    EXPECT_NE(a, b);
    EXPECT_FALSE(D().IsValid(a)) << "an old handle must not answer for the new mesh";
    EXPECT_FALSE(D().UpdateMesh(a, UnitBox()));
    D().DestroyMesh(a); // harmless
    // The second destroy of the old handle must not free the mesh that now sits in its slot.
    EXPECT_TRUE(D().IsValid(b));

    TextureHandle t = D().CreateTexture(TextureDesc{4, 4});
    D().DestroyTexture(t);
    EXPECT_FALSE(D().IsValid(t));
    EXPECT_FALSE(D().UpdateTexture(t, {0, 0, 1, 1}, std::vector<uint8_t>(4)));
}

TEST_F(NullDevice, DrawsOfMissingMeshesAreSkippedNotFatal) {
    MeshHandle gone = D().CreateMesh(UnitBox());
    MeshHandle kept = D().CreateMesh(UnitBox());
    Material m;
    D().BeginFrame(FrontCamera());
    D().Draw(gone, m, Mat4::Identity());
    D().Draw(MeshHandle{}, m, Mat4::Identity());
    D().Draw(kept, m, Mat4::Identity());
    // The handle was good when Draw was called, so a check made only in Draw would miss this case.
    // It counts as skipped together with the null handle, which makes two of three.
    D().DestroyMesh(gone); // between Draw and EndFrame
    D().EndFrame();
    EXPECT_EQ(D().LastFrameStats().drawsSubmitted, 3u);
    EXPECT_EQ(D().LastFrameStats().drawsSkipped, 2u);
    ASSERT_EQ(D().LastFrameDraws().size(), 1u);
    EXPECT_EQ(D().LastFrameDraws()[0].mesh, kept);
}

TEST_F(NullDevice, InvalidResourceDataIsRejected) {
    LogCapture log;
    MeshData badIndex = UnitBox();
    // Indices start at 0, so the vertex count itself is the first value out of range.
    badIndex.indices[4] = uint32_t(badIndex.vertices.size());
    MeshData partialTriangle = UnitBox();
    // Leaves 35 indices, which is eleven triangles and two thirds of another.
    partialTriangle.indices.pop_back();
    EXPECT_TRUE(D().CreateMesh(badIndex).IsNull());
    EXPECT_TRUE(D().CreateMesh(partialTriangle).IsNull());
    MeshHandle ok = D().CreateMesh(UnitBox());
    EXPECT_FALSE(D().UpdateMesh(ok, badIndex));
    EXPECT_EQ(D().GetMeshInfo(ok)->indexCount, UnitBox().indices.size()) << "a refused update changes nothing";

    const std::vector<uint8_t> sixteen(16);
    struct TexCase {
        const char *name;
        TextureDesc desc;
        size_t bytes;
    };
    // The first three have bad sizes and pass no pixels, so the size alone is the reason to
    // refuse. The other two have good sizes and the wrong byte count: 4 x 4 Rgba8 needs 64 bytes
    // and 2 x 2 R8 needs 4, yet both get 16.
    const TexCase refused[] = {
        {"zero width", {0, 4}, 0},
        {"negative height", {4, -1}, 0},
        {"too large", {D().MaxTextureSize() + 1, 1}, 0},
        {"short pixel buffer", {4, 4, TextureFormat::Rgba8}, 16},
        {"long R8 buffer", {2, 2, TextureFormat::R8}, 16},
    };
    for (const TexCase &c : refused)
        EXPECT_TRUE(D().CreateTexture(c.desc, std::span(sixteen).first(c.bytes)).IsNull()) << c.name;

    TextureHandle atlas = D().CreateTexture(TextureDesc{8, 8, TextureFormat::R8});
    ASSERT_FALSE(atlas.IsNull());
    struct UpdateCase {
        IntRect region;
        size_t bytes;
        bool accepted;
    };
    // The atlas is 8 x 8 with one byte per pixel, so a 4 x 4 region takes 16 bytes. Starting at x
    // = 5 it would end at 9, past the edge. In the last case x + width overflows an int, so a
    // plain test of the sum could wrap around and pass.
    const UpdateCase updates[] = {
        {{0, 0, 4, 4}, 16, true},  {{4, 4, 4, 4}, 16, true},   {{5, 4, 4, 4}, 16, false},
        {{-1, 0, 4, 4}, 16, false}, {{0, 0, 4, 4}, 15, false}, {{0, 0, 0, 4}, 0, false},
        {{2, 2, 0x7fffffff, 1}, 16, false},
    };
    std::vector<uint8_t> buf(64);
    for (const UpdateCase &u : updates)
        EXPECT_EQ(D().UpdateTexture(atlas, u.region, std::span(buf).first(u.bytes)), u.accepted)
            << u.region.x << "," << u.region.y << " " << u.region.width << "x" << u.region.height;
    // Three refused meshes and five refused textures make eight before the atlas updates, which
    // add five more refusals.
    EXPECT_GE(log.Count(LogLevel::Error), 8);
}

TEST_F(NullDevice, CullsWhatTheCameraCannotSee) {
    MeshHandle box = D().CreateMesh(UnitBox());
    Material m;
    struct Case {
        const char *name;
        Vec3 position;
        bool visible;
    };
    // The box is 1 wide. Near the left edge it spans x -11.3 to -10.3, and its back face, 10.5
    // away, meets a view 10.78 wide to that side. At z = -9.6 it reaches from 0.1 behind the
    // camera to 0.9 in front of it.
    const Case cases[] = {
        {"in front", {0, 0, 0}, true},
        {"behind the camera", {0, 0, -20}, false},
        {"beyond the far plane", {0, 0, 300}, false},
        {"far to the right", {60, 0, 0}, false},
        {"far above", {0, 40, 0}, false},
        {"straddling the left edge", {-10.8f, 0, 0}, true},
        {"straddling the near plane", {0, 0, -9.6f}, true},
    };
    for (const Case &c : cases) {
        D().BeginFrame(FrontCamera());
        D().Draw(box, m, Mat4::Translation(c.position));
        D().EndFrame();
        EXPECT_EQ(D().LastFrameStats().drawsCulled, c.visible ? 0u : 1u) << c.name;
        EXPECT_EQ(D().LastFrameDraws().size(), c.visible ? 1u : 0u) << c.name;
    }
    // A scaled object counts its scaled size.
    D().BeginFrame(FrontCamera());
    // Scaled to 100 wide, the box spans x 10 to 110 and its left end is just inside the view's
    // 10.26; unscaled it was culled at the same place.
    D().Draw(box, m, Mat4::TRS({60, 0, 0}, Quat::Identity(), {100, 1, 1}));
    D().EndFrame();
    EXPECT_EQ(D().LastFrameStats().drawsCulled, 0u);
}

TEST_F(NullDevice, OpaqueDrawsGroupByMaterialAndBlendedOnesGoBackToFront) {
    MeshHandle box = D().CreateMesh(UnitBox());
    Material a(Color(1, 0, 0)), b(Color(0, 1, 0));
    Material glassNear(Color(1, 1, 1, 0.5f)), glassFar(Color(1, 1, 1, 0.5f));
    glassNear.blend = glassFar.blend = BlendMode::Alpha;
    D().BeginFrame(FrontCamera());
    D().Draw(box, glassNear, Mat4::Translation({0, 0, 1}));
    D().Draw(box, a, Mat4::Translation({0, 0, 0}));
    D().Draw(box, b, Mat4::Translation({1, 0, 0}));
    D().Draw(box, glassFar, Mat4::Translation({0, 0, 8}));
    D().Draw(box, a, Mat4::Translation({2, 0, 0}));
    D().Draw(box, b, Mat4::Translation({3, 0, 0}));
    D().EndFrame();
    const auto &draws = D().LastFrameDraws();
    ASSERT_EQ(draws.size(), 6u);
    // Opaque groups come in order of material id, so the expectation is built from the ids instead
    // of the order in which a and b were made.
    const uint32_t first = std::min(a.Id(), b.Id()), second = std::max(a.Id(), b.Id());
    const uint32_t expected[6] = {first, first, second, second, glassFar.Id(), glassNear.Id()};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(draws[i].materialId, expected[i]) << i;
    // Submission order survives inside a group.
    EXPECT_FLOAT_EQ(draws[0].world.m[3][0], a.Id() == first ? 0.0f : 1.0f);
    const RenderStats &s = D().LastFrameStats();
    // One change for each of the four materials, the first one included; the order as submitted
    // would have needed six.
    EXPECT_EQ(s.materialChanges, 4u);
    EXPECT_EQ(s.shaderChanges, 1u);
    EXPECT_EQ(s.triangles, 6u * 12u);
    EXPECT_EQ(s.drawCalls, 6u + 1u) << "six meshes and the sky";
}

TEST_F(NullDevice, BlobShadowsAreTransparentDrawsWithTheirOpacity) {
    D().BeginFrame(FrontCamera());
    D().DrawBlobShadow({1, 0, 0}, {0, 1, 0}, 0.8f, 0.4f);
    D().DrawBlobShadow({1, 0, 0}, {0, 1, 0}, 0.0f, 0.4f); // no size, no shadow
    D().EndFrame();
    ASSERT_EQ(D().LastFrameDraws().size(), 1u);
    EXPECT_TRUE(D().LastFrameDraws()[0].transparent);
    EXPECT_FLOAT_EQ(D().LastFrameDraws()[0].color.a, 0.4f);
    EXPECT_NEAR(D().LastFrameDraws()[0].world.m[0][0], 0.8f, 1e-5f);
}

TEST_F(NullDevice, GlobalsKeepTheirLastValueAndKind) {
    // A name that was never set answers with the caller's fallback.
    EXPECT_EQ(D().GetGlobalFloat("_CurvatureX", -1.0f), -1.0f);
    D().SetGlobalFloat(RenderDevice::kCurvatureX, 0.002f);
    D().SetGlobalVector("_Wind", {1, 2, 3, 4});
    D().SetGlobalFloat(RenderDevice::kCurvatureX, -0.001f);
    EXPECT_FLOAT_EQ(D().GetGlobalFloat("_CurvatureX"), -0.001f);
    EXPECT_EQ(D().GetGlobalVector("_Wind"), (Vec4{1, 2, 3, 4}));
}

TEST_F(NullDevice, UiCommandsAreCountedAndClearedEachFrame) {
    D().BeginFrame(FrontCamera());
    D().Ui().DrawRect({0, 0, 10, 10}, Color::White());
    D().Ui().DrawImage({0, 0, 10, 10}, D().WhiteTexture());
    D().EndFrame();
    // The rectangle and the image with the white texture share one command; two quads make the
    // four triangles.
    EXPECT_EQ(D().LastFrameUiCommands(), 1u);
    EXPECT_EQ(D().LastFrameStats().uiTriangles, 4u);
    D().BeginFrame(FrontCamera());
    D().EndFrame();
    EXPECT_EQ(D().LastFrameUiCommands(), 0u);
    EXPECT_FALSE(D().SaveScreenshot("/tmp/never.png")) << "the null device has no pixels";
}

TEST(MaterialIds, CopiesAreNewMaterialsAssignmentKeepsIdentity) {
    Material a(Color(1, 0, 0));
    a.SetFloat("_Glow", 2);
    Material b = a;
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_FLOAT_EQ(b.GetFloat("_Glow"), 2);
    const uint32_t id = b.Id();
    // Assignment takes over the parameters, so _Glow is gone and the fallback comes back, but b
    // keeps the id it had.
    b = Material(Color(0, 0, 1));
    EXPECT_EQ(b.Id(), id);
    EXPECT_FLOAT_EQ(b.GetFloat("_Glow", -1), -1);
    a.SetVector("_Glow", {1, 2, 3, 4});
    EXPECT_EQ(a.Params().size(), 1u) << "setting a name again replaces it";
}

} // namespace
} // namespace eng
