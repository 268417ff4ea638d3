// A menu wired without code (content/tests/framework/menu_wiring.json): buttons, actions, tweens and
// a timer talk through the hub and bound callbacks only. The fixture drives it like a player would,
// and checks that every field written in the file arrives in the behaviour unchanged.
#include "FrameworkFixture.h"

#include "game/framework/KestButton.h"
#include "game/framework/KestTweener.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/services/Settings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

using namespace fwtest;
using nlohmann::json;

namespace {

constexpr const char *kFile = "tests/framework/menu_wiring.json";

// A missing file is recorded as a failure and gives an empty object, so callers can go on without
// a special case. Text that is not valid JSON makes the parser throw instead.
json ReadFile() {
    std::optional<std::string> text = eng::Content::ReadText(kFile);
    EXPECT_TRUE(text.has_value()) << kFile;
    return text ? json::parse(*text) : json::object();
}

/// Every component of the given types in a document, keyed by "object/type".
void Collect(const json &inObjects, const std::string &inPath, std::map<std::string, json> &ioOut) {
    // Walks the tree and adds to the same map at every level. Paths grow from the root, so a
    // button's key looks like "/Menu/Play:KestButton". Should two components share path and type,
    // the later one replaces the earlier.
    for (const json &o : inObjects) {
        std::string path = inPath + "/" + o.value("name", std::string("?"));
        for (const json &c : o.value("components", json::array())) {
            std::string type = c.value("type", std::string());
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test. Engine components, whose names start differently, are left out of the
            // comparison.
            if (type.rfind("Kest", 0) == 0 || type == "MenusTweenHolder") ioOut[path + ":" + type] = c;
        }
        if (o.contains("children")) Collect(o["children"], path, ioOut);
    }
}

// A round trip: the file is built into objects, these are saved back to JSON, and both documents
// are flattened into maps with the same keys. A field that a behaviour does not read comes back
// missing or with its default and fails here.
TEST(MenuWiringFile, EveryFieldWrittenInTheFileReachesItsBehaviour) {
    // This test does not use the fixture, so it needs an engine of its own before any object is
    // built.
    eng::Engine engine;
    json doc = ReadFile();
    std::vector<eng::GameObject *> roots = eng::SceneLoader::Build(doc, kFile, 1);
    json saved = json::array();
    for (eng::GameObject *r : roots) {
        // Saving one root gives a whole document, of which only the single object is wanted.
        saved.push_back(eng::SceneLoader::Save(r)["objects"][0]);
        // The built objects are only staged and never enter the world. Each is dropped after it
        // has been saved, since saving reads the live object.
        eng::World::Get().DiscardStaged(r);
    }
    std::map<std::string, json> written, loaded;
    Collect(doc["objects"], "", written);
    Collect(saved, "", loaded);
    ASSERT_EQ(written.size(), loaded.size());
    // Guards against a file that is missing or nearly empty, where two empty maps would otherwise
    // compare as equal.
    EXPECT_GE(written.size(), 14u);
    // References are renumbered when saved; everything else must read back as written.
    const std::set<std::string> references = {"ObjectToActivate", "ObjectToDeActivate", "behaviour", "Target", "rect",
                                              "Container", "Count", "fillImage", "BoundAction", "MenuTweens", "id"};
    int compared = 0;
    for (auto &[where, component] : written) {
        const json &live = loaded.at(where);
        for (auto &[field, value] : component.items()) {
            if (references.count(field)) continue;
            // Checked before the access below, because indexing a constant JSON object with an
            // unknown key is undefined.
            ASSERT_TRUE(live.contains(field)) << where << " has no field " << field;
            EXPECT_EQ(live[field], value) << where << "." << field;
            ++compared;
        }
        // The entries of a bound action refer to other objects, so only their number can be
        // compared.
        if (component.contains("BoundAction")) {
            EXPECT_EQ(live["BoundAction"].size(), component["BoundAction"].size()) << where;
        }
    }
    // Makes sure the loop really compared values and did not skip nearly everything as references.
    EXPECT_GE(compared, 40);
}

class MenuWiring : public FrameworkFixture {
protected:
    void SetUp() override {
        // The store link test expects this id, so the settings are loaded before the scene.
        ASSERT_TRUE(eng::Settings::LoadFromText(R"({"application_id": "com.test.wired"})"));
        LoadSceneJson(ReadFile().dump(), "MenuWiring");
        // Subscribed after the load, so sounds raised while the scene is being built are not
        // recorded.
        KestEvents::PlaySingleShotSound.Subscribe<&MenuWiring::HearSound>(this);
    }
    // The event is static and outlives the fixture. Without this it would keep a pointer to a
    // destroyed test and call it on the next sound.
    void TearDown() override { KestEvents::PlaySingleShotSound.Unsubscribe<&MenuWiring::HearSound>(this); }

public:
    // Public because one test body names this member in a template argument. Test bodies are
    // derived classes, and C++ does not let them form a pointer to a protected base member this
    // way. The text is copied because the sender only views it.
    void HearSound(const Sender &s, const KestEventArgs &) { sounds.emplace_back(s.Text()); }

protected:
    eng::Vec2 PanelAt() { return ObjAny("LevelPanel")->GetComponent<eng::RectTransform>()->anchoredPosition; }
    std::vector<std::string> sounds;
};

// Each button switches one panel on and the other off, so both panels are checked after each tap.
// Two taps must also give exactly two click sounds and two vibrations, which would reveal a tap
// handled twice.
TEST_F(MenuWiring, SettingsOpensOneWayAndBackClosesTheOther) {
    Tap("Settings");
    EXPECT_TRUE(ObjAny("SettingsPanel")->activeSelf());
    EXPECT_FALSE(ObjAny("MainPanel")->activeSelf());
    Tap("Back");
    EXPECT_FALSE(ObjAny("SettingsPanel")->activeSelf());
    EXPECT_TRUE(ObjAny("MainPanel")->activeSelf());
    EXPECT_EQ(sounds, (std::vector<std::string>{"Click", "Click"}));
    EXPECT_EQ(device.vibrations, (std::vector<int>{5, 5}));
}

// Checked partway at 0.3 seconds, when the panel has left its start but the tween is not done, and
// again at 0.6 seconds. The sound must be missing at the first point, because it belongs to the
// completion and not to the tap.
TEST_F(MenuWiring, PlaySlidesTheLevelPanelInAndItsCompletionPlaysAWhoosh) {
    EXPECT_EQ(PanelAt(), eng::Vec2(0, -600));
    Tap("Play");
    StepSeconds(0.3);
    EXPECT_GT(PanelAt().y, -600.0f);
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "Whoosh") == sounds.end());
    StepSeconds(0.3);
    // An exact comparison: the tween must end on its target and not merely near it.
    EXPECT_EQ(PanelAt(), eng::Vec2(0, 0));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Click", "Whoosh"}));

    // The menu holder plays the same tween back by menu name.
    KestEvents::PlayMenuTween.Raise("LevelSelection");
    StepSeconds(0.6);
    EXPECT_EQ(PanelAt(), eng::Vec2(0, -600));
}

