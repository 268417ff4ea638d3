// One off-screen GL window and device per test process, shared by the GL
// tests. Tests skip (with the reason) only when no GL context can be made.
//
// The window is made once and never destroyed: tearing down an off-screen
// EGL window leaks about 1 MB inside Mesa (a bare SDL program shows the same),
// which LeakSanitizer would pin on us. A game has one window for its whole
// life, so nothing is lost by keeping it.
#pragma once

#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlRenderDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace eng::test {

class GlFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    static void SetUpTestSuite() {
        if (sTried) return;
        sTried = true;
        // Ask for the head-less driver explicitly; without it SDL may pick another silently.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowDesc d;
        d.width = kWidth;
        d.height = kHeight;
        d.vsync = false;
        d.msaaSamples = 0; // exact pixel coverage for the checks
        d.controllers = false;
        // THROTTLE_GL=core runs the same checks on desktop GL 3.3 core instead of GLES 3.
        if (const char *gl = std::getenv("THROTTLE_GL"); gl && std::string(gl) == "core") d.gl = GlRequest::CoreOnly;
        sWindow = Window::Create(d, &sError).release();
        if (!sWindow) return;
        const PixelSize px = sWindow->DrawableSize();
        sDevice = CreateGlRenderDevice(
            {Window::GetGlProcAddress, sWindow->Profile() == GlProfile::Es30, px.width, px.height}, &sError);
        // Exact pixel coverage on every GPU (Auto would multisample on a hardware one).
        if (sDevice) sDevice->SetAntiAliasing(AntiAliasing::Off);
    }


    void SetUp() override {
        if (!sDevice) GTEST_SKIP() << "no GL context could be created: " << sError;
        // A light that shines straight into the screen, no ambient, no fog: colours are exact.
        Environment e;
        e.lightDirection = {0, 0, 1};
        e.lightColor = Color::White();
        e.ambientSky = e.ambientGround = Color::Black();
        e.fog = false;
        e.sky = false;
        sDevice->SetEnvironment(e);
        sDevice->SetGlobalFloat(RenderDevice::kCurvatureX, 0);
        sDevice->SetGlobalFloat(RenderDevice::kCurvatureY, 0);
        sDevice->SetGlobalFloat(RenderDevice::kCurveDistance, 0);
    }

    RenderDevice &Device() { return *sDevice; }

    /// A camera at (0, 0, -5) looking down +z with a 60 degree view.
    static CameraView FrontCamera() {
        CameraView c;
        c.position = {0, 0, -5};
        c.fieldOfView = 60;
        c.nearPlane = 0.1f;
        c.farPlane = 500;
        return c;
    }

    /// Draws one frame and reads it back.
    Bitmap Render(const std::function<void(RenderDevice &)> &inDraw, const CameraView &inCamera = FrontCamera(),
                 const Color &inClear = Color::Black()) {
        ClearDesc clear;
        clear.sky = false;
        clear.color = inClear;
        sDevice->BeginFrame(inCamera, clear);
        inDraw(*sDevice);
        sDevice->EndFrame();
        Bitmap img;
        EXPECT_TRUE(sDevice->ReadPixels(img));
        return img;
    }

    static inline bool sTried = false;
    static inline Window *sWindow = nullptr; // kept for the whole process, see above
    static inline std::unique_ptr<RenderDevice> sDevice;
    static inline std::string sError;
};

/// Colour distance per channel, in 0..255 units.
inline int ChannelDelta(const Color &a, const Color &b) {
    auto d = [](float x, float y) { return int(std::abs(x - y) * 255.0f + 0.5f); };
    return std::max(std::max(d(a.r, b.r), d(a.g, b.g)), d(a.b, b.b));
}

inline ::testing::AssertionResult PixelNear(const Bitmap &inImage, int inX, int inY, const Color &inWant, int inTolerance) {
    if (inX < 0 || inY < 0 || inX >= inImage.width || inY >= inImage.height)
        return ::testing::AssertionFailure() << "pixel (" << inX << ", " << inY << ") is outside the image";
    const Color got = inImage.At(inX, inY);
    if (ChannelDelta(got, inWant) <= inTolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << inX << ", " << inY << ") is " << got.r << " " << got.g << " "
                                         << got.b << ", wanted " << inWant.r << " " << inWant.g << " " << inWant.b;
}

#define EXPECT_PIXEL_NEAR(image, x, y, colour, tolerance)                                                        \
    EXPECT_TRUE(::eng::test::PixelNear((image), (x), (y), (colour), (tolerance)))

} // namespace eng::test
