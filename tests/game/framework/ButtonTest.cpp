// KestButton: the release fan-out by contained name, the delayed action in scaled time, submit, every
// button type's action, the click cue and 5 ms vibration, and the editor-validation lines.
#include "FrameworkFixture.h"

#include "game/framework/KestButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Settings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fwtest;

namespace {

// Each address here differs from the others, so a button type that opened the wrong page would
// fail its row. The application id is used too: the review link is built from it.
constexpr const char *kPublisher = R"({"application_id": "com.test.throttle", "product_name": "Throttle Test",
    "store_details_prefix": "https://store.test/details?id=", "developer_page": "https://store.test/dev?id=Maker",
    "social_page": "https://social.test/maker", "promoted_game_page": "https://store.test/details?id=com.test.other"})";

/// A button that shows the object of the same name with a "T_" prefix.
std::string ShowingButton(const std::string &inName, int inSlot, int inTargetId, const std::string &inExtra = {}) {
    // The extra text follows the target id directly, so it has to begin with a comma: id 100 with
    // a delay gives "ObjectToActivate": 100, "DelayInAction": 0.5. The id must be the one given to
    // the matching HiddenTarget.
    return UiButton(inName, inSlot,
                    R"({"type": "KestButton", "SelectedButtonType": "TargetActiveOnly", "ObjectToActivate": )" +
                        std::to_string(inTargetId) + inExtra + "}");
}
// Builds one object without a separator, so callers join several with commas. The "T_" prefix
// keeps the target's name apart from the button's and is what Shown looks for.
std::string HiddenTarget(const std::string &inName, int inId) {
    return R"({"id": )" + std::to_string(inId) + R"(, "name": "T_)" + inName + R"(", "active": false})";
}

class ButtonTest : public FrameworkFixture {
protected:
    // The settings must be in place before a button asks for a link. A failed load is fatal, so
    // the test body is then skipped.
    void SetUp() override { ASSERT_TRUE(eng::Settings::LoadFromText(kPublisher)); }
    // Uses ObjAny because the target starts inactive and an ordinary look-up would miss it. The
    // target must exist, as the result is not checked.
    bool Shown(const std::string &inName) { return ObjAny("T_" + inName)->activeSelf(); }

public:
    /// The "Off" object before the button was released (tells a reloaded scene from the old one).
    eng::ObjectId offBefore;
    // Counts whole lines, not parts of them. Heard() is called twice to form one range, so it has
    // to return the same container by reference and not a fresh copy.
    int Count(const std::string &inLine) { return (int)std::count(Heard().begin(), Heard().end(), inLine); }
};

TEST_F(ButtonTest, ReleasingRestartRunsEveryEnabledButtonWhoseNameItContains) {
    // Each button compares its own name with the released one. "start" and "Res" occur in
    // "Restart" and act, "Restart2" is longer and "Other" is unrelated. "art" occurs in it too, so
    // only its disabled state can hold it back.
    LoadUi(ShowingButton("Restart", 0, 100) + "," + ShowingButton("start", 1, 101) + "," + ShowingButton("Res", 2, 102) + "," +
               ShowingButton("Restart2", 3, 103) + "," + ShowingButton("art", 4, 104, R"(, "enabled": false)") + "," +
               ShowingButton("Other", 5, 105),
           HiddenTarget("Restart", 100) + "," + HiddenTarget("start", 101) + "," + HiddenTarget("Res", 102) + "," +
               HiddenTarget("Restart2", 103) + "," + HiddenTarget("art", 104) + "," + HiddenTarget("Other", 105) +
               R"(, {"name": "Hud", "components": [{"type": "Recorder", "label": "hud", "listenTo": ["PlaySingleShotSound"]}]})");
    // Only this button is touched; the others act purely because the release is announced to them.
    Tap("Restart");
    EXPECT_TRUE(Shown("Restart"));
    EXPECT_TRUE(Shown("start")) << "its name is the last five letters of the released one";
    EXPECT_TRUE(Shown("Res"));
    EXPECT_FALSE(Shown("Restart2")) << "a longer name is not contained";
    EXPECT_FALSE(Shown("art")) << "a disabled button does nothing";
    EXPECT_FALSE(Shown("Other"));
    EXPECT_EQ(Count("hud:button Restart"), 1) << "every enabled Kest hears the release once";
    // The three are Restart, start and Res. The cue belongs to the action performed and not to the
    // tap, which happened only once.
    EXPECT_EQ(Count("hud:event Click"), 3) << "one click cue per action";
    EXPECT_EQ(device.vibrations, (std::vector<int>{5, 5, 5}));
}

