// KestAction: when it acts (enable, disable, by name, on contacts through the filter), that delay 0
// acts inside the triggering call, the delayed routine in scaled time, target finding, every task and
// the dual-script-call guard.
#include "FrameworkFixture.h"

#include "game/framework/KestAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fwtest;

namespace {

// The members are public because the task rows further down are plain lambdas outside the class.
// They reach the fixture through an ActionTest reference and call ExpectNear as a static. Neither
// helper steps the engine, so a test decides itself when frames pass.
class ActionTest : public FrameworkFixture {
public:
    // The look-up goes through ObjAny, which also finds inactive objects, so an action can be read
    // whatever its object's state. The result of ObjAny is dereferenced at once, so the name has
    // to exist in the loaded scene.
    KestAction *Action(const char *inObject) { return ObjAny(inObject)->GetComponent<KestAction>(); }
    // Compares each component with an absolute tolerance, because positions pass through a parent
    // and a rotation and pick up rounding. Near 101 neighbouring floats are about 0.000008 apart,
    // so 0.0001 allows a dozen or so such steps. Angles are compared as plain numbers: 360 would
    // not match 0.
    static void ExpectNear(const eng::Vec3 &a, const eng::Vec3 &b, const char *inWhat) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << inWhat;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << inWhat;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << inWhat;
    }
};

// Look-ups by name and tag only see active objects, so an action that shows a hidden object holds it
// in Target and keeps it (a contact find method never reassigns a target by itself).
TEST_F(ActionTest, WithNoDelayItActsInsideTheCallThatTriggersIt) {
    // Opener is loaded inactive so that its enabling happens under the test's control and not
    // during the load. Caller may look Door up by name only because Opener has shown it by then;
    // swapping the two triggers would leave Caller without a target.
    LoadSceneJson(R"({"objects": [
        {"id": 90, "name": "Door", "active": false},
        {"name": "Opener", "active": false, "components": [{"type": "KestAction", "SelectionState": "OnEnable",
           "selectedTask": "Activate", "Target": 90, "findMethod": "byTriggered"}]},
        {"name": "Caller", "components": [{"type": "KestAction", "SelectionState": "ScriptCall", "ScriptName": "Close",
           "selectedTask": "Deactivate", "findMethod": "byName", "value": "Door"}]}]})");
    // Nothing below steps the engine. The unchanged frame number at the end shows that both
    // actions finished inside the calls that triggered them.
    const int frame = eng::Time::frameCount();
    ObjAny("Opener")->SetActive(true);
    EXPECT_TRUE(ObjAny("Door")->activeSelf()) << "acted while being enabled";
    KestEvents::KestActionCall.Raise("Close");
    EXPECT_FALSE(ObjAny("Door")->activeSelf()) << "acted during the raise";
    EXPECT_EQ(eng::Time::frameCount(), frame);
}

TEST_F(ActionTest, ADelayedActionWaitsScaledTimeAndDiesWithItsObject) {
    // Both actions answer the same name and differ only in their target, so one raise starts two
    // equal waits. Whatever then differs between Door and Lamp comes from what happens to the
    // acting objects.
    LoadSceneJson(R"({"objects": [
        {"id": 90, "name": "Door", "active": false},
        {"id": 91, "name": "Lamp", "active": false},
        {"name": "Later", "components": [{"type": "KestAction", "SelectionState": "ScriptCall", "ScriptName": "Go",
           "DelayInAction": 0.5, "selectedTask": "Activate", "Target": 90, "findMethod": "byTriggered"}]},
        {"name": "Hidden", "components": [{"type": "KestAction", "SelectionState": "ScriptCall", "ScriptName": "Go",
           "DelayInAction": 0.5, "selectedTask": "Activate", "Target": 91, "findMethod": "byTriggered"}]}]})");
    KestEvents::KestActionCall.Raise("Go");
    // This has to come after the raise, when the wait has already begun, and before any time
    // passes. Deactivated earlier, the object would test whether the call is heard and not whether
    // a pending wait survives.
    Obj("Hidden")->SetActive(false);
    EXPECT_FALSE(ObjAny("Door")->activeSelf());
    eng::Time::SetTimeScale(0.0f);
    // Two seconds is four times the delay, so a wait counted in real time would have ended here.
    StepSeconds(2.0);
    EXPECT_FALSE(ObjAny("Door")->activeSelf()) << "game time is stopped";
    eng::Time::SetTimeScale(1.0f);
    // The stopped period counts for nothing, so the wait stands at 0.45 of 0.5 seconds here and at
    // 0.55 after the next step. The margin of 0.05 on each side keeps frame rounding from deciding
    // the result.
    StepSeconds(0.45);
    EXPECT_FALSE(ObjAny("Door")->activeSelf());
    StepSeconds(0.1);
    EXPECT_TRUE(ObjAny("Door")->activeSelf());
    // Activating the object again must neither resume the old wait nor start a new one. The second
    // that follows is twice the delay, enough for either to show up on Lamp.
    ObjAny("Hidden")->SetActive(true);
    StepSeconds(1.0);
    EXPECT_FALSE(ObjAny("Lamp")->activeSelf()) << "a deactivated object's pending action is dropped";
}

