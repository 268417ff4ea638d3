// The scene renderer on the null device: what reaches the device each frame (draws, uploads,
// environment, global values, shadows, interpolated poses) and what the UI pass emits. The same code
// runs on the GL device; SceneScreenshotTest checks the pixels. The UI side is in UiRenderTest.cpp
// (the UI's Image widget and the renderer's headers do not meet in one file).
#include "GameFixture.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace eng;


namespace {

// Loads small JSON scenes into a test engine, steps it, and compares what its render system handed
// to a null device with what the scene should show. A step takes the enabled renderers, lights,
// settings and camera, uploads meshes that are not cached yet, and leaves its results in LastFrame
// and the device's records. Live mesh and texture counts are compared with a count taken earlier
// in the same test. Much of it concerns caching: when a mesh is made, shared, freed and made
// again.
const char *kCamera = R"({"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
                         "components": [{"type": "Camera"}]})";

// Joins the objects with commas between them only, since JSON allows none at the end. The strings
// go in as they are, so each must be a complete JSON object; an empty list gives an empty scene.
std::string Scene(std::initializer_list<std::string> inObjects) {
    std::string s = R"({"objects": [)";
    bool first = true;
    for (const std::string &o : inObjects) {
        if (!first) s += ",";
        s += o;
        first = false;
    }
    return s + "]}";
}

// The translation is in the fourth row of the matrix, m[3], not in its last column.
Vec3 TranslationOf(const Mat4 &m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// Runs the engine with a render system on a null device. The system owns the device and the engine
// is handed the system; the two pointers here only borrow, and go stale when the engine is
// replaced.
class RenderSystemNull : public test::GameFixture {
protected:
    void SetUp() override {
        auto device = NullRenderDevice::Create(1280, 720);
        // Taken before the move below, which leaves device empty.
        mNull = device.get();
        mRender = engine().AddSystem(std::make_unique<RenderSystem>(std::move(device)));
    }
    /// Draws of the last frame that are not blob shadows.
    std::vector<NullRenderDevice::DrawRecord> MeshDraws() const {
        std::vector<NullRenderDevice::DrawRecord> out;
        for (const auto &d : mNull->LastFrameDraws())
            if (!d.transparent) out.push_back(d);
        return out;
    }
    NullRenderDevice *mNull = nullptr;
    RenderSystem *mRender = nullptr;
};

TEST_F(RenderSystemNull, DrawsEachActiveEnabledRendererAndUploadsASharedMeshOnce) {
    LoadSceneJson(Scene({kCamera,
                         R"({"name": "A", "transform": {"position": [-2, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1"}]})",
                         R"({"name": "B", "transform": {"position": [2, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1", "color": "#ff0000"}]})",
                         R"({"name": "Off", "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1", "enabled": false}]})",
                         R"({"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "cylinder:0.3:0.7"}]})",
                         R"({"name": "NoMesh", "components": [{"type": "MeshRenderer"}]})"}));
    // Counted after loading and before the first step, because the mesh is uploaded when it is
    // first drawn.
    const uint32_t liveBefore = mNull->LiveMeshes();
    Step();
    EXPECT_TRUE(mRender->LastFrame().hasCamera);
    EXPECT_EQ(mRender->LastFrame().renderers, 2u);
    EXPECT_EQ(mRender->LastFrame().uploads, 1u) << "A and B share the library's box";
    EXPECT_EQ(mNull->LiveMeshes(), liveBefore + 1);
    auto draws = MeshDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The order of the two draws depends on their material ids, so the colours are looked for in
    // either one. B names red; A names no colour and is expected white.
    bool red = false, white = false;
    for (const auto &d : draws) {
        red |= d.color == Color(1, 0, 0, 1);
        white |= d.color == Color::White();
    }
    EXPECT_TRUE(red && white) << "each renderer's colour reaches its material";

    Step();
    EXPECT_EQ(mRender->LastFrame().uploads, 0u) << "the cached mesh is reused";
    Obj("Off")->GetComponent<MeshRenderer>()->SetEnabled(true);
    Step();
    EXPECT_EQ(MeshDraws().size(), 3u);
}