TEST_F(ButtonTest, ADelayedActionWaitsScaledTimeAndNeverRunsWhileTheClockIsStopped) {
    // The two names do not contain each other, so releasing one cannot start the other's wait.
    LoadUi(ShowingButton("Late", 0, 100, R"(, "DelayInAction": 0.5)") + "," + ShowingButton("Frozen", 1, 101, R"(, "DelayInAction": 0.5)"),
           HiddenTarget("Late", 100) + "," + HiddenTarget("Frozen", 101));
    Tap("Late");
    EXPECT_FALSE(Shown("Late"));
    StepSeconds(0.4);
    EXPECT_FALSE(Shown("Late"));
    // The total is now 0.4 + 0.15 = 0.55 seconds against a delay of 0.5. The checks sit on both
    // sides of the delay with room for frame rounding.
    StepSeconds(0.15);
    EXPECT_TRUE(Shown("Late")) << "half a second after the release";

    // The clock is stopped before the tap, so the whole wait falls in stopped time. Three seconds
    // is six times the delay.
    eng::Time::SetTimeScale(0.0f);
    Tap("Frozen");
    StepSeconds(3.0);
    EXPECT_FALSE(Shown("Frozen")) << "the wait is in game time, which is stopped";
    // The one vibration is Late's. Frozen was tapped as well but never acted, so the vibration
    // comes with the action and not with the touch.
    EXPECT_EQ(device.vibrations.size(), 1u);
}

TEST_F(ButtonTest, AnUndelayedActionRunsInTheReleaseFrame) {
    LoadUi(ShowingButton("Now", 0, 100), HiddenTarget("Now", 100));
    // Press and release are done separately so that the frame number can be read between them.
    PressButton("Now");
    const int frame = eng::Time::frameCount();
    ReleaseButton("Now");
    // Makes sure that the release took exactly one frame. Without this, a later frame could have
    // run the action and the next check would still pass.
    EXPECT_EQ(eng::Time::frameCount(), frame + 1);
    EXPECT_TRUE(Shown("Now"));
}

TEST_F(ButtonTest, SubmitRunsTheSelectedButtonOnlyAndAnnouncesNothing) {
    // "start" would join in if Restart were released by touch, so its staying hidden separates
    // submit from the release path.
    LoadUi(ShowingButton("Restart", 0, 100) + "," + ShowingButton("start", 1, 101),
           HiddenTarget("Restart", 100) + "," + HiddenTarget("start", 101) +
               R"(, {"name": "Hud", "components": [{"type": "Recorder", "label": "hud"}]})");
    // Submit goes to the selected object, so the selection has to be made before the key is
    // pressed.
    eng::EventSystem::SetSelected(Obj("Restart"));
    KeyDown("return");
    // The key is held for one frame and let go in the next, so that the input code sees both the
    // press and the release.
    Step(1);
    KeyUp("return");
    Step(1);
    EXPECT_TRUE(Shown("Restart"));
    EXPECT_FALSE(Shown("start")) << "submit goes to the selected button, no fan-out";
    // Hud would have recorded a button release, as it does in the fan-out test. An empty record
    // means that submit announced none.
    EXPECT_TRUE(Heard().empty());
}