TEST_F(ActionTest, ByNameCallsNeedTheExactNameAndTheScriptCallState) {
    // WrongState is complete apart from its state: its name matches the later call and its target
    // can be found once Door is shown. That leaves the state as the only reason for it to stay
    // quiet.
    LoadSceneJson(R"({"objects": [{"id": 90, "name": "Door", "active": false},
        {"name": "Exact", "components": [{"type": "KestAction", "SelectionState": "ScriptCall", "ScriptName": "OpenDoor",
           "selectedTask": "Activate", "Target": 90, "findMethod": "byTriggered"}]},
        {"name": "WrongState", "components": [{"type": "KestAction", "SelectionState": "OnTriggerEnter", "ScriptName": "Shut",
           "selectedTask": "Deactivate", "findMethod": "byName", "value": "Door"}]}]})");
    // The near misses are a prefix, a longer name, a different case and the empty string. Together
    // they rule out matching by containment, by ignoring case or by treating an empty name as a
    // wildcard.
    for (const char *near : {"Open", "OpenDoors", "opendoor", ""}) {
        KestEvents::KestActionCall.Raise(near);
        EXPECT_FALSE(ObjAny("Door")->activeSelf()) << near;
    }
    // The exact name must come before Shut: Door has to be visible for a wrongly answered Shut to
    // have something to hide.
    KestEvents::KestActionCall.Raise("OpenDoor");
    EXPECT_TRUE(ObjAny("Door")->activeSelf());
    KestEvents::KestActionCall.Raise("Shut");
    EXPECT_TRUE(ObjAny("Door")->activeSelf()) << "only ScriptCall actions answer names";
}

TEST_F(ActionTest, AScriptCallActionThatCallsActionsCannotCallItself) {
    // The action listens for Echo and its task raises its own ScriptName, so without a guard each
    // call would trigger the next one.
    LoadSceneJson(R"({"objects": [{"name": "Echo", "components": [{"type": "KestAction", "SelectionState": "ScriptCall",
        "ScriptName": "Echo", "selectedTask": "KestActionScriptCall"}]}]})");
    // The guard works by overwriting ScriptName while the scene loads. The name is already
    // replaced before the first raise, and the test pins the exact text.
    EXPECT_EQ(Action("Echo")->ScriptName, "Dual Script Call Wont Work");
    // There is no check after this raise: the test passes by returning, since no action is called
    // Echo any more.
    KestEvents::KestActionCall.Raise("Echo");  // would recurse for ever without the guard
}

TEST_F(ActionTest, ActionsRunWhenDisabledAndChainByName) {
    // Leaving has the same task as the self-calling case, but its state is OnDisable. It cannot
    // answer the name it raises, so the guard leaves its ScriptName alone and the call reaches the
    // object Relay.
    LoadSceneJson(R"({"objects": [{"id": 90, "name": "Door", "active": false},
        {"name": "Leaving", "components": [{"type": "KestAction", "SelectionState": "OnDisable", "ScriptName": "Relay",
           "selectedTask": "KestActionScriptCall"}]},
        {"name": "Relay", "components": [{"type": "KestAction", "SelectionState": "ScriptCall", "ScriptName": "Relay",
           "selectedTask": "Activate", "Target": 90, "findMethod": "byTriggered"}]}]})");
    // The whole chain is nested in this one call: disabling runs the first action, its task raises
    // Relay, and the second action shows Door. No frame is stepped before the check.
    Obj("Leaving")->SetActive(false);
    EXPECT_TRUE(ObjAny("Door")->activeSelf());
}

