// Scene and prefab documents: every field kind, references, validation errors, clones, prefab
// instances, by-name messages and background loads.
#include "CoreTestTypes.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

using namespace eng;
using namespace coretest;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// These tests feed JSON scenes and prefabs to the loader and check the objects that come out, or
// the message when a document is refused. SetUp puts two prefabs made in memory into the prefab
// cache under paths of their own, so that scenes can name them with no file on disk; TearDown
// empties that cache because it is static and would carry over into the next test. Load registers
// a document under a name and builds it at once, after which tests fetch objects with Find. Probe
// records calls in the shared CallLog(), which is cleared before each test, while Everything and
// Chooser supply the fields under test.
class SceneData : public ::testing::Test {
protected:
    SceneData() { RegisterCoreTestTypes(); }
    void SetUp() override {
        CallLog().clear();
        Prefab::FromJson("test/bolt.json", json::parse(R"({"objects": [
            {"name": "Bolt", "tag": "Obstacle", "components": [{"type": "Probe", "label": "bolt", "counter": 7}],
             "children": [{"name": "Tip", "transform": {"position": [0, 1, 0]}}]}]})"));
        // Has Probes both on the root and two levels down, at Board/Words, so that overrides by
        // path have something to reach. Their differing labels and counters show which one was
        // changed.
        Prefab::FromJson("test/sign.json", json::parse(R"({"objects": [
            {"name": "Sign", "components": [{"type": "Probe", "label": "sign", "counter": 7}],
             "children": [{"name": "Board", "children": [{"name": "Words", "components": [{"type": "Probe", "label": "words", "counter": 2}]}]}]}]})"));
    }
    void TearDown() override { Prefab::ClearCache(); }
    // The result is null whether or not the load worked; callers look up what they need by name. A
    // failure is reported with the loader's message but does not stop the test.
    GameObject *Load(const char *inName, const char *inDoc) {
        engine.scenes().RegisterInline(inName, json::parse(inDoc));
        std::string err;
        EXPECT_TRUE(engine.scenes().LoadNow(inName, &err)) << err;
        return nullptr;
    }
    Engine engine;
};

// Holder refers to ids 3 and 4 before the objects bearing them appear, so references can be
// settled only once the whole document is known. Id 3 is used both as an object and as a Probe,
// and id 4 stands for a transform.
const char *kEverything = R"({"objects": [
  {"id": 1, "name": "Holder", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Everything", "id": 2,
      "flag": true, "number": 42, "amount": 2.5, "text": "hello", "where": [1, -2, 3.5], "tint": "#FF8000",
      "mood": "Angry", "other": 3, "probe": 3, "spot": 4, "list": [1, 2, 3],
      "pairs": [{"Target": 3, "ReTarget": 4}], "curve": [[0, 0], [1, 10]],
      "onDone": [{"target": 3, "op": "Add", "arg": 5}, {"target": 4, "op": "SetActive", "arg": false}],
      "blueprint": "test/bolt.json"}]},
  {"id": 3, "name": "Target", "components": [{"type": "Probe", "label": "t"}],
   "children": [{"id": 4, "name": "Spot", "transform": {"position": [0, 5, 0]}}]}
]})";

} // namespace

