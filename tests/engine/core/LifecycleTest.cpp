// The component lifecycle as logs of calls, compared with the expected order.
#include "CoreTestTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace eng;
using namespace coretest;
using Log = std::vector<std::string>;

namespace {

// Each test drives a real Engine over a few objects carrying Probe components, whose lifecycle
// calls append "label.Method" lines to the log shared through CallLog(). Take empties that log, so
// a test drops the calls of its own setup and compares only what follows. This tree holds one of
// each state: a1 and b are enabled on active objects, a2 is disabled on an active object, and c is
// enabled on an inactive child.
const char *kTree = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a1"}, {"type": "Probe", "label": "a2", "enabled": false}],
   "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]},
                {"name": "C", "active": false, "components": [{"type": "Probe", "label": "c"}]}]}
]})";

class Lifecycle : public ::testing::Test {
public:
    // The member initializers run before this body, so the engine exists before the test types are
    // registered; what matters is that they are registered before a scene names them.
    Lifecycle() { RegisterCoreTestTypes(); }
    void SetUp() override { CallLog().clear(); }
    void TearDown() override { CallLog().clear(); }
    // Hands over the log and leaves an empty one in its place, so the next comparison sees only
    // calls made after this one.
    Log Take() { return std::exchange(CallLog(), {}); }
    // The index follows the order of the components on the object, so ("A", 1) is a2; at() throws
    // when the object has fewer Probes. The object must exist, as the result of FindAny is used
    // unchecked.
    Probe *ProbeOn(const char *inObject, int inIndex = 0) {
        std::vector<Probe *> ps;
        FindAny(inObject)->GetComponents(ps);
        return ps.at(inIndex);
    }
    // Goes through the Probes, inactive ones included, because Find does not see inactive objects
    // such as C. An object without a Probe is therefore not found and gives null.
    GameObject *FindAny(const char *inName) {
        for (Component *c : World::Get().FindObjectsOfType<Probe>(true))
            if (c->gameObject()->name() == inName) return c->gameObject();
        return nullptr;
    }
    void LoadTree() {
        Engine::Get().scenes().RegisterInline("tree", nlohmann::json::parse(kTree));
        // A failed ASSERT in a helper returns from the helper only; the calling case still runs
        // on.
        ASSERT_TRUE(Engine::Get().scenes().LoadNow("tree"));
    }
    void Restart() {
        // The old engine has to go first: assigning straight away would build the new one while
        // the old one was still alive, and Engine::Get() is shared by both.
        enginePtr.reset();
        enginePtr = std::make_unique<Engine>();
    }
    std::unique_ptr<Engine> enginePtr = std::make_unique<Engine>();
    Engine &engine = *enginePtr;
};

// One row of the table: act gets the fixture and the fresh engine, and expected is what the log
// holds when act returns. An act that calls Take leaves out everything logged before it.
struct Case {
    const char *name;
    std::function<void(Lifecycle &, Engine &)> act;
    Log expected;
};

} // namespace

