// The bend as a player sees it, drawn off screen on the GL device (SDL_VIDEODRIVER=offscreen):
// in a small scene the curve controller's values move a far box down by the amount the bend gives
// and leave a near one where it is; in the shipped level the far world moves while the bike and the
// ground it rides on stay in place (physics is not bent, so the bike must not be drawn off it). With
// THROTTLE_SHOT_DIR set, the level's picture (bent, and the same frame flat) is written there as
// screenshot_curved_world.png.
#include "RideFixture.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestHelper.h"
#include "game/ride/CurveController.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace eng;

namespace {

constexpr int kW = 1280, kH = 720;

bool IsRed(const Color &c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }
bool IsBlue(const Color &c) { return c.b > 0.6f && c.r < 0.3f && c.g < 0.3f; }

/// Mean y (from the top) of the pixels that pass the test, -1 when none.
template <class F> float CentroidY(const Bitmap &inImage, F inTest) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < inImage.height; ++y)
        for (int x = 0; x < inImage.width; ++x)
            if (inTest(inImage.At(x, y))) {
                sum += y;
                ++n;
            }
    return n ? float(sum / n) : -1.0f;
}

/// Share of the pixels of a rectangle that differ clearly between two pictures.
double Changed(const Bitmap &a, const Bitmap &b, int x0, int y0, int w, int h) {
    int n = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(a.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width, x0 + w); ++x) {
            const Color p = a.At(x, y), q = b.At(x, y);
            const float d = std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
            n += d > 0.12f;
            ++all;
        }
    return all ? double(n) / all : 0.0;
}

class CurvedWorldPicture : public RideFixture {
protected:
    static void SetUpTestSuite() {
        if (sTried) return;
        sTried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowDesc d;
        d.width = kW;
        d.height = kH;
        d.vsync = false;
        d.msaaSamples = 0;
        d.controllers = false;
        // Kept for the whole process: tearing an off-screen EGL window down leaks inside Mesa.
        sWindow = Window::Create(d, &sError).release();
    }

    /// Adds the GL renderer to the current engine (after any ResetEngine).
    void AddRenderer() {
        if (!sWindow) GTEST_SKIP() << "no GL context could be created: " << sError;
        const PixelSize px = sWindow->DrawableSize();
        auto render = RenderSystem::CreateGl(Window::GetGlProcAddress, sWindow->Profile() == GlProfile::Es30, px.width,
                                             px.height, &sError);
        ASSERT_NE(render, nullptr) << sError;
        mRender = engine().AddSystem(std::move(render));
        SetScreen(px.width, px.height);
    }

    Bitmap Frame() {
        Step(1);
        Bitmap img;
        EXPECT_TRUE(mRender->ReadFrame(img));
        return img;
    }

    /// Where a world point is drawn (pixels from the top left) by the main camera.
    Vec2 ScreenOf(const Vec3 &inWorld) {
        Camera *cam = Camera::main();
        const CameraView v = cam->View();
        const Vec3 p = v.ViewMatrix().TransformPoint(inWorld);
        const float t = std::tan(v.fieldOfView * kDegToRad * 0.5f);
        return {kW * 0.5f * (1.0f + p.x / (p.z * t * kW / kH)), kH * 0.5f * (1.0f - p.y / (p.z * t))};
    }

    void SetBend(float inX, float inY, float inDist) {
        Shader::SetGlobalFloat("_CurvatureX", inX);
        Shader::SetGlobalFloat("_CurvatureY", inY);
        Shader::SetGlobalFloat("_Dist", inDist);
    }

    RenderSystem *mRender = nullptr;
    static inline bool sTried = false;
    static inline Window *sWindow = nullptr;
    static inline std::string sError;
};

std::string BoxesScene(float inEndY) {
    return R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light"},
         {"type": "RenderSettings", "fog": false, "sunGlow": 0}]},
      {"name": "Curve", "components": [{"type": "CurveController", "EndY": )" + std::to_string(inEndY) + R"(, "Distance": 10, "canUpdate": false}]},
      {"name": "Near", "transform": {"position": [-2, -1, 8]}, "components": [{"type": "MeshRenderer", "mesh": "box:1:1:1:#e02020", "unlit": true}]},
      {"name": "Far", "transform": {"position": [3, 0, 50]}, "components": [{"type": "MeshRenderer", "mesh": "box:4:4:4:#2020e0", "unlit": true}]}]})";
}

} // namespace