TEST_F(RenderSystemNull, ANewMeshIsUploadedAndUnusedMeshesAreFreedLater) {
    LoadSceneJson(Scene({kCamera, R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box:1:2:1"}]})"}));
    Step();
    // This count already includes the box, which is why it is the end value after the switch to
    // the sphere and one too many once the object is gone.
    const uint32_t live = mNull->LiveMeshes();
    auto *r = Obj("A")->GetComponent<MeshRenderer>();
    const uint64_t version = r->meshVersion();
    r->SetMesh(MeshLibrary::Get("sphere:0.5"));
    EXPECT_GT(r->meshVersion(), version);
    Step();
    EXPECT_EQ(mRender->LastFrame().uploads, 1u);
    EXPECT_EQ(mNull->LiveMeshes(), live + 1) << "the old mesh stays cached for a while";
    // Goes a little past the limit, so the test does not depend on the exact frame in which the
    // mesh is freed.
    Step(int(RenderSystem::kEvictFrames) + 2);
    EXPECT_EQ(mNull->LiveMeshes(), live) << "the box nobody draws any more is freed";
    EXPECT_EQ(mRender->LastFrame().cachedMeshes, 1u);

    Destroy(Obj("A"));
    Step(int(RenderSystem::kEvictFrames) + 2);
    EXPECT_EQ(mNull->LiveMeshes(), live - 1);
}

TEST_F(RenderSystemNull, AnAnimatedColourLeavesNoMaterialsBehind) {
    LoadSceneJson(Scene({kCamera, R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1"}]})",
                         R"({"name": "B", "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1"}]})"}));
    auto *r = Obj("A")->GetComponent<MeshRenderer>();
    for (int i = 0; i < 2 * int(RenderSystem::kEvictFrames); ++i) {
        // Red counts up by one each frame and blue goes up by one every 256 frames, so no shade
        // comes back: frame 257 has 1/255 in both. Every frame therefore asks for a new material.
        r->color = Color(float(i % 256) / 255.0f, 0.5f, float(i / 256) / 255.0f, 1.0f);
        Step();
    }
    EXPECT_EQ(MeshDraws().size(), 2u);
    // Only shades used within the last kEvictFrames frames may remain, with room for two more, one
    // of them B's unchanging material.
    EXPECT_LE(mRender->LastFrame().cachedMaterials, RenderSystem::kEvictFrames + 2) << "old shades are dropped";
    EXPECT_GE(mRender->LastFrame().cachedMaterials, 2u);
}

TEST_F(RenderSystemNull, WithoutACameraOnlyTheUiIsDrawn) {
    LoadSceneJson(Scene({R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1"}]})",
                         R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                              {"name": "Img", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})"}));
    Step();
    EXPECT_FALSE(mRender->LastFrame().hasCamera);
    EXPECT_TRUE(MeshDraws().empty());
    // The canvas and its image need no camera, so the UI pass must run although the scene pass has
    // nothing to look through.
    EXPECT_EQ(mRender->LastFrame().ui.images, 1u);
    EXPECT_GT(mNull->LastFrameUiVertices(), 0u);
}

TEST_F(RenderSystemNull, EnvironmentComesFromTheFirstEnabledSettingsAndLight) {
    LoadSceneJson(Scene({kCamera,
                         R"({"name": "OffSun", "components": [{"type": "Light", "enabled": false, "color": "#ff0000"},
                                                              {"type": "RenderSettings", "enabled": false, "fogStart": 1}]})",
                         R"({"name": "Sun", "transform": {"rotation": [90, 0, 0]},
                              "components": [{"type": "Light", "color": "#ffffff", "intensity": 0.5},
                                             {"type": "RenderSettings", "fog": false, "fogStart": 12, "skyTop": "#102030"}]})"}));
    Step();
    const Environment &e = mRender->device().GetEnvironment();
    // Pitched 90 degrees, the light's forward points straight down.
    EXPECT_NEAR(e.lightDirection.y, -1.0f, 1e-4f);
    EXPECT_NEAR(e.lightDirection.x, 0.0f, 1e-4f);
    // White times the intensity of 0.5; the disabled red light made earlier would have left green
    // at zero.
    EXPECT_FLOAT_EQ(e.lightColor.r, 0.5f);
    EXPECT_FLOAT_EQ(e.lightColor.g, 0.5f);
    EXPECT_FALSE(e.fog);
    EXPECT_FLOAT_EQ(e.fogStart, 12.0f);
    EXPECT_NEAR(e.skyTop.b, 0x30 / 255.0f, 1e-4f);
}