TEST_F(Lifecycle, OrderOfCallsTable) {
    const Case cases[] = {
        {"scene load wakes active objects, component by component, depth first",
         [](Lifecycle &t, Engine &) { t.LoadTree(); },
         {"a1.Awake", "a1.OnEnable", "a2.Awake", "b.Awake", "b.OnEnable"}},
        {"first frame starts, then updates; no physics step yet at 1/60 s",
         [](Lifecycle &t, Engine &e) {
             t.LoadTree();
             t.Take();
             e.RunFrames(1);
         },
         {"a1.Start", "b.Start", "a1.Update", "b.Update", "a1.LateUpdate", "b.LateUpdate"}},
        {"second frame runs one physics step before the update",
         [](Lifecycle &t, Engine &e) {
             t.LoadTree();
             e.RunFrames(1);
             t.Take();
             // At 1/60 s a frame the clock stands near 0.017 s after the first frame and 0.033 s
             // after the second; the physics step falls due in the second.
             e.RunFrames(1);
         },
         {"a1.FixedUpdate", "b.FixedUpdate", "a1.Update", "b.Update", "a1.LateUpdate", "b.LateUpdate"}},
        {"deactivating disables the enabled ones of the subtree; reactivating enables without Awake or Start",
         [](Lifecycle &t, Engine &e) {
             t.LoadTree();
             e.RunFrames(1);
             t.Take();
             GameObject *a = t.FindAny("A");
             // Both switches happen with no frame between them, and both pairs of calls are still
             // expected. a2 and c stay silent, being disabled and inactive already.
             a->SetActive(false);
             a->SetActive(true);
             e.RunFrames(1);
         },
         {"a1.OnDisable", "b.OnDisable", "a1.OnEnable", "b.OnEnable", "a1.FixedUpdate", "b.FixedUpdate", "a1.Update",
          "b.Update", "a1.LateUpdate", "b.LateUpdate"}},
        {"an inactive child woken later gets Awake, OnEnable, and Start on the next frame",
         [](Lifecycle &t, Engine &e) {
             t.LoadTree();
             e.RunFrames(1);
             t.Take();
             // C was inactive at load, so this is its first wake-up: Awake and OnEnable come
             // before the frame, and Start comes ahead of that frame's physics step.
             t.FindAny("C")->SetActive(true);
             e.RunFrames(1);
         },
         {"c.Awake", "c.OnEnable", "c.Start", "a1.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a1.Update", "b.Update",
          "c.Update", "a1.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
        {"enabling a disabled component runs OnEnable and a Start of its own",
         [](Lifecycle &t, Engine &e) {
             t.LoadTree();
             e.RunFrames(1);
             t.Take();
             // a2 had its Awake at load although it was disabled, so only OnEnable and Start are
             // left. In each later phase it takes its place between a1 and b.
             t.ProbeOn("A", 1)->SetEnabled(true);
             e.RunFrames(1);
         },
         {"a2.OnEnable", "a2.Start", "a1.FixedUpdate", "a2.FixedUpdate", "b.FixedUpdate", "a1.Update", "a2.Update",
          "b.Update", "a1.LateUpdate", "a2.LateUpdate", "b.LateUpdate"}},
        {"destroying an object in an update: it skips the rest of the frame, then OnDisable and OnDestroy at the end",
         [](Lifecycle &t, Engine &e) {
             t.LoadTree();
             e.RunFrames(1);
             t.Take();
             t.ProbeOn("A")->hook = [](Probe &p, const char *call) {
                 // Child 0 of A is B. Its FixedUpdate has already run in this frame, so that entry
                 // stays, while its Update and LateUpdate are missing from the expected log.
                 if (std::string(call) == "Update") Destroy(p.transform()->GetChild(0)->gameObject());
             };
             e.RunFrames(1);
         },
         {"a1.FixedUpdate", "b.FixedUpdate", "a1.Update", "a1.LateUpdate", "b.OnDisable", "b.OnDestroy"}},
        {"a behaviour that disables itself in its update gets OnDisable at once and no late update",
         [](Lifecycle &t, Engine &e) {
             t.LoadTree();
             e.RunFrames(1);
             t.Take();
             t.ProbeOn("B")->hook = [](Probe &p, const char *call) {
                 // b.OnDisable is expected ahead of a1.LateUpdate, which shows that the call is
                 // not kept back until the end of the frame.
                 if (std::string(call) == "Update") p.SetEnabled(false);
             };
             e.RunFrames(1);
         },
         {"a1.FixedUpdate", "b.FixedUpdate", "a1.Update", "b.Update", "b.OnDisable", "a1.LateUpdate"}},
        {"an OnEnable that deactivates its own object stops the wake-up of the components after it",
         [](Lifecycle &t, Engine &) {
             // Built inactive so that labels and the hook are in place before Awake; nothing wakes
             // until ActivateStaged. In the expected log g2 has no entry at all, not even Awake.
             GameObject *g = World::Get().CreateObject("G", false);
             Probe *p1 = static_cast<Probe *>(World::Get().AttachComponent(g, Probe::StaticType()));
             Probe *p2 = static_cast<Probe *>(World::Get().AttachComponent(g, Probe::StaticType()));
             p1->label = "g1";
             p2->label = "g2";
             p1->hook = [](Probe &p, const char *call) {
                 if (std::string(call) == "OnEnable") p.gameObject()->SetActive(false);
             };
             World::Get().ActivateStaged(g);
             (void)t;
         },
         {"g1.Awake", "g1.OnEnable", "g1.OnDisable"}},
        {"AddComponent on an active object wakes it at once; destroying the object ends it the same frame",
         [](Lifecycle &t, Engine &e) {
             GameObject *g = GameObject::Create("G");
             // The label is set after AddComponent has already woken the Probe, so that wake-up is
             // logged under the default label; the Take below drops it. The second Probe keeps the
             // default, hence "p" in the expected log.
             g->AddComponent<Probe>()->label = "n";
             t.Take();
             Probe *q = g->AddComponent<Probe>();
             (void)q;
             // Destroyed before its first frame, the object gets no Start. Both components are
             // disabled before either one is destroyed.
             Destroy(g);
             e.RunFrames(1);
         },
         {"p.Awake", "p.OnEnable", "n.OnDisable", "p.OnDisable", "n.OnDestroy", "p.OnDestroy"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh engine, so clocks start from zero.
        Restart();
        // Cleared after the restart, so that calls logged while the previous engine was torn down
        // do not count towards this case.
        CallLog().clear();
        // The engine is read from enginePtr here because Restart has replaced the one the fixture
        // began with.
        c.act(*this, *enginePtr);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(Lifecycle, HandlesReadEmptyAfterDestructionAtEndOfFrame) {
    GameObject *g = GameObject::Create("G");
    Probe *p = g->AddComponent<Probe>();
    Ref<GameObject> rg(g);
    Ref<Probe> rp(p);
    Ref<Transform> rt(g->transform());
    Destroy(g);
    EXPECT_TRUE(rg) << "destruction waits for the end of the frame";
    EXPECT_TRUE(g->IsBeingDestroyed());
    engine.RunFrames(1);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rt);
    EXPECT_EQ(rp.Get(), nullptr);
    // A new object reusing the slot must not revive the old handle.
    GameObject *h = GameObject::Create("H");
    EXPECT_FALSE(rg);
    EXPECT_TRUE(Ref<GameObject>(h));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject *g = GameObject::Create("G");
    Probe *p = g->AddComponent<Probe>();
    p->label = "q";
    Ref<Probe> rp(p);
    Take();
    // Take has already dropped the wake-up, so only the end of the component is left in the log.
    Destroy(p);
    engine.RunFrames(1);
    EXPECT_EQ(Take(), (Log{"q.OnDisable", "q.OnDestroy"}));
    EXPECT_FALSE(rp);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(g));
}

TEST_F(Lifecycle, DelayedDestroyWaitsGameTime) {
    GameObject *g = GameObject::Create("G");
    Ref<GameObject> rg(g);
    Destroy(g, 0.5f);
    // 0.4 s is short of the 0.5 s delay, and the 0.2 s below brings the total to 0.6 s. The margin
    // of 0.1 s on either side is wider than a frame, so rounding to whole frames cannot change the
    // result.
    engine.RunSeconds(0.4);
    EXPECT_TRUE(rg);
    engine.RunSeconds(0.2);
    EXPECT_FALSE(rg);
}

TEST_F(Lifecycle, LookupsByTagNameAndType) {
    engine.scenes().RegisterInline("tags", nlohmann::json::parse(R"({"objects": [
      {"name": "P1", "tag": "Player", "components": [{"type": "Probe", "label": "x"}]},
      {"name": "P2", "tag": "Player"},
      {"name": "Hidden", "tag": "Player", "active": false, "components": [{"type": "Probe", "label": "h"}]}
    ]})"));
    ASSERT_TRUE(engine.scenes().LoadNow("tags"));
    ASSERT_NE(FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindWithTag("Player")->name(), "P1");
    // Three objects carry the tag, but Hidden is inactive, which leaves P1 and P2.
    EXPECT_EQ(FindGameObjectsWithTag("Player").size(), 2u) << "inactive objects are not found by tag";
    EXPECT_EQ(Find("Hidden"), nullptr);
    // P2 has no Probe, so only the one on P1 counts; asking for inactive ones as well adds the one
    // on Hidden.
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u) << "type look-ups can include inactive objects";
}

TEST_F(Lifecycle, SceneLoadReplacesAllButPersistentObjects) {
    engine.scenes().RegisterInline("one", nlohmann::json::parse(R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]}, {"name": "Keep", "components": [{"type": "Probe", "label": "keep"}]}]})"));
    engine.scenes().RegisterInline("two", nlohmann::json::parse(R"({"objects": [{"name": "New", "components": [{"type": "Probe", "label": "new"}]}]})"));
    ASSERT_TRUE(engine.scenes().LoadNow("one"));
    DontDestroyOnLoad(Find("Keep"));
    engine.RunFrames(3);
    Take();
    engine.scenes().LoadScene("two");
    EXPECT_NE(Find("Old"), nullptr) << "a synchronous load waits for the end of the frame";
    engine.RunFrames(1);
    Log log = Take();
    // The old scene is torn down before the new one wakes.
    auto pos = [&](const char *s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    // pos gives the length of the log for a missing entry, so a missing old.OnDestroy fails here.
    // A missing new.Awake would not, which is why New is also looked up below.
    EXPECT_LT(pos("old.OnDestroy"), pos("new.Awake"));
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("keep.OnDisable")), 0);
    EXPECT_EQ(Find("Old"), nullptr);
    EXPECT_NE(Find("Keep"), nullptr);
    EXPECT_NE(Find("New"), nullptr);
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "two");
}