TEST_F(ActionTest, BoundEventsCallTheBoundCallbacks) {
    // The selected task is a decoy: if it ran alongside the bindings, Act would be destroyed. The
    // two bindings address different things, id 2 being the Recorder component and id 1 the object
    // that carries it.
    LoadSceneJson(R"({"objects": [{"id": 1, "name": "Ear", "components": [{"type": "Recorder", "id": 2, "label": "ear"}]},
        {"name": "Act", "components": [{"type": "KestAction", "SelectionState": "ScriptCall", "ScriptName": "Ring",
           "SelectionActionType": "BoundEvents", "selectedTask": "DestroyThisObject",
           "BoundAction": [{"target": 2, "op": "Note", "arg": "rung"}, {"target": 1, "op": "SetActive", "arg": false}]}]}]})");
    KestEvents::KestActionCall.Raise("Ring");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"ear:rung"}));
    EXPECT_FALSE(ObjAny("Ear")->activeSelf());
    // The step gives a destroy that is put off to the end of the frame time to happen, so the next
    // check would notice one.
    Step(1);
    EXPECT_NE(eng::Find("Act"), nullptr) << "the task is not performed for bound events";
}

// --- tasks ---------------------------------------------------------------------------------------------

struct TaskCase {
    // Doubles as the test's name once its other characters are turned into underscores, so two
    // rows must still differ after that change.
    const char *what;
    // JSON members without braces or a leading comma. They are pasted after a default findMethod
    // and value, so the text may not be empty. A row can repeat either key: the byTag row relies
    // on its later values winning over byName and Box.
    const char *fields;
    // Runs after the action has been called and one frame has passed, with the fixture passed in
    // because the lambdas capture nothing.
    std::function<void(ActionTest &)> check;
};

// Adds the row parameter to the common fixture, so that the checks can take the plain ActionTest
// type and need not know about the parameter.
class ActionTasks : public ActionTest, public ::testing::WithParamInterface<TaskCase> {};

// The acting object is "Actor"; "Box" (rotated a quarter turn about y, under a parent at x = 100) is
// the target by name; "Ear" hears the sound and score events.
TEST_P(ActionTasks, DoWhatTheyAreNamed) {
    const TaskCase &c = GetParam();
    // Box has local x = 1 under a parent at 100, so it stands at world x = 101 and local and world
    // results are easy to tell apart. Lid carries a Recorder of its own to show whether a message
    // travels down to children.
    LoadSceneJson(std::string(R"({"objects": [
        {"name": "Holder", "transform": {"position": [100, 0, 0]}, "children": [
          {"name": "Box", "tag": "Crate", "transform": {"position": [1, 0, 0], "rotation": [0, 90, 0]},
           "components": [{"type": "Recorder", "label": "box"}],
           "children": [{"name": "Lid", "components": [{"type": "Recorder", "label": "lid"}]}]}]},
        {"name": "Ear", "components": [{"type": "Recorder", "label": "ear", "listenTo": ["PlaySingleShotSound", "PlayLoopSound",
           "StopLoopSound", "AddCoins", "AddScore", "KestActionCall"]}]},
        {"name": "Actor", "components": [{"type": "KestAction", "SelectionState": "ScriptCall", "ScriptName": "Do",
           "findMethod": "byName", "value": "Box", )") + c.fields + "}]}]}");
    // Ear also listens to KestActionCall, so this call itself lands in the record; EarEvents
    // filters it out again.
    KestEvents::KestActionCall.Raise("Do");
    // Destroyed objects are checked with Find, so a frame has to pass before the row's check for
    // the removal to be complete.
    Step(1);
    c.check(*this);
}