TEST_F(RenderSystemNull, GlobalShaderValuesReachTheDeviceAsTheirKind) {
    LoadSceneJson(Scene({kCamera}));
    Shader::SetGlobalFloat("_CurvatureY", -0.004f);
    Shader::SetGlobalFloat("_Dist", 15.0f);
    Shader::SetGlobalVector("_WindDir", {1, 0, 0.5f, 0});
    Step();
    EXPECT_FLOAT_EQ(mRender->device().GetGlobalFloat("_CurvatureY"), -0.004f);
    EXPECT_FLOAT_EQ(mRender->device().GetGlobalFloat("_Dist"), 15.0f);
    EXPECT_FLOAT_EQ(mRender->device().GetGlobalVector("_WindDir").z, 0.5f);
    // Zero has to be sent like any other value; if it were left out as a default, the device would
    // keep -0.004.
    Shader::SetGlobalFloat("_CurvatureY", 0.0f);
    Step();
    EXPECT_FLOAT_EQ(mRender->device().GetGlobalFloat("_CurvatureY"), 0.0f) << "changes follow every frame";
    // Set through a static call, so the value is put back by hand.
    Shader::SetGlobalFloat("_Dist", 0.0f);
}

TEST_F(RenderSystemNull, MovingBodyIsDrawnBetweenItsLastTwoSteps) {
    LoadSceneJson(Scene({kCamera, R"({"name": "Body", "components": [{"type": "Rigidbody", "useGravity": false},
                                       {"type": "MeshRenderer", "mesh": "box:1:1:1"}],
                                      "children": [{"name": "Part", "transform": {"position": [0, 1, 0]},
                                                    "components": [{"type": "MeshRenderer", "mesh": "sphere:0.3"}]}]})"}));
    auto *body = Obj("Body")->GetComponent<Rigidbody>();
    body->SetVelocity({10, 0, 0});
    engine().RunFrame(0.02);  // one step
    engine().RunFrame(0.02);  // one step
    Vec3 before, after;
    // Needed as an output of LastStepPose; the test looks at positions only.
    Quat q;
    body->LastStepPose(before, q);
    // A step is 0.02, so 0.03 gives one step and leaves 0.01, which is half a step and an alpha of
    // 0.5. At speed 10 the body moves about 0.2 in that step and is drawn about 0.1 behind its
    // latest pose.
    engine().RunFrame(0.03);  // one more step and half a step left over
    body->LastStepPose(after, q);
    ASSERT_GT(after.x - before.x, 0.1f);
    ASSERT_NEAR(engine().renderAlpha(), 0.5f, 1e-3f);
    // The body and its child both count: the child has no Rigidbody but must be drawn with the
    // same shift.
    EXPECT_EQ(mRender->LastFrame().interpolated, 2u);
    float bodyX = 0, partX = 0, partY = 0;
    for (const auto &d : MeshDraws()) {
        const Vec3 t = TranslationOf(d.world);
        // The part sits one unit above the body, so the height tells the two draws apart in
        // whatever order they come.
        if (t.y > 0.5f) {
            partX = t.x;
            partY = t.y;
        } else {
            bodyX = t.x;
        }
    }
    const float mid = (before.x + after.x) * 0.5f;
    EXPECT_NEAR(bodyX, mid, 1e-3f) << "between " << before.x << " and " << after.x;
    EXPECT_NEAR(partX, mid, 1e-3f) << "a child moves with its body";
    EXPECT_NEAR(partY, 1.0f, 1e-4f);
    // The transform itself keeps the step pose: only the drawing is moved.
    EXPECT_NEAR(Obj("Body")->transform()->position().x, after.x, 1e-5f);
}