TEST_F(SceneData, EveryFieldKindLoadsFromData) {
    Load("all", kEverything);
    auto *e = Find("Holder")->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->number, 42);
    EXPECT_FLOAT_EQ(e->amount, 2.5f);
    EXPECT_EQ(e->text, "hello");
    EXPECT_EQ(e->where, Vec3(1, -2, 3.5f));
    // The green part of #FF8000 is hex 80, which is 128 of 255, about 0.502.
    EXPECT_FLOAT_EQ(e->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(e->mood, Mood::Angry);
    GameObject *target = Find("Target");
    EXPECT_EQ(e->other.Get(), target);
    EXPECT_EQ(e->probe.Get(), target->GetComponent<Probe>()) << "an object id coerces to its component";
    EXPECT_EQ(e->spot.Get(), Find("Spot")->transform()) << "an object id coerces to its transform";
    EXPECT_EQ(e->list, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(e->pairs.size(), 1u);
    EXPECT_EQ(e->pairs[0].Target.Get(), target);
    // The curve runs from 0 at time 0 to 10 at time 1, so halfway it gives 5.
    EXPECT_NEAR(e->curve.Evaluate(0.5f), 5.0f, 1e-4f);
    ASSERT_TRUE(e->blueprint);
    EXPECT_EQ(e->transform()->position(), Vec3(1, 2, 3));
    // A yaw of 90 degrees turns forward to +x. The length of the difference is checked instead of
    // equality, since the rotation leaves rounding errors.
    EXPECT_NEAR((e->transform()->forward() - Vec3(1, 0, 0)).Length(), 0.0f, 1e-5f);

    // Runs both bound entries: Add brings the counter from 0 to 5, and SetActive turns Spot off,
    // after which Find no longer sees it.
    e->onDone.Invoke();
    EXPECT_EQ(target->GetComponent<Probe>()->counter, 5);
    EXPECT_FALSE(Find("Spot")) << "SetActive(false) through a bound callback";
}

TEST_F(SceneData, BadDataFailsWithOneClearMessageAndLeavesNothingBehind) {
    struct Row {
        const char *what;
        const char *doc;
        // Fragments that must each occur somewhere in the message. They are searched for one by
        // one, so the wording between them is free to change.
        std::vector<const char *> mustMention;
    };
    // Each document has a single mistake, so the message can be tied to it. In the nested field
    // row the first Target is null, which is accepted, so the message has to name index 1. In the
    // wrong component row id 1 does exist, but that object carries no Probe.
    const Row rows[] = {
        {"unknown field", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "lable": "x"}]}]}]})",
         {"bad.json", "A/B", "Probe.lable", "unknown field"}},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "counter": "three"}]}]})",
         {"A", "Probe.counter", "expected an integer"}},
        {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "other": 99}]}]})",
         {"A", "Everything.other", "dangling reference"}},
        {"nested field", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "pairs": [{"Target": null}, {"Target": "x"}]}]}]})",
         {"Everything.pairs[1].Target", "expected an object id"}},
        {"reference to the wrong component", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Everything", "probe": 1}]}]})",
         {"Everything.probe", "has no Probe"}},
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"A", "components[0]", "Nope"}},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", {"A", "colour"}},
        {"missing prefab", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "blueprint": "no/such.json"}]}]})",
         {"Everything.blueprint", "no/such.json"}},
        {"duplicate id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})", {"B", "duplicate id"}},
        {"bad callback operation", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Everything", "onDone": [{"target": 1, "op": "Fly"}]}]}]})",
         {"Everything.onDone[0]", "Fly"}},
        {"not a scene", R"([1, 2])", {"objects"}},
    };
    GameObject::Create("Survivor");
    // Counted with Survivor in place, so a refused document that removed existing objects would
    // show up just as one that left new ones behind.
    size_t before = engine.world().ObjectCount();
    size_t live = ObjectTable::LiveCount();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // The second argument is the name that messages give to the document; the first row looks
        // for it.
        auto err = SceneLoader::Validate(json::parse(r.doc), "bad.json");
        ASSERT_TRUE(err.has_value());
        for (const char *m : r.mustMention) EXPECT_NE(err->find(m), std::string::npos) << *err;
        EXPECT_EQ(engine.world().ObjectCount(), before);
        EXPECT_EQ(ObjectTable::LiveCount(), live) << "half-built objects must be freed";
    }
}