TEST_F(ButtonTest, PressAnnouncesTheNameOnlyToButtonDownListeners) {
    LoadUi(ShowingButton("Upgrade", 0, 100), HiddenTarget("Upgrade", 100));
    std::vector<std::string> downs;
    // A local listener that writes to the test's own list through a pointer. The sender's text is
    // copied into a string, so nothing in the list depends on the sender after the call.
    struct Down {
        std::vector<std::string> *out;
        void Hear(const Sender &s, const KestEventArgs &) { out->emplace_back(s.Text()); }
    } listener{&downs};
    // The event is a static of KestButton while the listener lives on this test's stack, so the
    // subscription must be removed before the test returns. The checks in between are EXPECT and
    // not ASSERT, because an early return would skip the removal.
    KestButton::buttonDown.Subscribe<&Down::Hear>(&listener);
    PressButton("Upgrade");
    EXPECT_EQ(downs, (std::vector<std::string>{"Upgrade"}));
    // Between press and release the name has been announced but the action has not run, which
    // shows that the two belong to different halves of a tap.
    EXPECT_FALSE(Shown("Upgrade")) << "actions run on release";
    ReleaseButton("Upgrade");
    EXPECT_TRUE(Shown("Upgrade"));
    KestButton::buttonDown.Unsubscribe<&Down::Hear>(&listener);
}

// --- every button type ---------------------------------------------------------------------------------

struct TypeCase {
    // Becomes the test's name after its other characters are replaced, so rows must stay distinct
    // in letters and digits.
    const char *what;
    // Pasted after the type and a comma, so the text may not be empty and needs no comma of its
    // own in front.
    const char *fields;  // extra fields of the KestButton "Btn"
    // Called three frames after the tap. The device recorder is passed in beside the fixture, so a
    // row can check vibrations, opened links and quit requests.
    std::function<void(ButtonTest &, eng::RecordingDeviceServices &)> check;
};

// Combines the button fixture with the row, so that the settings are loaded afresh for each row.
class ButtonTypes : public ButtonTest, public ::testing::WithParamInterface<TypeCase> {};

// Each piece starts in the state its row has to change: On is hidden, Off is shown and Worker's
// Recorder is disabled. The rows refer to the ids 50, 51 and 53. Ear listens to several events at
// once, so an extra one raised by mistake shows up too.
const char *kTypeSceneRoots = R"(
    {"id": 50, "name": "On", "active": false},
    {"id": 51, "name": "Off"},
    {"id": 52, "name": "Worker", "components": [{"type": "Recorder", "id": 53, "label": "worker", "enabled": false}]},
    {"name": "Ear", "components": [{"type": "Recorder", "label": "ear", "listenTo": ["MuteSound", "playSound", "OpenMoreGames",
        "KestActionCall", "KestTweenCall", "PlaySingleShotSound"]}]})";

TEST_P(ButtonTypes, PerformTheirAction) {
    const TypeCase &c = GetParam();
    engine().scenes().RegisterInline("Second", nlohmann::json::parse(R"({"objects": [{"name": "SecondMarker"}]})"));
    // The order makes Second the scene after TestScene, which is what LoadNextLevel moves to. It
    // has to be set before the tap.
    engine().scenes().SetBuildOrder({"TestScene", "Second"});
    LoadUi(UiButton("Btn", 0, std::string(R"({"type": "KestButton", )") + c.fields + "}"), kTypeSceneRoots);
    // The id is kept and not a pointer, because a row that loads a scene removes this object
    // before the check runs.
    offBefore = Obj("Off")->GetId();
    Tap("Btn");
    // The extra frames let a requested scene change complete before the row looks at the active
    // scene.
    Step(3);
    c.check(*this, device);
}