TEST_F(RenderSystemNull, CameraFollowingThePlayerMovesWithItsInterpolation) {
    LoadSceneJson(Scene({R"({"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
                             "components": [{"type": "Camera", "followTag": "Player"}]})",
                         R"({"name": "Bike", "tag": "Player", "components": [{"type": "Rigidbody", "useGravity": false}]})"}));
    auto *body = Obj("Bike")->GetComponent<Rigidbody>();
    body->SetVelocity({20, 0, 0});
    engine().RunFrame(0.02);
    engine().RunFrame(0.03);
    Vec3 p, lp;
    Quat q;
    // Half a step is left over here too. At speed 20 a step is about 0.4, so the drawn pose p lies
    // about 0.2 behind the last step pose lp, and the camera must be shifted by the same amount or
    // the bike would seem to jitter against it.
    body->InterpolatedPose(engine().renderAlpha(), p, q);
    body->LastStepPose(lp, q);
    ASSERT_GT(lp.x - p.x, 0.05f);
    EXPECT_TRUE(mRender->LastFrame().hasCamera);
    EXPECT_NEAR(mRender->LastFrame().cameraPosition.x, p.x - lp.x, 1e-4f) << "shifted back with the drawn bike";
    // As with the body, only the drawn view moves; the camera's own transform stays where the
    // scene put it.
    EXPECT_FLOAT_EQ(Obj("Cam")->transform()->position().x, 0.0f);

    // The tag comes from the scene: a camera that names none follows nothing.
    Obj("Cam")->GetComponent<Camera>()->followTag.clear();
    engine().RunFrame(0.03);
    EXPECT_FLOAT_EQ(mRender->LastFrame().cameraPosition.x, 0.0f);
}

TEST_F(RenderSystemNull, TheFirstSettingsAndLightInCreationOrderWinWhicheverWasEnabledFirst) {
    LoadSceneJson(Scene({kCamera,
                         R"({"name": "Early", "components": [{"type": "Light", "enabled": false, "intensity": 0.25},
                                                             {"type": "RenderSettings", "enabled": false, "fogStart": 1}]})",
                         R"({"name": "Late", "components": [{"type": "Light", "intensity": 0.5},
                                                            {"type": "RenderSettings", "fogStart": 12}]})"}));
    Step();
    EXPECT_FLOAT_EQ(mRender->device().GetEnvironment().fogStart, 12.0f);
    for (auto &c : Obj("Early")->Components()) c->SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(mRender->device().GetEnvironment().fogStart, 1.0f) << "made first, enabled last, still first";
    // The scene names no colour for this light, so green is the default 0.95 times the intensity
    // of 0.25, about 0.24.
    EXPECT_FLOAT_EQ(mRender->device().GetEnvironment().lightColor.g, 0.95f * 0.25f);
    // An inactive object takes its light and settings out just as disabling them does, and the
    // later ones apply again.
    Obj("Early")->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(mRender->device().GetEnvironment().fogStart, 12.0f);
}

TEST_F(RenderSystemNull, ARendererMadeAfterTheSceneLoadedDrawsWhatIsEnabled) {
    // The pointers set up by the fixture belong to the earlier engine, so they must not be used
    // before both are set again below.
    ResetEngine();  // a fresh engine with no renderer yet
    LoadSceneJson(Scene({kCamera, R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1"}]})",
                         R"({"name": "Off", "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1", "enabled": false}]})"}));
    auto device = NullRenderDevice::Create(1280, 720);
    mNull = device.get();
    // The components were enabled before this system existed, so it has to pick them up itself and
    // cannot rely on being told of each one.
    mRender = engine().AddSystem(std::make_unique<RenderSystem>(std::move(device)));
    Step();
    EXPECT_EQ(mRender->LastFrame().renderers, 1u);
    // One renderer joins and one leaves before the next count, so the total stays at 1 only if
    // both changes are noticed.
    Obj("Off")->GetComponent<MeshRenderer>()->SetEnabled(true);
    Destroy(Obj("A"));
    Step(2);
    EXPECT_EQ(mRender->LastFrame().renderers, 1u) << "the enabled one joins, the destroyed one leaves";
}

TEST_F(RenderSystemNull, ShadowLandsOnTheGroundBelowAndNeedsGround) {
    // The ground is centred at y = -3 and 1 high, so its top is at -2.5. It is 20 wide and ends at
    // x = 10, far short of the prop at 40.
    LoadSceneJson(Scene({kCamera,
                         R"({"name": "Ground", "transform": {"position": [0, -3, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 4]}]})",
                         R"({"name": "Prop", "components": [{"type": "MeshRenderer", "mesh": "cylinder:0.3:0.7", "castShadow": true}]})",
                         R"({"name": "Far", "transform": {"position": [40, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cylinder:0.3:0.7", "castShadow": true}]})"}));
    Step(2);
    EXPECT_EQ(mRender->LastFrame().shadows, 1u) << "the prop past the ground's end has nothing to fall on";
    int shadows = 0;
    for (const auto &d : mNull->LastFrameDraws())
        if (d.transparent) {
            ++shadows;
            EXPECT_NEAR(TranslationOf(d.world).y, -2.5f, 0.05f) << "on the ground's top face";
        }
    EXPECT_EQ(shadows, 1);
}

