// The level screen in a real window on a virtual display (xvfb-run), played with xdotool as a person
// plays it (tests/app/back_key_session.sh): Escape asks before quitting (the panel is on the picture
// taken meanwhile), another key answers no, Escape twice quits; F12 pictures are numbered on after
// the three an earlier session left, which stay as they were.
#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

int Bright(const eng::Bitmap &inImage, int inX, int inY, int inW, int inH) {
    int n = 0;
    for (int y = inY; y < inY + inH; ++y)
        for (int x = inX; x < inX + inW; ++x) {
            const eng::Color c = inImage.At(x, y);
            n += (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ? 1 : 0;
        }
    return n;
}

} // namespace

TEST(WindowSession, EscapeAsksBeforeQuittingAndF12KeepsEarlierPictures) {
    if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "needs xvfb-run and xdotool (tools/setup.sh --session)";
    const fs::path out = fs::temp_directory_path() / ("throttle_back_key_" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    for (int i = 1; i <= 3; ++i) std::ofstream(out / ("shot_00" + std::to_string(i) + ".png")) << "earlier session " << i;

    const std::string cmd = std::string(THROTTLE_TEST_DATA_DIR) + "/back_key_session.sh " THROTTLE_BIN " " + out.string() + " 2>&1";
    std::string output;
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    pclose(p);
    std::stringstream log;
    log << std::ifstream(out / "game.log").rdbuf();
    const std::string context = output + "\n--- game log ---\n" + log.str();
    if (output.find("no window") != std::string::npos) GTEST_SKIP() << context;

    for (const char *step : {"picture 4 written", "running after one Escape", "picture 5 written", "running after another key",
                             "game exited with 0"})
        EXPECT_NE(output.find(step), std::string::npos) << step << "\n" << context;
    for (int i = 1; i <= 3; ++i) {
        std::stringstream kept;
        kept << std::ifstream(out / ("shot_00" + std::to_string(i) + ".png")).rdbuf();
        EXPECT_EQ(kept.str(), "earlier session " + std::to_string(i)) << "an earlier picture was written over";
    }
    eng::Bitmap before, asking;
    std::string err;
    ASSERT_TRUE(eng::LoadImageFile((out / "shot_004.png").string(), before, &err)) << err;
    ASSERT_TRUE(eng::LoadImageFile((out / "shot_005.png").string(), asking, &err)) << err;
    EXPECT_GT(Bright(before, 100, 40, 480, 100), 3000) << "the title, before Escape";
    EXPECT_LT(Bright(asking, 100, 40, 480, 100), 300) << "the title under the panel's shade";
    EXPECT_GT(Bright(asking, 400, 250, 480, 80), 400) << "\"Quit Throttle?\" in the middle";
    if (!HasFailure()) fs::remove_all(out);  // kept to be looked at otherwise
}