TEST_F(SceneData, ALazyPrefabIsReadWhenUsedAndSaysWhyItCannotBe) {
    const std::string oldRoot = Content::Root();
    // The process id keeps test processes running at the same time out of each other's folder. The
    // folder is emptied first in case an earlier process had the same id.
    const fs::path dir = fs::temp_directory_path() / ("throttle-lazy-prefab-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The JSON breaks off inside the list, so this file exists but cannot be parsed. The stream is
    // a temporary that closes at the end of the statement, so the text is on disk before anything
    // reads it.
    std::ofstream(dir / "bad.json") << R"({"objects": [)";
    Content::SetRoot(dir.string());
    // Not one of the files exists or is valid when the scene loads: only the one used at once is read.
    Load("lazy", R"({"objects": [{"name": "C", "components": [{"type": "Chooser",
        "choices": ["later.json", "bad.json", "missing.json", ""]}]}]})");
    auto *c = Find("C")->GetComponent<Chooser>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->choices.size(), 4u);
    // Written only after the scene has loaded, so the Load below can succeed only if the file is
    // read at that moment.
    std::ofstream(dir / "later.json") << R"({"objects": [{"name": "Later"}]})";
    std::string error;
    auto later = c->choices[0].Load(&error);
    ASSERT_NE(later, nullptr) << error;
    EXPECT_EQ(later->path(), "later.json");
    const struct {
        size_t index;
        std::string error;
    } cases[] = {{1, "cannot load prefab \"bad.json\": not valid JSON"},
                 {2, "cannot load prefab \"missing.json\": file not found"},
                 {3, ""}};
    for (const auto &k : cases) {
        error.clear();
        EXPECT_EQ(c->choices[k.index].Load(&error), nullptr) << k.index;
        // Only the start is compared, which lets the loader add detail after the expected text.
        EXPECT_EQ(error.substr(0, k.error.size()), k.error) << error;
        // An expected text of length zero would match any message in the check above, so this one
        // makes sure that a message is there exactly when one is expected.
        EXPECT_EQ(error.empty(), k.error.empty()) << error;
    }

    // What can be told without the file is told at load: a path out of the content folder. A prefab
    // used at once is still read at load.
    const struct {
        const char *doc, *message;
    } refused[] = {
        {R"({"objects": [{"name": "C", "components": [{"type": "Chooser", "choices": ["later.json", "../x.json"]}]}]})",
         "Chooser.choices[1]: cannot load prefab \"../x.json\": not a path inside the content folder"},
        {R"({"objects": [{"name": "C", "components": [{"type": "Chooser", "choices": ["/etc/passwd"]}]}]})",
         "Chooser.choices[0]: cannot load prefab \"/etc/passwd\": not a path inside the content folder"},
        {R"({"objects": [{"name": "C", "components": [{"type": "Chooser", "now": "missing.json"}]}]})",
         "Chooser.now: cannot load prefab \"missing.json\": file not found"},
    };
    for (const auto &r : refused) {
        auto err = SceneLoader::Validate(json::parse(r.doc), "chooser.json");
        ASSERT_TRUE(err.has_value()) << r.doc;
        EXPECT_NE(err->find(r.message), std::string::npos) << *err;
    }
    // The root is static and outlasts this test, so the old one is put back before the folder
    // goes.
    Content::SetRoot(oldRoot);
    fs::remove_all(dir);
}

TEST_F(SceneData, ALoadedSceneLetsGoOfTheDocumentsOnlyItsBuildNeeded) {
    const std::string oldRoot = Content::Root();
    const fs::path dir = fs::temp_directory_path() / ("throttle-release-prefab-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "placed.json") << R"({"objects": [{"name": "Placed"}]})";
    std::ofstream(dir / "held.json") << R"({"objects": [{"name": "Held"}]})";
    Content::SetRoot(dir.string());
    // Uses three prefabs in three ways: placed.json is only instantiated, test/bolt.json exists
    // only in memory, and held.json stays referenced by a field of the Chooser.
    Load("release", R"({"objects": [{"prefab": "placed.json", "name": "P"}, {"prefab": "test/bolt.json", "name": "B"},
        {"name": "C", "components": [{"type": "Chooser", "now": "held.json"}]}]})");
    ASSERT_NE(Find("P"), nullptr);
    ASSERT_NE(Find("B"), nullptr);
    auto *c = Find("C")->GetComponent<Chooser>();
    ASSERT_NE(c, nullptr);
    // A prefab a component holds stays the one loaded; a file only the build read is read again.
    std::ofstream(dir / "placed.json") << R"({"objects": [{"name": "Placed again"}]})";
    // Both files now differ from what the scene was built from, so the loads below show whether a
    // document came from memory or from disk.
    std::ofstream(dir / "held.json") << R"({"objects": [{"name": "Held again"}]})";
    // The same object must come back although the file has changed, so the component and later
    // callers share one prefab.
    EXPECT_EQ(Prefab::Load("held.json").get(), c->now.get());
    auto placed = Prefab::Load("placed.json");
    ASSERT_NE(placed, nullptr);
    // The new name proves that the document from the build was let go and the file read a second
    // time.
    EXPECT_EQ(placed->document()["objects"][0]["name"], "Placed again");
    // One made in memory could not be read again: it stays.
    EXPECT_NE(Prefab::Load("test/bolt.json"), nullptr);
    Content::SetRoot(oldRoot);
    fs::remove_all(dir);
}