TEST_F(RenderSystemNull, PicturesLoadOnceAndAMissingOneIsReportedOnce) {
    // A content folder of our own with one PNG in it.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "render_system_test_content";
    std::filesystem::create_directories(dir / "ui");
    Bitmap coin;
    coin.Resize(16, 16, {250, 200, 40, 255});
    ASSERT_TRUE(SavePng((dir / "ui" / "coin.png").string(), coin));
    // The content root is shared, so it is put back at the end. It is changed only after the last
    // ASSERT, which could otherwise leave the test early with the temporary folder still set.
    const std::string oldRoot = Content::Root();
    Content::SetRoot(dir.string());
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "ui/coin.png"}]},
        {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "ui/coin.png"}]},
        {"name": "C", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "builtin:circle"}]}]}]})");
    // Taken before the first step, because pictures are loaded when they are first drawn. The coin
    // and the built-in circle then add one texture each.
    const uint32_t before = mNull->LiveTextures();
    Step();
    EXPECT_EQ(mNull->LiveTextures(), before + 2) << "one texture per picture, shared by A and B";
    Step(3);
    EXPECT_EQ(mNull->LiveTextures(), before + 2);

    LogCapture log;
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Lost", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "builtin:nothing"}]}]}]})", "Lost");
    // Several frames ask for the same missing picture, so a warning given at each draw would show
    // up more than once.
    Step(3);
    int warnings = 0;
    for (const auto &l : log.Lines()) warnings += l.text.find("builtin:nothing") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "drawn white, said once";
    EXPECT_EQ(mRender->LastFrame().ui.images, 1u) << "still drawn";
    Content::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}


// Camera::main looks through the enabled cameras only; what it answers must be what a walk of the
// objects would: the first active, enabled camera tagged MainCamera, in the world's order.
TEST_F(RenderSystemNull, MainCameraFollowsEnablingTagsAndDestruction) {
    LoadSceneJson(Scene({R"({"name": "CamA", "tag": "MainCamera", "components": [{"type": "Camera"}]})",
                         R"({"name": "CamB", "tag": "MainCamera", "components": [{"type": "Camera"}]})",
                         R"({"name": "Side", "components": [{"type": "Camera"}]})"}));
    Camera *a = Obj("CamA")->GetComponent<Camera>();
    Camera *b = Obj("CamB")->GetComponent<Camera>();
    Camera *side = Obj("Side")->GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);

    // A enabled again after B: still first in the world's order.
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);

    Obj("CamA")->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    // The third camera is enabled but has no tag yet, so taking the tag from CamB leaves none to
    // choose.
    b->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << "no tagged camera left active";
    side->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), side) << "a tag given after enabling counts";

    Destroy(side->gameObject());
    // The object is destroyed first and the answer read after a step, so the removal has been
    // carried out by then.
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
    ObjAny("CamA")->SetActive(true);
    EXPECT_EQ(Camera::main(), a);
    Destroy(a->gameObject());
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
}


// A mesh given as a maker is made when the renderer first draws it, once; without a renderer (a
// headless ride) it is never made; a mesh set afterwards replaces a maker that has not run.
TEST_F(RenderSystemNull, AMeshMakerRunsOnceWhenFirstDrawn) {
    LoadSceneJson(Scene({kCamera, R"({"name": "Track", "components": [{"type": "MeshRenderer"}]})",
                         R"({"name": "Other", "components": [{"type": "MeshRenderer"}]})"}));
    // Returns a copy of the library's mesh, because a maker hands over its mesh by value.
    auto box = [] { return *MeshLibrary::Get("box:2:1:1"); };
    int made = 0;
    // The maker borrows made and box by reference, which works because every step that can run it
    // happens inside this test.
    Obj("Track")->GetComponent<MeshRenderer>()->SetMeshMaker([&] { ++made; return box(); });
    EXPECT_EQ(made, 0);
    Step();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(MeshDraws().size(), 1u);
    Step();
    EXPECT_EQ(made, 1) << "made once";
    EXPECT_EQ(MeshDraws().size(), 1u);

    int otherMade = 0;
    auto *other = Obj("Other")->GetComponent<MeshRenderer>();
    other->SetMeshMaker([&] { ++otherMade; return box(); });
    other->SetMesh(MeshLibrary::Get("box:1:1:1"));
    Step();
    EXPECT_EQ(otherMade, 0) << "replaced before it ran";
    EXPECT_EQ(MeshDraws().size(), 2u);
}

