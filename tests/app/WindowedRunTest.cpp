// The game executable, windowed on the off-screen video driver: the picture of a frame N is written
// and shows what it should (checked by regions, never by a hash of the frame), and misuse of the
// picture option is refused; a headless ride leaves its results in the save store. Runs the real
// binary in a child process, as a player would.
#include "engine/render/Bitmap.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SaveFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    int exitCode = -1;
    std::string output;
};

ChildRun Throttle(const std::string &inArgs) {
    const fs::path saves = fs::temp_directory_path() / "throttle_app_test_saves";
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " THROTTLE_BIN
                            " --save-dir " + saves.string() + " " + inArgs + " 2>&1";
    ChildRun r;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

fs::path TempPng(const char *inName) {
    fs::path p = fs::temp_directory_path() / inName;
    fs::remove(p);
    return p;
}

eng::Color Mean(const eng::Bitmap &inImage, int inX, int inY, int inW, int inH) {
    double r = 0, g = 0, b = 0;
    for (int y = inY; y < inY + inH; ++y)
        for (int x = inX; x < inX + inW; ++x) {
            const eng::Color c = inImage.At(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    const double n = double(inW) * double(inH);
    return {float(r / n), float(g / n), float(b / n)};
}

int Bright(const eng::Bitmap &inImage, int inX, int inY, int inW, int inH) {
    int n = 0;
    for (int y = inY; y < inY + inH; ++y)
        for (int x = inX; x < inX + inW; ++x) {
            const eng::Color c = inImage.At(x, y);
            n += (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ? 1 : 0;
        }
    return n;
}

TEST(WindowedRun, RideSceneWaitsOnTapToPlayBelowTheRider) {
    const fs::path png = TempPng("throttle_ride_start.png");
    const ChildRun r = Throttle("--scene Airport_1 --frames 90 --screenshot " + png.string());
    if (r.output.find("cannot open the window") != std::string::npos) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    eng::Bitmap img;
    std::string err;
    ASSERT_TRUE(eng::LoadImageFile(png.string(), img, &err)) << err;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    const eng::Color sky = Mean(img, 400, 10, 480, 60);
    EXPECT_GT(sky.b, sky.r + 0.2f) << "the top of the frame is blue sky";
    EXPECT_GT(sky.b, 0.6f);
    // TAP TO PLAY sits on its dark pill in the lower band, under the ground line, not on the rider.
    EXPECT_GT(Bright(img, 480, 440, 320, 60), 800) << "TAP TO PLAY";
    // No dark panel over the rider and the track ahead (the band from 28 % to 50 % of the height).
    const eng::Color band = Mean(img, 300, 200, 680, 150);
    EXPECT_GT(band.r + band.g + band.b, 1.2f) << "the rider's band shows the scene, not a panel";
}

TEST(WindowedRun, RideFrameShowsTheHudAndTheTouchButtons) {
    const fs::path png = TempPng("throttle_ride_frame.png");
    const ChildRun r = Throttle("--ride 3 --autopilot --frames 240 --screenshot " + png.string());
    if (r.output.find("cannot open the window") != std::string::npos) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.exitCode, 1) << "240 frames do not finish a level: " << r.output;
    eng::Bitmap img;
    std::string err;
    ASSERT_TRUE(eng::LoadImageFile(png.string(), img, &err)) << err;
    const eng::Color ground = Mean(img, 400, 600, 480, 60);
    EXPECT_LT(ground.b, ground.r + 0.05f) << "below the horizon: grass, earth and track, not sky";
    // The four touch buttons: dark rounded squares with a white arrow in the middle.
    for (int x : {100, 260, 1020, 1180}) {
        const eng::Color face = Mean(img, x - 60, 560, 20, 20);
        EXPECT_LT(face.r + face.g + face.b, 0.9f) << "button at " << x;
        EXPECT_GT(Bright(img, x - 35, 585, 70, 70), 150) << "arrow at " << x;
    }
    // The top bar: the clock and the respawn counter on the left, speaker and pause on the right.
    EXPECT_GT(Bright(img, 40, 50, 300, 45), 150) << "the clock's digits";
    EXPECT_GT(Bright(img, 380, 50, 150, 45), 60) << "the counter";
    EXPECT_GT(Bright(img, 1196, 40, 44, 44), 100) << "the pause bars";
    EXPECT_GT(Bright(img, 1096, 40, 44, 44), 100) << "the speaker";
}

TEST(WindowedRun, LevelPickerFrameShowsTitleAndLevelGrid) {
    const fs::path png = TempPng("throttle_picker_frame.png");
    const ChildRun r = Throttle("--scene LevelPicker --frames 10 --screenshot " + png.string());
    if (r.output.find("cannot open the window") != std::string::npos) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    eng::Bitmap img;
    std::string err;
    ASSERT_TRUE(eng::LoadImageFile(png.string(), img, &err)) << err;
    EXPECT_GT(Bright(img, 100, 40, 480, 100), 3000) << "the big THROTTLE title";
    // Twenty-four level buttons, a row of eight for each world, from x 57 and y 232, 146 apart and
    // 130 apart (a world's caption above each row).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 8; ++col) {
            const int x = 57 + col * 146, y = 232 + row * 130;
            EXPECT_GT(Bright(img, x + 20, y + 10, 88, 60), 80) << "digits of button " << row * 8 + col + 1;
            const eng::Color corner = Mean(img, x + 6, y + 90, 10, 6);
            EXPECT_LT(corner.r + corner.g + corner.b, 0.8f) << "dark face of button " << row * 8 + col + 1;
        }
}

TEST(HeadlessRide, AFinishedRideLeavesItsResultsInTheStoreForTheNextStart) {
    const fs::path saves = fs::temp_directory_path() / "throttle_ride_results_saves";
    fs::remove_all(saves);
    const std::string cmd = "ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " THROTTLE_BIN " --save-dir " + saves.string() +
                            " --ride 1 --autopilot 2>&1";
    ChildRun r;
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("level 1: finished in "), std::string::npos) << r.output;

    // What the next start of the game reads: the round's results, committed by the frames that made them.
    auto store = eng::KeyValueStore::Open(eng::SaveStorePath(saves));
    const int best = store->GetInt("AirportLevel_1BestScore");
    EXPECT_GT(best, 0);
    EXPECT_GT(store->GetInt("total_coins"), 20) << "the ride's coins and level 1's reward of 20";
    EXPECT_EQ(store->GetInt("TotalCurrency"), store->GetInt("total_coins") - 20);
    EXPECT_EQ(store->GetInt("3levels_unlocked"), 2);
    EXPECT_EQ(store->GetInt("rank_value"), 4);
    EXPECT_EQ(store->GetInt("AlreadyShownCount"), 1);
    store.reset();
    fs::remove_all(saves);
}

TEST(WindowedRun, PictureNeedsTheWindow) {
    const ChildRun r = Throttle("--headless --frames 2 --screenshot /tmp/never.png");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot needs the window"), std::string::npos) << r.output;
}

} // namespace