TEST_F(CurvedWorldPicture, TheControllersBendMovesFarThingsDownAndLeavesNearOnesAlone) {
    AddRenderer();
    // The same start draw (hence the same camera roll) for both pictures: only the bend differs.
    GameStatics::ResetAll();
    KestHelper::Seed(3);
    LoadSceneJson(BoxesScene(0.0f), "Flat");
    const Bitmap flat = Frame();
    KestHelper::Seed(3);
    LoadSceneJson(BoxesScene(0.002f), "Bent");
    const Bitmap bent = Frame();
    ASSERT_FLOAT_EQ(Shader::GetGlobalFloat("_CurvatureY"), -0.002f);

    const float nearFlat = CentroidY(flat, IsRed), nearBent = CentroidY(bent, IsRed);
    const float farFlat = CentroidY(flat, IsBlue), farBent = CentroidY(bent, IsBlue);
    ASSERT_GT(nearFlat, 0.0f);
    ASSERT_GT(farFlat, 0.0f);
    EXPECT_NEAR(nearBent, nearFlat, 0.5f) << "nearer than _Dist: not bent";
    // 0.002 x (50 - 10)^2 = 3.2 m down at 50 m: 3.2 / 50 / tan(30 deg) x 360 px, about 40 px.
    const float expected = 3.2f / 50.0f / std::tan(30.0f * kDegToRad) * 360.0f;
    EXPECT_NEAR(farBent - farFlat, expected, 0.15f * expected) << "far box drawn lower by the bend";
}

TEST_F(CurvedWorldPicture, InTheLevelTheDistanceBendsAndTheBikeStaysOnItsGround) {
    StartLevel(3, true);
    AddRenderer();
    StepSeconds(5.0);
    Time::SetTimeScale(0.0f);  // the same moment twice: nothing moves between the pictures
    CurveController *curve = CurveController::Static;
    ASSERT_NE(curve, nullptr) << "the level carries the controller";
    curve->canUpdate = false;
    // The level's own amplitude, downward and sideways at once (the strongest it gets).
    SetBend(curve->EndX, -curve->EndY, curve->Distance);
    const Bitmap bent = Frame();
    SetBend(0, 0, 0);
    const Bitmap flat = Frame();

    const Vec2 bike = ScreenOf(bikeBody()->position());
    ASSERT_GT(bike.x, 100.0f);
    ASSERT_LT(bike.x, kW - 100.0f);
    // The bike (its red frame and rider) drawn in the same place, and the ground under it unchanged.
    const int bx = int(bike.x) - 120, by = int(bike.y) - 110;
    auto redInBox = [&](const Bitmap &inImage) {
        Bitmap box;
        box.Resize(240, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 240; ++x) {
                const int sx = std::clamp(bx + x, 0, kW - 1), sy = std::clamp(by + y, 0, kH - 1);
                std::copy(inImage.Pixel(sx, sy), inImage.Pixel(sx, sy) + 4, box.Pixel(x, y));
            }
        return CentroidY(box, IsRed);
    };
    ASSERT_GT(redInBox(flat), 0.0f) << "the bike is not where the camera says (" << bike.x << ", " << bike.y << ")";
    EXPECT_NEAR(redInBox(bent), redInBox(flat), 0.25f) << "the bike moved with the bend";
    EXPECT_LT(Changed(bent, flat, int(bike.x) - 150, int(bike.y) + 30, 300, 120), 0.005) << "the ground under the bike moved";
    // Away in the distance (the top two thirds of the frame, where the hills and the far track are):
    // a clear share of it moved.
    EXPECT_GT(Changed(bent, flat, 0, 0, kW, kH * 2 / 3), 0.02) << "no bend to see";

    if (const char *dir = std::getenv("THROTTLE_SHOT_DIR")) {
        // Bent on top, flat below, a white line between: one picture that shows what the bend does.
        Bitmap both;
        both.Resize(kW, 2 * kH + 4, {255, 255, 255, 255});
        for (int y = 0; y < kH; ++y) {
            std::copy(bent.Pixel(0, y), bent.Pixel(0, y) + kW * 4, both.Pixel(0, y));
            std::copy(flat.Pixel(0, y), flat.Pixel(0, y) + kW * 4, both.Pixel(0, kH + 4 + y));
        }
        std::string err;
        EXPECT_TRUE(SavePng(std::string(dir) + "/screenshot_curved_world.png", both, &err)) << err;
    }
}