// A made mesh (the track) lives only on the GPU: the renderer can make it again whenever that copy
// is gone, so nothing else holds it. A new maker replaces the old GPU copy at once.
TEST_F(RenderSystemNull, AMadeMeshIsMadeAgainOnlyAfterItsGpuCopyWasFreed) {
    LoadSceneJson(Scene({kCamera, R"({"name": "Track", "components": [{"type": "MeshRenderer"}]})"}));
    auto *r = Obj("Track")->GetComponent<MeshRenderer>();
    const uint32_t live = mNull->LiveMeshes();
    int made = 0;
    r->SetMeshMaker([&] {
        ++made;
        return *MeshLibrary::Get("box:2:1:1");
    });
    // Five frames with one build: the later draws use the GPU copy.
    Step(5);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(MeshDraws().size(), 1u);
    EXPECT_EQ(mNull->LiveMeshes(), live + 1);

    r->SetEnabled(false);
    // The renderer is disabled during these frames; if it were drawn, its mesh would count as used
    // and stay cached.
    Step(int(RenderSystem::kEvictFrames) + 2);
    EXPECT_EQ(mNull->LiveMeshes(), live) << "not drawn for a while: the GPU copy is freed";
    EXPECT_EQ(mRender->LastFrame().cachedMeshes, 0u);
    r->SetEnabled(true);
    Step(3);
    EXPECT_EQ(made, 2) << "made again for its next draw, once";
    EXPECT_EQ(MeshDraws().size(), 1u);

    int spheres = 0;
    r->SetMeshMaker([&] {
        ++spheres;
        return *MeshLibrary::Get("sphere:0.5");
    });
    // Two frames are enough here: the old maker's mesh goes as soon as the new one arrives, while
    // a replaced library mesh stays cached until its idle frames are up.
    Step(2);
    EXPECT_EQ(spheres, 1);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(mNull->LiveMeshes(), live + 1) << "the first maker's mesh is freed when the second one's arrives";
    ASSERT_EQ(MeshDraws().size(), 1u);

    r->SetMesh(MeshLibrary::Get("box:1:1:1"));
    Step();
    EXPECT_EQ(spheres, 1) << "a mesh set in code takes over from the maker";
    EXPECT_EQ(MeshDraws().size(), 1u);
}

// A mesh named in data lives on the GPU only once drawn: neither the library nor the renderer keeps
// the CPU copy (nothing reads it). It is built again, once, when its GPU copy was freed, and a caller
// that asks for the mesh itself gets it whenever it asks.
TEST_F(RenderSystemNull, ALibraryMeshIsKeptOnlyOnTheGpuAndBuiltAgainWhenNeeded) {
    const char *kName = "box:1.25:0.75:0.5";  // no other test builds it
    LoadSceneJson(Scene({kCamera,
                         R"({"name": "A", "transform": {"position": [-1, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "box:1.25:0.75:0.5"}]})",
                         R"({"name": "B", "transform": {"position": [1, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "box:1.25:0.75:0.5"}]})"}));
    EXPECT_FALSE(MeshLibrary::IsBuilt(kName)) << "loading the scene only checked the name";
    // Held weakly so the test does not keep the mesh alive: the pointer returned by Get is gone at
    // the end of this line, and the library's is the one that remains.
    const std::weak_ptr<const MeshData> built = MeshLibrary::Get(kName);
    ASSERT_FALSE(built.expired()) << "the library holds what it built";
    const uint32_t live = mNull->LiveMeshes();
    Step();
    EXPECT_EQ(mRender->LastFrame().uploads, 1u);
    EXPECT_EQ(MeshDraws().size(), 2u);
    EXPECT_TRUE(built.expired()) << "uploaded: nobody holds the CPU copy any more";
    EXPECT_FALSE(MeshLibrary::IsBuilt(kName));
    EXPECT_TRUE(MeshLibrary::Check(kName));
    EXPECT_FALSE(MeshLibrary::IsBuilt(kName)) << "checking a released name builds nothing";
    Step(3);
    EXPECT_EQ(mRender->LastFrame().uploads, 0u);
    EXPECT_FALSE(MeshLibrary::IsBuilt(kName)) << "drawing from the GPU copy builds nothing";

    // Both share one GPU copy, so it only falls out of use when neither is drawn.
    for (const char *n : {"A", "B"}) Obj(n)->GetComponent<MeshRenderer>()->SetEnabled(false);
    Step(int(RenderSystem::kEvictFrames) + 2);
    EXPECT_EQ(mNull->LiveMeshes(), live) << "not drawn for a while: the GPU copy is freed";
    for (const char *n : {"A", "B"}) Obj(n)->GetComponent<MeshRenderer>()->SetEnabled(true);
    Step();
    EXPECT_EQ(mRender->LastFrame().uploads, 1u) << "built and uploaded again, once for both";
    EXPECT_EQ(MeshDraws().size(), 2u);
    EXPECT_FALSE(MeshLibrary::IsBuilt(kName));

    // Someone who reads the mesh gets it, and the renderer keeps it for them.
    auto *a = Obj("A")->GetComponent<MeshRenderer>();
    const std::shared_ptr<const MeshData> &data = a->meshData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->TriangleCount(), 12u);
    // A bare address, used only to see after the next frame that the renderer still has the same
    // mesh and did not build another.
    const MeshData *held = data.get();
    Step();
    EXPECT_EQ(MeshDraws().size(), 2u);
    EXPECT_EQ(a->meshData().get(), held) << "the copy stays with the renderer for its caller";
}