// Returns the payloads Ear heard, in order, without the click cue that goes with an ordinary
// action. The rows for MuteSound and OpenMoreGames show that an event without text appears as "-".
std::vector<std::string> EarHeard() {
    std::vector<std::string> out;
    // The prefix is ten characters long, so "ear:event OpenShop" is cut to "OpenShop".
    for (const std::string &l : Heard())
        if (l.rfind("ear:event ", 0) == 0 && l != "ear:event Click") out.push_back(l.substr(10));
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Types, ButtonTypes,
    ::testing::Values(
        TypeCase{"EventGenerator", R"("SelectedButtonType": "EventGenerator")",
                 [](ButtonTest &, eng::RecordingDeviceServices &d) {
                     EXPECT_TRUE(EarHeard().empty());
                     // This type does nothing of its own, yet the common part of an action, the 5
                     // ms vibration, still happens.
                     EXPECT_EQ(d.vibrations, (std::vector<int>{5}));
                 }},
        TypeCase{"TargetActiveDeactiveParent", R"("SelectedButtonType": "TargetActiveDeactiveParent", "ObjectToActivate": 50, "ObjectToDeActivate": 51)",
                 [](ButtonTest &t, eng::RecordingDeviceServices &) {
                     EXPECT_TRUE(t.ObjAny("On")->activeSelf());
                     EXPECT_FALSE(t.ObjAny("Off")->activeSelf());
                 }},
        TypeCase{"ScriptActive", R"("SelectedButtonType": "ScriptActive", "behaviour": 53)",
                 [](ButtonTest &t, eng::RecordingDeviceServices &) { EXPECT_TRUE(t.ObjAny("Worker")->GetComponent<Recorder>()->enabled()); }},
        TypeCase{"ScriptDisable", R"("SelectedButtonType": "ScriptDisable", "behaviour": 53)",
                 [](ButtonTest &t, eng::RecordingDeviceServices &) { EXPECT_FALSE(t.ObjAny("Worker")->GetComponent<Recorder>()->enabled()); }},
        TypeCase{"SetPlayerPrefence", R"("SelectedButtonType": "SetPlayerPrefence", "stringValue": "LevelName", "levelToLoad": "Forest_2")",
                 [](ButtonTest &, eng::RecordingDeviceServices &) { EXPECT_EQ(eng::PlayerPrefs::GetString("LevelName"), "Forest_2"); }},
        TypeCase{"SetPlayerPrefenceInt", R"("SelectedButtonType": "SetPlayerPrefenceInt", "levelToLoad": "3")",
                 [](ButtonTest &, eng::RecordingDeviceServices &) { EXPECT_EQ(eng::PlayerPrefs::GetInt("PlayerIndex", -1), 3); }},
        TypeCase{"SetPlayerPrefenceInt with text that is no number", R"("SelectedButtonType": "SetPlayerPrefenceInt", "levelToLoad": "three")",
                 [](ButtonTest &, eng::RecordingDeviceServices &d) {
                     // Text that cannot be read as a number leaves the key unwritten. A stored 0
                     // would look like a real choice.
                     EXPECT_FALSE(eng::PlayerPrefs::HasKey("PlayerIndex"));
                     EXPECT_EQ(d.vibrations.size(), 1u) << "the rest of the action still happens";
                 }},
        TypeCase{"OpenUrl", R"("SelectedButtonType": "OpenUrl")",
                 [](ButtonTest &, eng::RecordingDeviceServices &d) {
                     EXPECT_EQ(d.openedLinks, (std::vector<std::string>{"https://store.test/dev?id=Maker"}));
                     EXPECT_EQ(EarHeard(), (std::vector<std::string>{"-"})) << "OpenMoreGames";
                 }},
        TypeCase{"ApplicationQuit", R"("SelectedButtonType": "ApplicationQuit")",
                 [](ButtonTest &, eng::RecordingDeviceServices &d) { EXPECT_EQ(d.quitRequests, 1); }},
        TypeCase{"LoadNextLevel", R"("SelectedButtonType": "LoadNextLevel")",
                 [](ButtonTest &t, eng::RecordingDeviceServices &) {
                     EXPECT_EQ(t.engine().scenes().GetActiveScene().name, "Second");
                     // The marker exists only in the second scene, so finding it shows that the
                     // scene's objects were built and not just its name switched.
                     EXPECT_NE(eng::Find("SecondMarker"), nullptr);
                 }},
        TypeCase{"LoadLevel", R"("SelectedButtonType": "LoadLevel", "levelToLoad": "Second")",
                 [](ButtonTest &t, eng::RecordingDeviceServices &) { EXPECT_EQ(t.engine().scenes().GetActiveScene().name, "Second"); }},
        TypeCase{"LoadedLevel", R"("SelectedButtonType": "LoadedLevel")",
                 [](ButtonTest &t, eng::RecordingDeviceServices &) {
                     EXPECT_EQ(t.engine().scenes().GetActiveScene().name, "TestScene");
                     // Fatal because the next line dereferences the result. Inside the lambda it
                     // ends only this check.
                     ASSERT_NE(eng::Find("Off"), nullptr);
                     // The scene's name is the same before and after a reload, so only a new id
                     // can prove that the objects were built again.
                     EXPECT_NE(eng::Find("Off")->GetId(), t.offBefore) << "reloaded: a new copy of the scene";
                 }},
        TypeCase{"GamePaused", R"("SelectedButtonType": "GamePaused")",
                 [](ButtonTest &, eng::RecordingDeviceServices &) {
                     EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
                     EXPECT_EQ(EarHeard(), (std::vector<std::string>{"-"})) << "MuteSound";
                 }},
        TypeCase{"Gameresumed", R"("SelectedButtonType": "Gameresumed")",
                 [](ButtonTest &, eng::RecordingDeviceServices &) {
                     EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
                     EXPECT_EQ(EarHeard(), (std::vector<std::string>{"-"})) << "playSound";
                 }},
        TypeCase{"FbLike", R"("SelectedButtonType": "FbLike")",
                 [](ButtonTest &, eng::RecordingDeviceServices &d) { EXPECT_EQ(d.openedLinks, (std::vector<std::string>{"https://social.test/maker"})); }},
        TypeCase{"StopMusic", R"("SelectedButtonType": "StopMusic")",
                 [](ButtonTest &, eng::RecordingDeviceServices &) { EXPECT_EQ(EarHeard(), (std::vector<std::string>{"-"})); }},
        TypeCase{"StartMusic", R"("SelectedButtonType": "StartMusic")",
                 [](ButtonTest &, eng::RecordingDeviceServices &) { EXPECT_EQ(EarHeard(), (std::vector<std::string>{"-"})); }},
        TypeCase{"PramoteGame", R"("SelectedButtonType": "PramoteGame")",
                 [](ButtonTest &, eng::RecordingDeviceServices &d) {
                     EXPECT_EQ(d.openedLinks, (std::vector<std::string>{"https://store.test/details?id=com.test.other"}));
                 }},
        TypeCase{"OpenReview", R"("SelectedButtonType": "OpenReview")",
                 [](ButtonTest &, eng::RecordingDeviceServices &d) {
                     // This link is made from the application id and uses the market scheme, not
                     // the store prefix given in the settings.
                     EXPECT_EQ(d.openedLinks, (std::vector<std::string>{"market://details?id=com.test.throttle"}));
                 }},
        TypeCase{"KestActionScriptCall", R"("SelectedButtonType": "KestActionScriptCall", "kestActionScriptIDName": "OpenShop")",
                 [](ButtonTest &, eng::RecordingDeviceServices &) { EXPECT_EQ(EarHeard(), (std::vector<std::string>{"OpenShop"})); }},
        TypeCase{"KestTweenScriptCall", R"("SelectedButtonType": "KestTweenScriptCall", "kestActionScriptIDName": "SlideIn")",
                 [](ButtonTest &, eng::RecordingDeviceServices &) { EXPECT_EQ(EarHeard(), (std::vector<std::string>{"SlideIn"})); }},
        TypeCase{"a silent button", R"("SelectedButtonType": "StopMusic", "canVibrate": false)",
                 [](ButtonTest &, eng::RecordingDeviceServices &d) {
                     EXPECT_TRUE(d.vibrations.empty());
                     // EarHeard leaves the click cue out, so its absence has to be checked on the
                     // raw record.
                     EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "ear:event Click"), 0);
                     // The flag silences the cue and the vibration only; the button's own event is
                     // still raised.
                     EXPECT_EQ(EarHeard(), (std::vector<std::string>{"-"}));
                 }}),
    [](const auto &inInfo) {
        std::string n = inInfo.param.what;
        // Spaces and punctuation are not allowed in test names, so "a silent button" becomes
        // "a_silent_button". The cast keeps isalnum defined for negative char values.
        for (char &ch : n)
            if (!isalnum((unsigned char)ch)) ch = '_';
        return n;
    });

