// A level whose file is valid JSON but holds a bad field is not played as an empty sky: the level
// screen stays where it was and the player is told which file, object and field; the other levels
// still open. (The ride runner's side, exit code 2, is in tests/app/CommandLineTest.cpp.)
#include "GameFixture.h"

#include "game/front_end/game_starter.h"
#include "game/framework/GameStatics.h"

#include "engine/core/Content.h"
#include "engine/core/Notices.h"
#include "engine/core/SceneLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped content with one line of level 6 changed.
class BrokenLevel : public test::GameFixture {
protected:
    void Break(const std::string &inFrom, const std::string &inTo) {
        mOldRoot = Content::Root();
        mDir = fs::temp_directory_path() / ("throttle-broken-level-" + std::to_string(getpid()));
        fs::remove_all(mDir);
        fs::copy(mOldRoot, mDir, fs::copy_options::recursive);
        const fs::path level = mDir / "levels" / "Level_06.json";
        std::stringstream ss;
        ss << std::ifstream(level).rdbuf();
        std::string text = ss.str();
        const size_t at = text.find(inFrom);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, inFrom.size(), inTo);
        std::ofstream(level) << text;
        Content::SetRoot(mDir.string());
        Prefab::ClearCache();
        Notices::Reset();
        GameStatics::ResetAll();
        ASSERT_TRUE(engine().scenes().LoadBuildOrder());
        LoadScene("LevelPicker");
    }
    void TearDown() override {
        if (!mOldRoot.empty()) Content::SetRoot(mOldRoot);
        Prefab::ClearCache();
        Notices::Reset();
        fs::remove_all(mDir);
    }
    /// Frames (and real time: scenes are read on another thread) until `inDone` or ten seconds.
    template <class F> void StepUntil(F inDone) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!inDone() && std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string mOldRoot;
    fs::path mDir;
};

} // namespace

TEST_F(BrokenLevel, TheLevelScreenStaysAndSaysWhichFileObjectAndField) {
    struct Case {
        const char *from, *to, *field;
    } cases[] = {
        {"\"friction\": 0.9", "\"frictoin\": 0.9", "MeshCollider.frictoin: unknown field"},
        {"\"friction\": 0.9", "\"friction\": 1e300", "MeshCollider.friction: expected a finite number"},
        {"\"friction\": 0.9", "\"friction\": -4", "MeshCollider.friction: -4 is out of range (from 0 to 10)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        Break(c.from, c.to);
        Tap("Level06");
        StepUntil([] { return Notices::Find(SceneManager::kLoadNoticeKey) != nullptr; });
        Step(3);
        EXPECT_EQ(engine().scenes().GetActiveScene().name, "LevelPicker") << "the player is back where he was";
        EXPECT_NE(Find("Level06"), nullptr);
        const Notice *n = Notices::Find(SceneManager::kLoadNoticeKey);
        ASSERT_NE(n, nullptr) << "the player is told";
        EXPECT_NE(n->text.find("level 6 cannot be played"), std::string::npos) << n->text;
        EXPECT_NE(n->text.find("levels/Level_06.json"), std::string::npos) << n->text;
        EXPECT_NE(n->text.find(c.field), std::string::npos) << n->text;

        // The other levels are fine.
        Tap("Level05");
        StepUntil([&] { return engine().scenes().GetActiveScene().name == "Airport_1"; });
        ASSERT_EQ(engine().scenes().GetActiveScene().name, "Airport_1");
        Step(2);
        auto *starter = FindObjectOfType<game_starter>();
        ASSERT_NE(starter, nullptr);
        EXPECT_EQ(starter->levelBuilt, 5);
        EXPECT_NE(starter->levelRoot.Get(), nullptr);
        TearDown();
        ResetEngine();
    }
}
