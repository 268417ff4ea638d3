// Scene inheritance: a scene that is another with objects added in front and fields overridden,
// through a prefab instance's insides too; and the errors that name what is wrong.
#include "CoreTestTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInheritance.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

using namespace eng;
using namespace coretest;
using nlohmann::json;

namespace {

// Fixture whose scene files live in an in-memory map, so a base is looked up in `files` and not on
// disk. A test passes its derived document either to Load, which expands, registers and builds it
// so that the live objects can be inspected, or to ErrorOf, which stops after expansion and hands
// back the message. The base has two roots, First and Canvas, and Canvas holds both a prefab
// instance and a plain object, so overrides can be tried on either kind.
class SceneInheritanceTest : public ::testing::Test {
protected:
    SceneInheritanceTest() { RegisterCoreTestTypes(); }
    void SetUp() override {
        // Tests read the log from index 0 as the first wake-up of their own load, so entries from
        // an earlier test must go.
        CallLog().clear();
        Prefab::FromJson("test/panel.json", json::parse(R"({"objects": [
            {"name": "Panel", "components": [{"type": "Probe", "label": "panel", "counter": 1}],
             "children": [{"name": "Button", "components": [{"type": "Probe", "label": "button", "counter": 2}]}]}]})"));
        // Ids 1 to 5 are taken here, 5 by a component and not an object. The tests lean on this:
        // 100 and 50 are free, 4 clashes, and 5 can be referred to from an added object.
        files["scenes/base.json"] = json::parse(R"({"objects": [
            {"id": 1, "name": "First", "components": [{"type": "Probe", "label": "first", "counter": 5}]},
            {"id": 2, "name": "Canvas", "children": [
                {"id": 3, "prefab": "test/panel.json", "name": "Card"},
                {"id": 4, "name": "Plain", "components": [{"type": "Probe", "id": 5, "label": "plain"}]}]}]})");
    }
    // The prefab cache is static and outlives the fixture; clearing it keeps this panel out of
    // other tests.
    void TearDown() override { Prefab::ClearCache(); }

    // The document is always presented as scenes/derived.json, which is the name errors carry and
    // the path that counts as inheriting itself. The loader returns a copy, so expansion cannot
    // alter the map, and its SceneLoadError for a missing path reaches the caller.
    json Expand(const json &inDoc) {
        return SceneInheritance::Expand(inDoc, "scenes/derived.json", [this](const std::string &inPath) {
            auto it = files.find(inPath);
            if (it == files.end()) throw SceneLoadError(inPath + ": file not found");
            return it->second;
        });
    }
    // An empty result means expansion succeeded, so an error case that wrongly passes fails its
    // text search. Other exception types are not caught and fail the test by escaping.
    std::string ErrorOf(const json &inDoc) {
        try {
            Expand(inDoc);
        } catch (SceneLoadError &e) {
            return e.what();
        }
        return "";
    }
    // ASSERT_TRUE needs a void function and returns only from Load: after a failed load the
    // calling test still runs on.
    void Load(const json &inDoc) {
        engine.scenes().RegisterInline("derived", Expand(inDoc));
        std::string err;
        ASSERT_TRUE(engine.scenes().LoadNow("derived", &err)) << err;
    }

    std::map<std::string, json> files;
    Engine engine;
};

} // namespace

// With no "before" key the additions go ahead of both base roots: Added, First, Canvas.
TEST_F(SceneInheritanceTest, AddedObjectsComeFirstAndWakeFirst) {
    Load(json::parse(R"({"inherits": "scenes/base.json",
        "objects": [{"id": 100, "name": "Added", "components": [{"type": "Probe", "label": "added"}, {"type": "Everything", "probe": 5}]}]})"));
    std::vector<GameObject *> roots;
    World::Get().GetRootObjects(-2, roots);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name(), "Added");
    EXPECT_EQ(roots[1]->name(), "First");
    // Stops the test here if the log is too short, since indexing an empty log is undefined.
    ASSERT_GE(CallLog().size(), 2u);
    EXPECT_EQ(CallLog()[0], "added.Awake");
    // Its reference to an id of the base resolves: one id space.
    EXPECT_EQ(Find("Added")->GetComponent<Everything>()->probe.Get(), Find("Plain")->GetComponent<Probe>());
}

// The addition lands between the two base roots, giving First, Added, Canvas. It also carries no
// id, so an added object may leave it out.
TEST_F(SceneInheritanceTest, BeforeNamesTheRootTheAdditionsGoInFrontOf) {
    Load(json::parse(R"({"inherits": "scenes/base.json", "before": "Canvas",
        "objects": [{"name": "Added", "components": [{"type": "Probe", "label": "added"}]}]})"));
    std::vector<GameObject *> roots;
    World::Get().GetRootObjects(-2, roots);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name(), "First");
    EXPECT_EQ(roots[1]->name(), "Added");
    EXPECT_EQ(roots[2]->name(), "Canvas");
    // Wake order follows the position in the merged list, not which document an object came from.
    EXPECT_EQ(CallLog()[0], "first.Awake");
}

