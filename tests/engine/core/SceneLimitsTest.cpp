// Scene and prefab documents from outside: nesting is limited (in the text, in objects and in prefab
// instances) and refused with one clear line instead of exhausting the stack; text that is not JSON
// says where; a failed load is shown to the player. (That building is linear in the size of the
// document, long names and deep nesting included, is measured in bench/bench_scene_load.cpp.)
#include "CoreTestTypes.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace eng;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// `inDepth` objects, each the only child of the one before: {"objects": [{"name": "n", "children": [...]}]}.
std::string Chain(int inDepth, const std::string &inName = "n") {
    std::string text = "{\"objects\": ";
    for (int i = 0; i < inDepth; ++i) text += "[{\"name\": \"" + inName + "\", \"children\": ";
    text += "[]";
    for (int i = 0; i < inDepth; ++i) text += "}]";
    return text + "}";
}

class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::RegisterCoreTestTypes();
        mOldRoot = Content::Root();
        mDir = fs::temp_directory_path() / ("throttle-scene-limits-" + std::to_string(getpid()));
        fs::create_directories(mDir / "scenes");
        Content::SetRoot(mDir.string());
        Notices::Reset();
    }
    void TearDown() override {
        Content::SetRoot(mOldRoot);
        Prefab::ClearCache();
        Notices::Reset();
        fs::remove_all(mDir);
    }
    void Write(const std::string &inPath, const std::string &inText) { std::ofstream(mDir / inPath) << inText; }
    std::string mOldRoot;
    fs::path mDir;
    Engine engine;
};

} // namespace

TEST_F(ContentFolder, ADeeplyNestedFileIsRefusedInOneLine) {
    // 100,000 generations of children, about 3 MB: it used to overflow the stack while counting.
    Write("scenes/Deep.json", Chain(100000));
    ASSERT_GT(fs::file_size(mDir / "scenes/Deep.json"), 2'500'000u);
    std::string err;
    EXPECT_FALSE(engine.scenes().LoadNow("Deep", &err));
    EXPECT_NE(err.find("scenes/Deep.json: not valid JSON: line 1, column"), std::string::npos) << err;
    EXPECT_NE(err.find("nested deeper than 128 levels"), std::string::npos) << err;
}

TEST_F(ContentFolder, TextThatIsNotJsonSaysTheLineAndColumn) {
    Write("scenes/Typo.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}");
    std::string err;
    EXPECT_FALSE(engine.scenes().LoadNow("Typo", &err));
    EXPECT_NE(err.find("scenes/Typo.json: not valid JSON: line 2, column 16"), std::string::npos) << err;
    Write("order.json", "[\"A\",\n \"B\" \"C\"]");
    LogCapture log;
    EXPECT_FALSE(engine.scenes().LoadBuildOrder("order.json"));
    EXPECT_TRUE(log.Contains("order.json: not valid JSON: line 2, column 8")) << (log.Lines().empty() ? "" : log.Lines().back().text);
    Write("broken_prefab.json", "{\"objects\": [1,,]}");
    EXPECT_EQ(Prefab::Load("broken_prefab.json", &err), nullptr);
    EXPECT_NE(err.find("line 1, column 16"), std::string::npos) << err;
}

TEST_F(ContentFolder, AFailedLoadIsShownToThePlayerAndTheSceneStays) {
    Write("scenes/Good.json", R"({"objects": [{"name": "Here"}]})");
    Write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "counter": "three"}]}]})");
    ASSERT_TRUE(engine.scenes().LoadNow("Good"));
    LogCapture log;
    engine.scenes().LoadScene("Bad");
    engine.RunFrames(1);
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "Good");
    EXPECT_NE(Find("Here"), nullptr);
    const Notice *n = Notices::Find(SceneManager::kLoadNoticeKey);
    ASSERT_NE(n, nullptr) << "the player is told";
    EXPECT_NE(n->text.find("Could not open Bad"), std::string::npos) << n->text;
    EXPECT_NE(n->text.find("Probe.counter"), std::string::npos) << n->text;
}

TEST(SceneLimits, ObjectsNestedTooDeepInMemoryAreRefusedWithoutRecursion) {
    coretest::RegisterCoreTestTypes();
    Engine engine;
    // Documents made in memory (tests, tools, clones) skip the reader's depth check.
    json deep = json::parse(Chain(SceneLoader::kMaxObjectDepth + 1));
    auto err = SceneLoader::Validate(deep, "deep.json");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("objects nested deeper than 32 levels"), std::string::npos) << *err;
    EXPECT_NE(err->find("deep.json: object 'n/n/n"), std::string::npos) << *err;
    EXPECT_FALSE(SceneLoader::Validate(json::parse(Chain(SceneLoader::kMaxObjectDepth)), "ok.json").has_value());

    // Far deeper still (built without the parser): counting and building stay off the stack.
    json *leaf = nullptr;
    json huge = json::object();
    huge["objects"] = json::array({json::object()});
    leaf = &huge["objects"][0];
    for (int i = 0; i < 50000; ++i) {
        (*leaf)["name"] = "n";
        (*leaf)["children"] = json::array({json::object()});
        leaf = &(*leaf)["children"][0];
    }
    err = SceneLoader::Validate(huge, "huge.json");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("nested deeper than"), std::string::npos);
}

TEST(SceneLimits, APrefabThatContainsItselfIsRefused) {
    coretest::RegisterCoreTestTypes();
    Engine engine;
    Prefab::FromJson("loop.json", json::parse(R"({"objects": [{"name": "L", "children": [{"prefab": "loop.json"}]}]})"));
    auto err = SceneLoader::Validate(json::parse(R"({"objects": [{"prefab": "loop.json"}]})"), "scene.json");
    Prefab::ClearCache();
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("prefab instances nested deeper than 8 levels"), std::string::npos) << *err;
    EXPECT_NE(err->find("loop.json"), std::string::npos) << *err;
}

TEST(JsonText, DepthIsCountedOutsideStringsOnly) {
    std::string err;
    EXPECT_TRUE(CheckJsonDepth("{\"a\": \"[[[[[[[[[[\\\"[[[[\"}", 2, err)) << err;
    EXPECT_FALSE(CheckJsonDepth("[[\n [x]]]", 2, err));
    EXPECT_EQ(err, "line 2, column 2: nested deeper than 2 levels of lists and objects");
    // An escaped backslash ends before the quote: what follows the string counts again.
    EXPECT_FALSE(CheckJsonDepth(R"({"a": "x\\", "b": [[1]]})", 2, err));
    EXPECT_EQ(err, "line 1, column 20: nested deeper than 2 levels of lists and objects");
    EXPECT_TRUE(CheckJsonDepth("[\"[[[\\", 2, err)) << "text that ends inside a string is the parser's to report";
    json doc;
    EXPECT_FALSE(ParseJson("{\"a\": 1e999999}", doc, err));
    EXPECT_FALSE(ParseJson("", doc, err));
    EXPECT_TRUE(ParseJson("{\"a\": [1, {\"b\": null}]}", doc, err)) << err;
}