TEST_F(ButtonTest, SetPlayerPrefenceWritesItsTwoDiagnosticLines) {
    LoadUi(UiButton("Btn", 0, R"({"type": "KestButton", "SelectedButtonType": "SetPlayerPrefence", "stringValue": "LevelName", "levelToLoad": "Water_3"})"));
    // Capturing starts after the load, so lines written while the scene is built cannot get into
    // the comparison.
    eng::LogCapture log;
    Tap("Btn");
    std::vector<std::string> lines;
    for (auto &l : log.Lines()) lines.push_back(l.text);
    // Comparing the whole list fixes the wording, the order and the number of lines: any extra
    // line during the tap would fail the test.
    EXPECT_EQ(lines, (std::vector<std::string>{"pasing value Water_3", "Water_3"}));
}

TEST_F(ButtonTest, PausingWithoutASoundListenerStillStopsTheClock) {
    // The scene has no object that listens for sound events, so both raises go out with nobody to
    // answer and must not keep the clock from changing.
    LoadUi(UiButton("Pause", 0, R"({"type": "KestButton", "SelectedButtonType": "GamePaused"})") + "," +
           UiButton("Resume", 1, R"({"type": "KestButton", "SelectedButtonType": "Gameresumed"})"));
    Tap("Pause");
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
    // This tap is made while game time stands still. It works because an action without a delay
    // does not wait for the clock; otherwise a paused game could not be resumed.
    Tap("Resume");
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

// --- editor validation -----------------------------------------------------------------------------------

TEST_F(ButtonTest, MissingReferencesAreReportedWhenTheSceneLoadsAndSkippedAtRunTime) {
    // Capturing must begin before the load, because the complaints are written while the scene is
    // loaded.
    eng::LogCapture log;
    // Swap lacks only one of its two references, so it has both something to complain about and
    // something it can still do. None of the five names contains another, so each tap runs a
    // single button.
    LoadUi(UiButton("Show", 0, R"({"type": "KestButton", "SelectedButtonType": "TargetActiveOnly"})") + "," +
           UiButton("Swap", 1, R"({"type": "KestButton", "SelectedButtonType": "TargetActiveDeactiveParent", "ObjectToDeActivate": 51})") + "," +
           UiButton("Wake", 2, R"({"type": "KestButton", "SelectedButtonType": "ScriptActive"})") + "," +
           UiButton("Calm", 3, R"({"type": "KestButton", "SelectedButtonType": "ScriptDisable"})") + "," +
           UiButton("Fine", 4, R"({"type": "KestButton", "SelectedButtonType": "TargetActiveOnly", "ObjectToActivate": 50})"),
           R"({"id": 50, "name": "On", "active": false}, {"id": 51, "name": "Off"})");
    EXPECT_TRUE(log.Contains("Show plz give reference to ObjectToActivate variable"));
    EXPECT_TRUE(log.Contains("Swap plz give reference to ObjectToActivate variable"));
    EXPECT_TRUE(log.Contains("Wake plz give reference to behaviour variable"));
    EXPECT_TRUE(log.Contains("Calm plz give reference to behaviour variable"));
    EXPECT_FALSE(log.Contains("Fine plz")) << "a complete button is quiet";
    for (const char *b : {"Show", "Swap", "Wake", "Calm"}) Tap(b);
    // Swap has no object to show but still hides the one it was given: a missing reference skips
    // its own part and not the whole action.
    EXPECT_FALSE(ObjAny("Off")->activeSelf()) << "what can be done still is";
    // One for each incomplete button tapped, so a missing reference does not suppress the rest of
    // the action.
    EXPECT_EQ(device.vibrations.size(), 4u);
}

} // namespace