// Each key is a path of object names ending in a component type. Below Canvas/Card the path enters
// the prefab, where the root answers to the instance's name Card and not to its own name Panel,
// while Button keeps the name it has in the prefab.
TEST_F(SceneInheritanceTest, OverridesReachPlainObjectsAndPrefabInsides) {
    Load(json::parse(R"({"inherits": "scenes/base.json",
        "objects": [{"id": 100, "name": "Added"}],
        "set": {"First/Probe": {"counter": 9},
                "Canvas/Card/Probe": {"label": "card"},
                "Canvas/Card/Button/Probe": {"counter": 40, "label": "pressed"},
                "Canvas/Plain/Probe": {"label": "renamed"}}})"));
    // The base said 5.
    EXPECT_EQ(Find("First")->GetComponent<Probe>()->counter, 9);
    EXPECT_EQ(Find("Card")->GetComponent<Probe>()->label, "card");
    EXPECT_EQ(Find("Card")->GetComponent<Probe>()->counter, 1) << "the prefab's own value stays where nothing is said";
    EXPECT_EQ(Find("Button")->GetComponent<Probe>()->counter, 40);
    EXPECT_EQ(Find("Button")->GetComponent<Probe>()->label, "pressed");
    EXPECT_EQ(Find("Plain")->GetComponent<Probe>()->label, "renamed");
}

// Additions stack outermost first: Top, then Middle, then the base's First and Canvas, four roots
// in all. The middle scene's override (counter 5 to 6) survives because the outer one touches only
// Plain.
TEST_F(SceneInheritanceTest, ABaseMayInheritInTurn) {
    // Must be in the map before Load, because expanding the outer scene asks the loader for it.
    files["scenes/middle.json"] = json::parse(R"({"inherits": "scenes/base.json",
        "objects": [{"id": 50, "name": "Middle"}], "set": {"First/Probe": {"counter": 6}}})");
    Load(json::parse(R"({"inherits": "scenes/middle.json", "objects": [{"name": "Top"}], "set": {"Canvas/Plain/Probe": {"label": "x"}}})"));
    std::vector<GameObject *> roots;
    World::Get().GetRootObjects(-2, roots);
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_EQ(roots[0]->name(), "Top");
    EXPECT_EQ(roots[1]->name(), "Middle");
    EXPECT_EQ(Find("First")->GetComponent<Probe>()->counter, 6);
    EXPECT_EQ(Find("Plain")->GetComponent<Probe>()->label, "x");
}

// Expansion changes nothing when there is no "inherits" key; json equality compares the whole tree
// by value.
TEST_F(SceneInheritanceTest, ADocumentWithoutInheritsComesBackAsItIs) {
    json plain = files["scenes/base.json"];
    EXPECT_FALSE(SceneInheritance::Inherits(plain));
    EXPECT_EQ(Expand(plain), plain);
}

TEST_F(SceneInheritanceTest, ErrorsNameTheFileAndWhatIsWrong) {
    struct Case {
        const char *doc;
        const char *expected;
    };
    // Cases run from finding the base, through the document's own keys and ids, to override paths.
    // Id 4 clashes with Plain in the base, and "First" alone fails because no component type
    // follows the object name. An override with no fields still has its path checked, as
    // Canvas/Missing/Probe shows.
    const Case cases[] = {
        {R"({"inherits": "scenes/none.json"})", "scenes/none.json: file not found"},
        {R"({"inherits": 3})", "scenes/derived.json: inherits: expected a content path"},
        {R"({"inherits": "scenes/base.json", "extra": 1})", "unknown top-level key \"extra\""},
        {R"({"inherits": "scenes/base.json", "objects": [{"id": 4, "name": "Clash"}]})", "id 4 is already used by \"scenes/base.json\""},
        {R"({"inherits": "scenes/base.json", "set": {"Nobody/Probe": {"counter": 1}}})", "set.Nobody/Probe: the base scene has no root object \"Nobody\""},
        {R"({"inherits": "scenes/base.json", "set": {"Canvas/Missing/Probe": {}}})", "\"Canvas\" has no child \"Missing\""},
        {R"({"inherits": "scenes/base.json", "set": {"Canvas/Plain/Camera": {}}})", "\"Canvas/Plain\" has no Camera"},
        {R"({"inherits": "scenes/base.json", "set": {"First": {}}})", "expected a path of object names followed by a component type"},
        {R"({"inherits": "scenes/base.json", "set": {"First/Probe": 3}})", "expected an object of fields"},
        {R"({"inherits": "scenes/derived.json"})", "inherits itself"},
        {R"({"inherits": "scenes/base.json", "before": "Nobody"})", "before: the base scene has no root object \"Nobody\""},
    };
    // Gives the loader an answer for the derived path, so the self-inheriting case cannot end as
    // "file not found".
    files["scenes/derived.json"] = json::parse(R"({"inherits": "scenes/derived.json"})");
    for (const Case &c : cases) {
        std::string err = ErrorOf(json::parse(c.doc));
        // A substring match, so a case may leave out the file name in front of its message.
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.doc << "\n  gave: " << err;
    }
}

// Expand must not throw here, unlike for Canvas/Missing, where the missing child is in the base
// document itself. The error comes back through LoadNow's string instead.
TEST_F(SceneInheritanceTest, AnOverrideInsideAPrefabThatIsNotThereFailsWhenBuilt) {
    // The path below a prefab instance is checked by the instance itself when the scene is built.
    engine.scenes().RegisterInline("derived", Expand(json::parse(R"({"inherits": "scenes/base.json",
        "set": {"Canvas/Card/Nothing/Probe": {"counter": 1}}})")));
    std::string err;
    EXPECT_FALSE(engine.scenes().LoadNow("derived", &err));
    EXPECT_NE(err.find("the prefab has no child \"Nothing\""), std::string::npos) << err;
}