// Reduces everything recorded to the payloads Ear heard, in order, without the triggering call. A
// line "ear:event #25" becomes "#25", while "ear:event Do" and the ping lines of Box and Lid are
// dropped.
std::vector<std::string> EarEvents() {
    std::vector<std::string> out;
    // Searching backwards from position 0 can only match at the very start, which makes rfind a
    // prefix test. The prefix is ten characters long, hence the cut at 10.
    for (const std::string &l : Heard())
        if (l.rfind("ear:event ", 0) == 0 && l != "ear:event Do") out.push_back(l.substr(10));
    return out;
}
// Find sees only active objects and the result is used unchecked, so this suits rows that leave
// Box active and in place.
eng::Transform *BoxT() { return eng::Find("Box")->transform(); }

// The transform rows follow from Box's start at world x = 101. A local position with x = 1 keeps
// it at 101, while the world form puts it at 1. Turned 90 degrees about y, its own +z points along
// world +x, so a move of 2 ends at 103. Another 90 degrees makes 180 and turns forward to -z.
INSTANTIATE_TEST_SUITE_P(
    Tasks, ActionTasks,
    ::testing::Values(
        TaskCase{"Deactivate by name", R"("selectedTask": "Deactivate")", [](ActionTest &t) { EXPECT_FALSE(t.ObjAny("Box")->activeSelf()); }},
        TaskCase{"Deactivate by tag", R"("selectedTask": "Deactivate", "findMethod": "byTag", "value": "Crate")",
                 [](ActionTest &t) { EXPECT_FALSE(t.ObjAny("Box")->activeSelf()); }},
        TaskCase{"Deactivate this object", R"("selectedTask": "Deactivate", "findMethod": "thisObject")",
                 [](ActionTest &t) {
                     EXPECT_FALSE(t.ObjAny("Actor")->activeSelf());
                     // The scene's default value still names Box, so this shows that thisObject
                     // ignores the value.
                     EXPECT_TRUE(t.ObjAny("Box")->activeSelf());
                 }},
        TaskCase{"a missing target skips the task", R"("selectedTask": "Deactivate", "value": "Nobody")",
                 [](ActionTest &t) { EXPECT_TRUE(t.ObjAny("Box")->activeSelf()); }},
        TaskCase{"SendMessage", R"("selectedTask": "SendMessage", "functionName": "Ping")",
                 [](ActionTest &) {
                     // The exact count of 1 also catches a message delivered twice, which a mere
                     // presence check would let through.
                     EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "box:ping"), 1);
                     // Lid has the same Recorder and could answer, so a count of 0 means the
                     // message stops at the target and does not go on to its children.
                     EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "lid:ping"), 0);
                 }},
        TaskCase{"SendMessage nobody answers", R"("selectedTask": "SendMessage", "functionName": "NoSuchOperation")",
                 [](ActionTest &) { EXPECT_TRUE(Heard().empty() || Heard() == std::vector<std::string>{"ear:event Do"}); }},
        TaskCase{"BroadCastMessage", R"("selectedTask": "BroadCastMessage", "functionName": "Ping")",
                 [](ActionTest &) {
                     EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "box:ping"), 1);
                     EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "lid:ping"), 1);
                 }},
        TaskCase{"KestActionScriptCall", R"("selectedTask": "KestActionScriptCall", "ScriptName": "Do")",
                 [](ActionTest &) { EXPECT_EQ(EarEvents(), (std::vector<std::string>{})) << "the guard renamed it"; }},
        TaskCase{"DestroyThisObject", R"("selectedTask": "DestroyThisObject")",
                 [](ActionTest &) {
                     EXPECT_EQ(eng::Find("Actor"), nullptr);
                     // Box is still the configured target in this row, so its survival shows that
                     // the task does not touch the target.
                     EXPECT_NE(eng::Find("Box"), nullptr);
                 }},
        TaskCase{"DestroyTarget", R"("selectedTask": "DestroyTarget")",
                 [](ActionTest &) {
                     EXPECT_EQ(eng::Find("Box"), nullptr);
                     EXPECT_NE(eng::Find("Actor"), nullptr);
                 }},
        TaskCase{"PlaySingleShotSound", R"("selectedTask": "PlaySingleShotSound", "value": "Coin")",
                 [](ActionTest &) { EXPECT_EQ(EarEvents(), (std::vector<std::string>{"Coin"})); }},
        TaskCase{"PlayLoopSound", R"("selectedTask": "PlayLoopSound", "value": "Engine")",
                 [](ActionTest &) { EXPECT_EQ(EarEvents(), (std::vector<std::string>{"Engine"})); }},
        TaskCase{"StopLoopSound", R"("selectedTask": "StopLoopSound", "value": "Engine")",
                 [](ActionTest &) { EXPECT_EQ(EarEvents(), (std::vector<std::string>{"Engine"})); }},
        TaskCase{"AddCoins", R"("selectedTask": "AddCoins", "value": "25")",
                 [](ActionTest &) { EXPECT_EQ(EarEvents(), (std::vector<std::string>{"#25"})); }},
        TaskCase{"AddScore", R"("selectedTask": "AddScore", "value": "-3")",
                 [](ActionTest &) { EXPECT_EQ(EarEvents(), (std::vector<std::string>{"#-3"})); }},
        TaskCase{"AddScore with text that is no number", R"("selectedTask": "AddScore", "value": "lots")",
                 [](ActionTest &) { EXPECT_TRUE(EarEvents().empty()); }},
        TaskCase{"SetPosition local", R"("selectedTask": "SetPosition", "position": [1, 2, 3])",
                 [](ActionTest &) { ActionTest::ExpectNear(BoxT()->position(), {101, 2, 3}, "relative to the parent"); }},
        TaskCase{"SetPosition world", R"("selectedTask": "SetPosition", "position": [1, 2, 3], "isLocal": true)",
                 [](ActionTest &) { ActionTest::ExpectNear(BoxT()->position(), {1, 2, 3}, "isLocal means world"); }},
        TaskCase{"SetRotation local", R"("selectedTask": "SetRotation", "rotation": [0, 0, 30])",
                 [](ActionTest &) { ActionTest::ExpectNear(BoxT()->localEulerAngles(), {0, 0, 30}, "local angles"); }},
        TaskCase{"SetScale", R"("selectedTask": "SetScale", "Scale": [2, 3, 4])",
                 [](ActionTest &) { ActionTest::ExpectNear(BoxT()->localScale(), {2, 3, 4}, "local scale"); }},
        TaskCase{"SetTransfrom world", R"("selectedTask": "SetTransfrom", "position": [5, 6, 7], "rotation": [0, 45, 0], "Scale": [2, 2, 2], "isLocal": true)",
                 [](ActionTest &) {
                     // Written as a local position, x = 5 would end up at 105 because of the
                     // parent's 100.
                     ActionTest::ExpectNear(BoxT()->position(), {5, 6, 7}, "world position");
                     ActionTest::ExpectNear(BoxT()->eulerAngles(), {0, 45, 0}, "world angles");
                     // The scale is read as a local one even in the world form of the task.
                     ActionTest::ExpectNear(BoxT()->localScale(), {2, 2, 2}, "local scale");
                 }},
        TaskCase{"Translate along its own axes", R"("selectedTask": "Translate", "position": [0, 0, 2])",
                 [](ActionTest &) { ActionTest::ExpectNear(BoxT()->position(), {103, 0, 0}, "its forward is world +x"); }},
        TaskCase{"Translate along world axes", R"("selectedTask": "Translate", "position": [0, 0, 2], "isLocal": true)",
                 [](ActionTest &) { ActionTest::ExpectNear(BoxT()->position(), {101, 0, 2}, "world +z"); }},
        TaskCase{"Rotate", R"("selectedTask": "Rotate", "rotation": [0, 90, 0])",
                 [](ActionTest &) { ActionTest::ExpectNear(BoxT()->forward(), {0, 0, -1}, "half a turn from +z"); }}),
    [](const auto &inInfo) {
        std::string n = inInfo.param.what;
        // Test names may hold only letters, digits and underscores, so "SetPosition local" becomes
        // "SetPosition_local". The cast matters because isalnum is undefined for negative char
        // values.
        for (char &ch : n)
            if (!isalnum((unsigned char)ch)) ch = '_';
        return n;
    });