TEST_F(SceneData, AFailedSceneLoadKeepsTheCurrentScene) {
    Load("good", R"({"objects": [{"name": "Here"}]})");
    // The counter is an integer field, so 1.5 is refused.
    engine.scenes().RegisterInline("broken", json::parse(R"({"objects": [{"name": "X", "components": [{"type": "Probe", "counter": 1.5}]}]})"));
    LogCapture log;
    engine.scenes().LoadScene("broken");
    // LoadScene only asks for the load; the document is tried at the end of this frame, so the
    // error can be logged only here.
    engine.RunFrames(1);
    EXPECT_NE(Find("Here"), nullptr);
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "good");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Probe.counter"));
}

TEST_F(SceneData, PrefabInstancesAndOverrides) {
    // The instance is given id 5 in the scene, which lets Watcher refer to it like any other
    // object. Its own children are added to those of the prefab.
    Load("withPrefab", R"({"objects": [
        {"id": 5, "prefab": "test/bolt.json", "name": "Bolt A", "transform": {"position": [10, 0, 0]},
         "set": {"Probe": {"counter": 3}}, "children": [{"name": "Extra"}]},
        {"name": "Watcher", "components": [{"type": "Everything", "other": 5}]}]})");
    GameObject *a = Find("Bolt A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Obstacle");
    // The prefab says 7 and the instance says 3; the override wins.
    EXPECT_EQ(a->GetComponent<Probe>()->counter, 3);
    // Tip comes from the prefab and Extra from the instance.
    EXPECT_EQ(a->transform()->childCount(), 2);
    // Tip sits at (0, 1, 0) under a root that the instance moved to (10, 0, 0), which makes (10,
    // 1, 0) in the world.
    EXPECT_EQ(a->transform()->Find("Tip")->position(), Vec3(10, 1, 0));
    EXPECT_EQ(Find("Watcher")->GetComponent<Everything>()->other.Get(), a);
}

TEST_F(SceneData, AnInstanceOverridesFieldsOfTheRootAndOfDescendantsByPath) {
    // In a key of "set" the last part is the component type and the parts before it lead down from
    // the root through child names. "Probe" alone is therefore the root's own, and
    // "Board/Words/Probe" the one two levels down.
    Load("signs", R"({"objects": [
        {"prefab": "test/sign.json", "name": "Sign A", "set": {"Probe": {"label": "a"}, "Board/Words/Probe": {"label": "words A"}}},
        {"prefab": "test/sign.json", "name": "Sign B"}]})");
    auto words = [&](const char *inSign) { return Find(inSign)->transform()->Find("Board")->Find("Words")->gameObject()->GetComponent<Probe>(); };
    ASSERT_NE(Find("Sign A"), nullptr);
    EXPECT_EQ(Find("Sign A")->GetComponent<Probe>()->label, "a");
    EXPECT_EQ(words("Sign A")->label, "words A");
    EXPECT_EQ(words("Sign A")->counter, 2) << "only the field named changes";
    EXPECT_EQ(Find("Sign B")->GetComponent<Probe>()->label, "sign") << "another instance keeps the prefab's values";
    EXPECT_EQ(words("Sign B")->label, "words");
}

TEST_F(SceneData, AnInstanceMaySwitchAComponentOfThePrefabOff) {
    // "enabled" is accepted next to the reflected fields although it belongs to the entry of a
    // component.
    Load("switched", R"({"objects": [
        {"prefab": "test/sign.json", "name": "Quiet", "set": {"Board/Words/Probe": {"enabled": false, "label": "quiet"}}},
        {"prefab": "test/sign.json", "name": "Loud"}]})");
    Probe *quiet = Find("Quiet")->transform()->Find("Board/Words")->gameObject()->GetComponent<Probe>();
    Probe *loud = Find("Loud")->transform()->Find("Board/Words")->gameObject()->GetComponent<Probe>();
    EXPECT_FALSE(quiet->enabled());
    // This also gives the count below its meaning: calls are logged under the label, so a label
    // left at "words" would make the search for "quiet" find nothing whatever had happened.
    EXPECT_EQ(quiet->label, "quiet");
    EXPECT_TRUE(loud->enabled());
    const std::vector<std::string> &log = CallLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "quiet.OnEnable"), 0) << "a switched-off component is never enabled";
    // The number 1 does not pass for true; the value has to be a JSON bool.
    auto err = SceneLoader::Validate(json::parse(R"({"objects": [{"prefab": "test/sign.json", "set": {"Probe": {"enabled": 1}}}]})"), "bad.json");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("set.Probe.enabled: expected a bool"), std::string::npos) << *err;
}

