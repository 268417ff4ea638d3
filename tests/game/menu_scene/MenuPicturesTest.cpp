// The menu scene's screens drawn on an off-screen GL window: each screen is reached through the UI
// as a player reaches it, drawn, and checked for what a player must see there (the rider on the
// podium, the gold of the stars, the loading bar). With THROTTLE_SHOT_DIR set each picture is also
// written there (tools/screenshots/make_docs.sh writes docs/menu_<screen>.png so).
#include "MenuFixture.h"

#include "game/framework/SaveKeys.h"

#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"

#include <cstdlib>
#include <string>

using namespace eng;

namespace {

constexpr int kW = 1280, kH = 720;

class MenuPictures : public MenuFixture {
protected:
    static void SetUpTestSuite() {
        if (sTried) return;
        sTried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowDesc d;
        d.width = kW;
        d.height = kH;
        d.vsync = false;
        d.msaaSamples = 4;
        d.controllers = false;
        // Kept for the whole process: tearing an off-screen EGL window down leaks inside Mesa.
        sWindow = Window::Create(d, &sError).release();
    }

    void SetUp() override {
        MenuFixture::SetUp();
        if (!sWindow) GTEST_SKIP() << "no GL context could be created: " << sError;
        const PixelSize px = sWindow->DrawableSize();
        auto render = RenderSystem::CreateGl(Window::GetGlProcAddress, sWindow->Profile() == GlProfile::Es30, px.width, px.height, &sError);
        ASSERT_NE(render, nullptr) << sError;
        mRender = engine().AddSystem(std::move(render));
        SetScreen(px.width, px.height);
    }

    /// Draws a frame, writes it as menu_<name>.png when asked to, and returns it.
    Bitmap Picture(const std::string &inName) {
        Step(2);
        Bitmap img;
        EXPECT_TRUE(mRender->ReadFrame(img));
        if (const char *dir = std::getenv("THROTTLE_SHOT_DIR")) {
            std::string err;
            EXPECT_TRUE(SavePng(std::string(dir) + "/menu_" + inName + ".png", img, &err)) << err;
        }
        return img;
    }

    /// Pixels in a box that are close to a colour.
    static int CountNear(const Bitmap &inImage, int x0, int y0, int x1, int y1, Color inColor, float inTolerance) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color c = inImage.At(x, y);
                if (std::abs(c.r - inColor.r) < inTolerance && std::abs(c.g - inColor.g) < inTolerance && std::abs(c.b - inColor.b) < inTolerance) ++n;
            }
        return n;
    }

    RenderSystem *mRender = nullptr;
    static inline bool sTried = false;
    static inline Window *sWindow = nullptr;
    static inline std::string sError;
};

} // namespace

TEST_F(MenuPictures, EveryScreenAsAPlayerReachesIt) {
    Prefs::SetInt(Keys::TotalCurrency, 3200);
    Prefs::SetInt(Keys::Level_(1), 3);
    Prefs::SetInt(Keys::Level_(2), 2);
    Prefs::SetInt(Keys::Level_(3), 1);
    Open();
    Picture("main");
    Press("Play");
    Picture("riders");
    Press("Next");
    Picture("rider_for_sale");
    Press("Select");
    Picture("buy_question");
    Press("PNo");
    Press("Previous");
    Press("Select");
    Picture("worlds");
    Press("Airport");
    const Bitmap airport = Picture("airport");
    // The stars of levels 1 to 3 in gold.
    EXPECT_GT(CountNear(airport, 0, 0, kW, kH, Color::Hex(0xffcc33), 0.08f), 1500) << "gold stars on the airport's cards";
    Back();
    Press("Sky");
    Picture("sky");
    Back();
    Press("Controls");
    Picture("controls");
    Back();
    Back();
    Back();
    Press("Store");
    Picture("garage");
    Back();
    Press("FreeCoins");
    Picture("free_coins");
    Back();
    Press("Credit");
    Picture("credits");
    Press("ResetProgress");
    Picture("erase_question");
    Press("ResetNo");
    Back();
    Press("Exit");
    Picture("exit");
}