// A made mesh as long as a level's track is drawn in stretches: the ones out of view are culled, and
// together they are every triangle of the mesh, each piece small enough for 16-bit indices.
TEST_F(RenderSystemNull, ALongMadeMeshIsDrawnInStretchesAndOnlyWhereSeen) {
    LoadSceneJson(Scene({kCamera, R"({"name": "Track", "components": [{"type": "MeshRenderer"}]})"}));
    TrackDesc d;
    // 401 points, 5 apart, run from x = -1000 to 1000 at a height of -2, a little below the
    // camera's line of sight.
    for (int i = 0; i <= 400; ++i) d.profile.push_back({float(i) * 5.0f - 1000.0f, -2.0f});
    const size_t triangles = BuildTrack(d).TriangleCount();
    // Makes sure there are at least five pieces, so that cutting and culling have something to
    // show.
    ASSERT_GT(triangles, 4 * RenderSystem::kMadePieceTriangles);
    // Captures the description by value, so the maker has its own copy when it runs in a later
    // step.
    Obj("Track")->GetComponent<MeshRenderer>()->SetMeshMaker([d] { return BuildTrack(d); });
    const uint32_t live = mNull->LiveMeshes();
    Step();
    // Rounds up, so a last piece that is not full still counts: with a limit of 100, 450 triangles
    // would give (450 + 99) / 100 = 5.
    const size_t pieces = (triangles + RenderSystem::kMadePieceTriangles - 1) / RenderSystem::kMadePieceTriangles;
    EXPECT_EQ(mRender->LastFrame().uploads, pieces);
    EXPECT_EQ(mNull->LiveMeshes(), live + pieces);
    const size_t seen = MeshDraws().size();
    EXPECT_GE(seen, 1u) << "the stretch in front of the camera";
    EXPECT_LT(seen, pieces) << "2 km of track, a few metres of it in view";
    uint32_t drawnTriangles = 0;
    for (const auto &draw : MeshDraws()) drawnTriangles += mNull->GetMeshInfo(draw.mesh)->indexCount / 3;
    EXPECT_LT(drawnTriangles, triangles / 2);
    // Each piece is either drawn or culled; a piece lost on the way would make the sum too small.
    EXPECT_EQ(mNull->LastFrameStats().drawsCulled + seen, pieces);
}

// The plain fixture, to which no render system is added, as in a run without a display.
class HeadlessMeshes : public test::GameFixture {};

TEST_F(HeadlessMeshes, AMeshMakerNeverRunsWithoutARenderer) {
    LoadSceneJson(Scene({R"({"name": "Track", "components": [{"type": "MeshRenderer"}]})"}));
    int made = 0;
    Obj("Track")->GetComponent<MeshRenderer>()->SetMeshMaker([&] { ++made; return MeshData{}; });
    // Many steps, since a single one would not show a maker that is run late.
    Step(30);
    EXPECT_EQ(made, 0);
}

} // namespace