TEST_F(SceneData, AnOverrideOfAChildThatIsNotThereNamesThePath) {
    // The first two rows stop at a missing child, and the message gives the path down to that
    // child. In the third the child exists without the component, and in the last the component
    // exists without the field.
    const struct {
        const char *set;
        const char *mustMention;
    } rows[] = {{R"({"Nib/Probe": {"label": "x"}})", "the prefab has no child \"Nib\""},
                {R"({"Board/Nib/Probe": {"label": "x"}})", "the prefab has no child \"Board/Nib\""},
                {R"({"Board/Words/Everything": {"number": 1}})", "\"Board/Words\" has no Everything"},
                {R"({"Board/Words/Probe": {"lable": "x"}})", "Probe.lable"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.set);
        const std::string doc = std::string(R"({"objects": [{"prefab": "test/sign.json", "name": "B", "set": )") + r.set + "}]}";
        auto err = SceneLoader::Validate(json::parse(doc), "over.json");
        ASSERT_TRUE(err.has_value());
        EXPECT_NE(err->find(r.mustMention), std::string::npos) << *err;
    }
}

TEST_F(SceneData, InstantiatePrefabAtAPose) {
    auto prefab = Prefab::Load("test/bolt.json");
    ASSERT_TRUE(prefab);
    // The pose given here replaces that of the prefab's root, and the name gains "(Clone)".
    GameObject *g = Instantiate(*prefab, Vec3(120, 4, 0), Quat::Euler(0, 90, 0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), "Bolt(Clone)");
    EXPECT_EQ(g->transform()->position(), Vec3(120, 4, 0));
    // The entries already carry the label "bolt", so fields are filled in before Awake. No Start
    // is expected because no frame has run.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"bolt.Awake", "bolt.OnEnable"}));
}

TEST_F(SceneData, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
    Load("all", kEverything);
    GameObject *outside = GameObject::Create("Outside");
    GameObject *root = GameObject::Create("Root");
    GameObject *child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    auto *e = root->AddComponent<Everything>();
    // One reference points inside the tree to be copied and the next one outside it; the copy has
    // to treat them differently.
    e->other = child;
    e->spot = outside->transform();
    e->number = 9;
    // The callback is bound to a Probe on the child, so its target also lies inside the copied
    // tree.
    e->onDone.Add(child->AddComponent<Probe>(), "Bump");

    GameObject *copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto *ce = copy->GetComponent<Everything>();
    ASSERT_NE(ce, nullptr);
    EXPECT_EQ(ce->number, 9);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject *copiedChild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(ce->other.Get(), copiedChild) << "a reference inside the tree points into the copy";
    EXPECT_EQ(ce->spot.Get(), outside->transform()) << "a reference outside the tree is kept";
    // Invoked on the copy, so the copied child's counter goes from 0 to 1 and the original stays
    // at 0. A callback still bound to the original would show the reverse.
    ce->onDone.Invoke();
    EXPECT_EQ(copiedChild->GetComponent<Probe>()->counter, 1);
    EXPECT_EQ(child->GetComponent<Probe>()->counter, 0);
}

TEST_F(SceneData, MessagesByNameToAnObjectAndASubtree) {
    Load("msg", R"({"objects": [{"name": "Top", "components": [{"type": "Probe", "label": "top"}, {"type": "Waiter"}],
        "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "kid"}]},
                     {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]}]}]})");
    GameObject *top = Find("Top");
    CallLog().clear();
    top->SendMessage("Say", Value("hi"));
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"top.Say(hi)"}));
    CallLog().clear();
    // Reaches Top and then Kid; Off is inactive and gets nothing.
    top->BroadcastMessage("Say", Value("all"));
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"top.Say(all)", "kid.Say(all)"}));
    LogCapture log;
    top->SendMessage("Nobody");  // no receiver required: nothing happens
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The third argument demands a receiver, so the same message that passed silently above now
    // logs one error.
    top->SendMessage("Nobody", {}, true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    top->SendMessage("Add", Value(4));
    EXPECT_EQ(top->GetComponent<Probe>()->counter, 4);
    // Upwards: the object, then each ancestor, nearest first.
    CallLog().clear();
    Find("Kid")->SendMessageUpwards("Say", Value("up"));
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"kid.Say(up)", "top.Say(up)"}));
}

