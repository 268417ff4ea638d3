// Window creation: head-less mode, the GL profiles and failure reporting.
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace eng {
namespace {

// Without a GL context there is no swap interval or screen mode to change, so both setters must
// report false, while the drawable size is still the requested 320 by 200.
TEST(Window, HeadlessHasNoContextButReportsItsSize) {
    WindowDesc d;
    d.headless = true;
    d.width = 320;
    d.height = 200;
    auto w = Window::Create(d);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsHeadless());
    EXPECT_EQ(w->Profile(), GlProfile::None);
    EXPECT_EQ(w->DrawableSize(), (PixelSize{320, 200}));
    EXPECT_FALSE(w->SetVsync(true));
    EXPECT_FALSE(w->SetFullscreen(true));
    w->Swap(); // nothing to present, nothing to break
}

TEST(Window, BadSizesFailWithAReasonInsteadOfAborting) {
    LogCapture log;
    // Each pair spoils one dimension and keeps the other valid, so zero and negative values are
    // both covered; being headless, neither case depends on a GL driver.
    for (auto [width, height] : {std::pair{0, 720}, std::pair{1280, -1}}) {
        WindowDesc d;
        d.width = width;
        d.height = height;
        d.headless = true;
        std::string error;
        EXPECT_EQ(Window::Create(d, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // One logged error per refused window: two bad sizes, two errors.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

class GlWindow : public ::testing::TestWithParam<GlRequest> {};

TEST_P(GlWindow, OffscreenContextOfTheRequestedProfile) {
    // The final 0 keeps a driver already set in the environment; this has to run before Create
    // brings up SDL video.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc d;
    d.width = 320;
    d.height = 180;
    d.gl = GetParam();
    d.controllers = false;
    d.vsync = false;
    std::string error;
    auto w = Window::Create(d, &error);
    if (!w) GTEST_SKIP() << "no GL context could be created: " << error;
    EXPECT_FALSE(w->IsHeadless());
    // EsThenCore passes only with an Es30 context; getting Core33 for it fails here.
    EXPECT_EQ(w->Profile(), GetParam() == GlRequest::CoreOnly ? GlProfile::Core33 : GlProfile::Es30);
    EXPECT_FALSE(w->GlVersion().empty());
    EXPECT_EQ(w->DrawableSize(), (PixelSize{320, 180}));
    EXPECT_NE(Window::GetGlProcAddress("glClear"), nullptr);
    EXPECT_TRUE(w->SetVsync(false));
    w->Swap();
    // Kept alive on purpose: destroying an off-screen EGL window leaks inside
    // Mesa, which a leak-checking build would report against this test.
    static std::vector<std::unique_ptr<Window>> *sKept = new std::vector<std::unique_ptr<Window>>;
    // The vector is never deleted either, so no window destructor runs at exit, and the static
    // pointer keeps them reachable.
    sKept->push_back(std::move(w));
}

INSTANTIATE_TEST_SUITE_P(Profiles, GlWindow, ::testing::Values(GlRequest::EsThenCore, GlRequest::CoreOnly));

} // namespace
} // namespace eng