// The tap shows the box at once, while the label is read after a step. The countdown starts at 3,
// so 3.1 seconds is just enough for it to run out and hide the box again.
TEST_F(MenuWiring, RaceStartsTheTimerThroughAnActionsBoundCallback) {
    EXPECT_FALSE(ObjAny("TimerBox")->activeSelf());
    Tap("Race");
    EXPECT_TRUE(ObjAny("TimerBox")->activeSelf());
    Step(1);
    EXPECT_EQ(Label("TimerLabel"), "3");
    StepSeconds(3.1);
    EXPECT_FALSE(ObjAny("TimerBox")->activeSelf());
}

// The two checks at 0.9 and 1.1 seconds enclose the one-second delay without depending on the
// exact frame.
TEST_F(MenuWiring, TheSplashHidesItselfAfterASecond) {
    StepSeconds(0.9);
    EXPECT_TRUE(ObjAny("Splash")->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(ObjAny("Splash")->activeSelf());
}

TEST_F(MenuWiring, BehavioursListenWhileEnabledAndLeavingTheMenuRemovesEverySubscription) {
    // These counts must be above zero first; otherwise the empty lists at the end of the test
    // would prove nothing.
    EXPECT_GT(KestButton::buttonUp.SubscriberCount(), 0u);
    EXPECT_GT(KestEvents::KestActionCall.SubscriberCount(), 0u);
    EXPECT_GT(KestEvents::KestTweenCall.SubscriberCount(), 0u);
    EXPECT_GT(KestEvents::PlayMenuTween.SubscriberCount(), 0u);

    // A disabled tweener ignores its name.
    ObjAny("LevelPanel")->GetComponent<KestTweener>()->SetEnabled(false);
    KestEvents::KestTweenCall.Raise("LevelsIn");
    // The flag staying false is taken as the sign that the disabled tweener did not act on the
    // call.
    EXPECT_FALSE(ObjAny("LevelPanel")->GetComponent<KestTweener>()->PlayTweenOnStart);

    // The test's own listener has to go first, or the loop over all events would find it and fail.
    // The teardown then unsubscribes it a second time.
    KestEvents::PlaySingleShotSound.Unsubscribe<&MenuWiring::HearSound>(this);
    LoadSceneJson(R"({"objects": []})", "Empty");
    EXPECT_FALSE(KestButton::buttonUp.HasSubscribers());
    EXPECT_FALSE(KestButton::buttonDown.HasSubscribers());
    // The list covers the hub's events. The two button events belong to the button class and are
    // therefore checked separately above.
    for (KestEvent *e : KestEvents::All()) EXPECT_FALSE(e->HasSubscribers()) << e->name();
}

// Three buttons with different effects. The first opens the store page built from the application
// id in the settings, the second saves its level name under "LevelName", and the third asks the
// device to quit.
TEST_F(MenuWiring, StoreLinkValueAndQuitButtons) {
    Tap("Rate");
    EXPECT_EQ(device.openedLinks, (std::vector<std::string>{"market://details?id=com.test.wired"}));
    EXPECT_TRUE(device.vibrations.empty()) << "the rate button is silent";
    EXPECT_TRUE(sounds.empty());

    Tap("Forest_2");
    EXPECT_EQ(eng::PlayerPrefs::GetString("LevelName"), "Forest_2");

    Tap("Quit");
    // The request is delayed: nothing has happened right after the tap, and exactly one request
    // arrives within the next 0.3 seconds.
    EXPECT_EQ(device.quitRequests, 0);
    StepSeconds(0.3);
    EXPECT_EQ(device.quitRequests, 1);
}

} // namespace