namespace {
/// A component with a field named like the entry's own "type" key.
class Counter : public Behaviour {
    ENG_COMPONENT(Counter, Behaviour)
public:
    // The field "type" has the same name as the key that says which component an entry makes, so
    // data has to write it as "$type".
    static void Reflect(TypeBuilder<Counter> &t) { t.Field("type", &Counter::type).Field("count", &Counter::count); }
    std::string type = "coins";
    int count = 0;
};
ENG_DEFINE_COMPONENT(Counter)
} // namespace

TEST_F(SceneData, AFieldNamedLikeAnEntryKeyIsWrittenWithADollar) {
    // Counter is private to these tests and RegisterCoreTestTypes does not know it, so it has to
    // be registered here before a scene can name it.
    TypeRegistry::Add<Counter>();
    Load("dollar", R"({"objects": [{"name": "Label", "components": [{"type": "Counter", "$type": "medic", "count": 2}]}]})");
    auto *c = Find("Label")->GetComponent<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, "medic");
    // Copying has to keep the field and the entry's key apart as well, or the copy would lose
    // "medic" or become the wrong type.
    GameObject *copy = Instantiate(Find("Label"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Counter>()->type, "medic") << "a copy keeps it";
    EXPECT_EQ(copy->GetComponent<Counter>()->count, 2);
}

TEST_F(SceneData, BackgroundLoadReportsProgressAndHoldsActivation) {
    Load("start", R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]}]})");
    // A scene big enough to need several frames to build.
    json big = json::parse(R"({"objects": []})");
    // Makes N0 to N599, each with one Probe, so the first and last names can show whether the
    // whole scene is there.
    for (int i = 0; i < 600; ++i) big["objects"].push_back({{"name", "N" + std::to_string(i)}, {"components", json::array({{{"type", "Probe"}, {"label", "n"}}})}});
    engine.scenes().RegisterInline("big", big);
    auto op = engine.scenes().LoadSceneAsync("big");
    // Set before the first frame runs, so the build cannot go live however soon it finishes.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 20; ++i) {
        engine.RunFrames(1);
        seen.push_back(op->progress());
    }
    // Progress may stand still but must not fall from one frame to the next.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Below 0.9 after one frame means that the build was spread over several frames.
    EXPECT_LT(seen.front(), 0.9f) << "progress moves through the build";
    EXPECT_FLOAT_EQ(seen.back(), 0.9f) << "a finished build waits at 0.9";
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(Find("Old"), nullptr);
    EXPECT_EQ(Find("N0"), nullptr) << "staged objects are invisible";
    // Building a staged object must not wake it; Awake waits for activation.
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "n.Awake"), 0);

    op->allowSceneActivation = true;
    // The build is already complete, so a single frame is enough to swap the scenes.
    engine.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(Find("Old"), nullptr);
    EXPECT_NE(Find("N599"), nullptr);
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "big");
}

TEST_F(SceneData, RoutineWaitsForABackgroundLoad) {
    engine.scenes().RegisterInline("next", json::parse(R"({"objects": [{"name": "Arrived"}]})"));
    GameObject *keeper = GameObject::Create("Keeper");
    // The load replaces the scene, and the routine runs on this object, so it has to survive the
    // change to see the end of the wait.
    DontDestroyOnLoad(keeper);
    auto *w = keeper->AddComponent<Waiter>();
    // The Waiter comes in as a parameter because a coroutine keeps its parameters in its own
    // frame, whereas a capture would stay in the lambda object.
    auto loader = [](Waiter *self) -> Routine {
        auto op = Engine::Get().scenes().LoadSceneAsync("next");
        co_await WaitFor(op);
        // Looks for the object as soon as the wait ends, so "missing" would mean that the routine
        // resumed before the new scene was active.
        self->events.push_back(Find("Arrived") ? "arrived" : "missing");
    };
    w->StartRoutine(loader(w));
    // Leaves some room for the load and the resumption; the test does not fix the frame in which
    // they happen. The check below also requires that the routine got there just once.
    engine.RunFrames(5);
    EXPECT_EQ(w->events, (std::vector<std::string>{"arrived"}));
}