// --- contacts -------------------------------------------------------------------------------------------

struct ContactCase {
    const char *what;
    const char *filter;      // SelectedObject and otherObjectName
    const char *state;       // the configured state
    ActionState happened;    // the contact that happens
    // The expected outcome, read from the other object: true means that it ends up deactivated.
    bool acts;
};

class ActionContacts : public ActionTest, public ::testing::WithParamInterface<ContactCase> {};

// The contact is handed straight to the action, so no colliders or physics steps are involved.
// With byCollision the object passed in becomes the target, and whether it is still active tells
// whether the action ran.
TEST_P(ActionContacts, TheFilterPicksTheOtherObjectAndTheStatePicksTheMoment) {
    const ContactCase &c = GetParam();
    LoadSceneJson(std::string(R"({"objects": [
        {"name": "Rider_Bike", "tag": "Player"},
        {"name": "Spikes", "components": [{"type": "KestAction", "selectedTask": "Deactivate", "findMethod": "byCollision", "SelectionState": ")") +
                  c.state + "\", " + c.filter + "}]}]}");
    // The pointer is taken before the contact and stays usable afterwards, since deactivating an
    // object does not destroy it.
    eng::GameObject *bike = Obj("Rider_Bike");
    Action("Spikes")->OnContact(c.happened, bike);
    EXPECT_EQ(!bike->activeSelf(), c.acts) << c.what;
}

// Both filters look for the given text inside the name or tag: "Bike" is found in "Rider_Bike" and
// "Play" in "Player", but "player" is not. In the two rows the filter refuses, the contact matches
// the configured state, so the filter alone decides.
INSTANTIATE_TEST_SUITE_P(
    Filters, ActionContacts,
    ::testing::Values(ContactCase{"anyone, trigger enter", R"("SelectedObject": "AnyOne")", "OnTriggerEnter", ActionState::OnTriggerEnter, true},
                      ContactCase{"anyone, wrong moment", R"("SelectedObject": "AnyOne")", "OnTriggerEnter", ActionState::OnTriggerExit, false},
                      ContactCase{"name contains", R"("SelectedObject": "SpecifiedName", "otherObjectName": "Bike")", "OnCollisionEnter",
                                  ActionState::OnCollisionEnter, true},
                      ContactCase{"name does not contain", R"("SelectedObject": "SpecifiedName", "otherObjectName": "Car")", "OnCollisionEnter",
                                  ActionState::OnCollisionEnter, false},
                      ContactCase{"tag contains", R"("SelectedObject": "SpecifiedTag", "otherObjectName": "Play")", "OnCollisionExit",
                                  ActionState::OnCollisionExit, true},
                      ContactCase{"tag is case-sensitive", R"("SelectedObject": "SpecifiedTag", "otherObjectName": "player")", "OnTriggerExit",
                                  ActionState::OnTriggerExit, false}),
    [](const auto &inInfo) {
        std::string n = inInfo.param.what;
        for (char &ch : n)
            if (!isalnum((unsigned char)ch)) ch = '_';
        return n;
    });

TEST_F(ActionTest, AnAcceptedContactBecomesTheTargetEvenAtAnotherMoment) {
    // Separates the two decisions made for a contact. The filter decides whether the object is
    // remembered as Target, and the state decides whether the task runs now.
    LoadSceneJson(R"({"objects": [{"name": "Bike"}, {"name": "Car"},
        {"name": "Gate", "components": [{"type": "KestAction", "SelectionState": "OnTriggerExit", "SelectedObject": "SpecifiedName",
           "otherObjectName": "Bike", "selectedTask": "Deactivate", "findMethod": "byTriggered"}]}]})");
    KestAction *a = Action("Gate");
    a->OnContact(ActionState::OnTriggerEnter, Obj("Car"));
    EXPECT_FALSE(a->Target) << "refused by the filter";
    a->OnContact(ActionState::OnTriggerEnter, Obj("Bike"));
    EXPECT_EQ(a->Target.Get(), ObjAny("Bike")) << "accepted: remembered even though enter is not the configured moment";
    EXPECT_TRUE(ObjAny("Bike")->activeSelf());
    // Now the moment matches as well, so the task runs on the remembered object.
    a->OnContact(ActionState::OnTriggerExit, Obj("Bike"));
    EXPECT_FALSE(ObjAny("Bike")->activeSelf());
    // A contact without an object must be survived. It is sent at the configured moment so that
    // the moment is no reason to turn it away, and the test passes by returning.
    a->OnContact(ActionState::OnTriggerExit, nullptr);
}

} // namespace
