// Rider input: keys, on-screen button callbacks, one frame of publishing delay, the swipe
// recogniser's thresholds and directions, and the control modes (tilt, touch, none chosen).
#include "GameFixture.h"

#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"
#include "game/ride/InputController.h"

#include "engine/core/World.h"

using namespace eng;

namespace {

// Drives one InputController with key, pointer and axis input or direct callback calls, steps a
// chosen number of frames, then reads its public fields. Timing is what ties the tests together: a
// key or axis value is picked up during one frame and reaches horizontalAxis or VerticalAxis at
// the start of the next, so those checks step twice, while a callback called between frames needs
// one step. This fixture loads a bare controller; the later one saves a control mode before
// loading and wires a lean button to hide or show.
class RiderInput : public test::GameFixture {
protected:
    void SetUp() override {
        LoadSceneJson(R"({"objects": [{"name": "Input", "components": [{"type": "InputController"}]}]})");
        Step(1);
        in = FindObjectOfType<InputController>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // controller that differs from the one registered in Static.
        ASSERT_EQ(InputController::Static, in);
    }
    InputController *in = nullptr;
};

// Keeps every event in order instead of one flag per direction, so a comparison with a one-element
// list fails on a wrong direction and also on a second event from the same swipe.
struct SwipeLog {
    std::vector<std::string> got;
    void Up(const Sender &, const KestEventArgs &) { got.push_back("up"); }
    void Down(const Sender &, const KestEventArgs &) { got.push_back("down"); }
    void Left(const Sender &, const KestEventArgs &) { got.push_back("left"); }
    void Right(const Sender &, const KestEventArgs &) { got.push_back("right"); }
};

} // namespace

TEST_F(RiderInput, KeysSetTheAxesAndTheBikeSeesThemOneFrameLater) {
    KeyDown("left");
    Step(1);
    EXPECT_EQ(in->targetHorizontalAxis, -1.0f);
    EXPECT_EQ(in->horizontalAxis, 0.0f) << "published at the start of the next frame";
    Step(1);
    EXPECT_EQ(in->horizontalAxis, -1.0f);
    Step(30);
    EXPECT_EQ(in->horizontalAxis, -1.0f) << "holding the key keeps leaning back";
    KeyUp("left");
    // One frame notices the release and clears the target, the next publishes the 0.
    Step(2);
    EXPECT_EQ(in->horizontalAxis, 0.0f);

    struct Row {
        const char *key;
        float lean, throttle;
    };
    // Each row checks both axes, so a throttle key that also leaned would fail. The release at the
    // end of a row brings both axes back to 0 before the next key goes down.
    const Row rows[] = {{"up", 0, 1}, {"w", 0, 1}, {"down", 0, -1}, {"s", 0, -1}, {"right", 1, 0}, {"d", 1, 0}, {"a", -1, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.key);
        KeyDown(r.key);
        Step(2);
        EXPECT_EQ(in->horizontalAxis, r.lean);
        EXPECT_EQ(in->VerticalAxis, r.throttle);
        KeyUp(r.key);
        Step(2);
        EXPECT_EQ(in->horizontalAxis, 0.0f);
        EXPECT_EQ(in->VerticalAxis, 0.0f);
    }
}

TEST_F(RiderInput, AKeyLetGoAndPressedAgainWithinOneFrameStaysHeld) {
    struct Row {
        const char *key;
        float lean, throttle;
    };
    const Row rows[] = {{"up", 0, 1}, {"s", 0, -1}, {"right", 1, 0}, {"a", -1, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.key);
        KeyDown(r.key);
        // Long enough for the press to be published, so the release that follows acts on a key the
        // controller already treats as held.
        Step(3);
        KeyUp(r.key);
        KeyDown(r.key);  // both reach the game in the same frame
        Step(2);
        EXPECT_EQ(in->horizontalAxis, r.lean);
        EXPECT_EQ(in->VerticalAxis, r.throttle) << "the key is held";
        // Three changes with no Step between them: the last one decides, so the axes must go to 0
        // although a press also arrived in that frame.
        KeyUp(r.key);
        KeyDown(r.key);
        KeyUp(r.key);  // a tap within one frame ends released
        Step(2);
        EXPECT_EQ(in->horizontalAxis, 0.0f);
        EXPECT_EQ(in->VerticalAxis, 0.0f);
    }
}

// Both throttle buttons share one release callback that takes no argument, so it cannot tell which
// button was let go. It zeroes the throttle even if the other is still down.
TEST_F(RiderInput, ReleasingOneOfTwoThrottleButtonsLeavesTheThrottleAtZero) {
    in->OnUpwardKeyPress();
    in->OnDownwardKeyPress();
    in->OnUpwardAndDownwardKeyRelease();
    Step(1);
    EXPECT_EQ(in->VerticalAxis, 0.0f);
    in->OnForwardKeyPress();
    Step(1);
    EXPECT_EQ(in->horizontalAxis, 1.0f);
    // No release comes between the two presses: the later one replaces the earlier, 1 to -1, and
    // does not add up with it to 0.
    in->OnBackWardKeyPress();
    Step(1);
    EXPECT_EQ(in->horizontalAxis, -1.0f);
    in->OnForwardOrBackwardKeyRelease();
    Step(1);
    EXPECT_EQ(in->horizontalAxis, 0.0f);
}

TEST_F(RiderInput, NamedTouchButtonsSetTheirFlags) {
    in->Down_Button_Action_Perfrom("Jump");
    in->Down_Button_Action_Perfrom("Left");
    in->Down_Button_Action_Perfrom("Nonsense");
    // Read without a Step: the callback itself sets the flag. The unknown name before it must
    // simply be passed over.
    EXPECT_TRUE(in->isJump);
    EXPECT_TRUE(in->isLeft);
    in->UP_Button_Action_Perfrom("Jump");
    in->UP_Button_Action_Perfrom("Left");
    EXPECT_FALSE(in->isJump);
    EXPECT_TRUE(in->isLeft) << "a Left release is ignored";
    // The space key drives the same flag as the Jump button, but is only noticed when a frame
    // runs, hence the Step before each check.
    KeyDown("space");
    Step(1);
    EXPECT_TRUE(in->isJump);
    KeyUp("space");
    Step(1);
    EXPECT_FALSE(in->isJump);
}

TEST_F(RiderInput, SwipesNeedAMinimumLengthAndADirection) {
    SetScreen(1080, 720);  // a swipe must be longer than 1080 / 15 = 72 pixels
    SwipeLog log;
    // The events outlive this test while log is a local they reach by address, so the four
    // Unsubscribe calls at the end must run. Keep to EXPECT in between: a failing ASSERT would
    // return early and leave the events pointing at a dead object.
    KestEvents::OnSwipeUp.Subscribe(KestDelegate::Bind<&SwipeLog::Up>(&log));
    KestEvents::OnSwipeDown.Subscribe(KestDelegate::Bind<&SwipeLog::Down>(&log));
    KestEvents::OnSwipeLeft.Subscribe(KestDelegate::Bind<&SwipeLog::Left>(&log));
    KestEvents::OnSwipeRight.Subscribe(KestDelegate::Bind<&SwipeLog::Right>(&log));
    struct Row {
        Vec2 delta;
        const char *expected;  // nullptr: no swipe
    };
    const Row rows[] = {
        {{0, 100}, "up"},       // straight up: dx = 0 counts as steep
        {{0, -100}, "down"},    //
        {{100, 20}, "right"},   //
        {{-100, 20}, "left"},   //
        {{72, 0}, nullptr},     // exactly the threshold is not longer than it
        {{73, 0}, "right"},     //
        {{60, 60}, nullptr},    // 84.9 px at 45 degrees: neither up nor right
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::to_string(r.delta.x) + "," + std::to_string(r.delta.y));
        log.got.clear();
        // Far enough from the edges that each row's end point stays on the 1080 by 720 screen: x
        // runs from 400 to 600 and y from 200 to 400.
        Vec2 start{500, 300};
        PointerDown(start);
        Step(1);
        PointerMove(start + r.delta);
        Step(1);
        PointerUp(start + r.delta);
        Step(1);
        if (r.expected)
            EXPECT_EQ(log.got, (std::vector<std::string>{r.expected}));
        else
            EXPECT_TRUE(log.got.empty());
    }
    // One swipe per press: a long drag does not raise a second one until the pointer is released.
    log.got.clear();
    // Both moves are mostly horizontal and each exceeds 72 pixels by itself (200, then 300 more),
    // so only the one-per-press rule keeps the count at 1. toucheCount reads -1 once the swipe is
    // spent and 0 after the release.
    PointerDown({100, 100});
    Step(1);
    PointerMove({300, 110});
    Step(1);
    PointerMove({600, 120});
    Step(1);
    EXPECT_EQ(log.got.size(), 1u);
    EXPECT_EQ(in->toucheCount, -1);
    PointerUp({600, 120});
    Step(1);
    EXPECT_EQ(in->toucheCount, 0);
    // Depends on the table above having raised all four directions; a row removed there can break
    // this check.
    EXPECT_TRUE(in->swipeUp && in->swipeDown && in->swipeLeft && in->swipeRight) << "the flags stay set";
    KestEvents::OnSwipeUp.Unsubscribe(KestDelegate::Bind<&SwipeLog::Up>(&log));
    KestEvents::OnSwipeDown.Unsubscribe(KestDelegate::Bind<&SwipeLog::Down>(&log));
    KestEvents::OnSwipeLeft.Unsubscribe(KestDelegate::Bind<&SwipeLog::Left>(&log));
    KestEvents::OnSwipeRight.Unsubscribe(KestDelegate::Bind<&SwipeLog::Right>(&log));
}

namespace {

/// The rider input with a control mode saved (as the menu scene's choice saves it), and a lean button.
class ControlModes : public test::GameFixture {
protected:
    // The mode is saved before the load so that the controller finds it when it starts. A negative
    // mode writes nothing, which stands for a player who has not chosen yet.
    void Start(int inMode) {
        if (inMode >= 0) Prefs::SetInt(Keys::Controller, inMode);
        LoadSceneJson(R"({"objects": [{"name": "Input", "components": [{"type": "InputController", "leanButtons": [2]}]},
                                      {"id": 2, "name": "LeanForward"}]})");
        Step(1);
        in = FindObjectOfType<InputController>();
    }
    InputController *in = nullptr;
};

} // namespace

TEST_F(ControlModes, TiltModeLeansWithTheDeviceAndHidesTheLeanButtons) {
    Start(0);
    EXPECT_TRUE(in->TiltSteers());
    EXPECT_FALSE(ObjAny("LeanForward")->activeSelf());
    engine().input().QueueAxis("Tilt", 0.45f);
    Step(2);
    EXPECT_FLOAT_EQ(in->horizontalAxis, 0.45f) << "the tilt, one frame after it arrives";
    engine().input().QueueAxis("Tilt", -1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(in->horizontalAxis, -1.0f);
    // The queued tilt keeps its value from frame to frame, so it is still -1 when the callback
    // asks for 1.
    in->OnForwardKeyPress();  // a lean button's callback, were one shown: the tilt wins
    Step(2);
    EXPECT_FLOAT_EQ(in->horizontalAxis, -1.0f);
    KeyDown("up");
    Step(2);
    EXPECT_EQ(in->VerticalAxis, 1.0f) << "the throttle stays on its keys";
}

// No Tilt value is queued in this test; that is what stands for a device without an accelerometer.
// Mode 0 then takes its lean from the Horizontal axis or the keys.
TEST_F(ControlModes, TiltModeWithoutAnAccelerometerLeansWithTheStickOrTheKeys) {
    Start(0);
    engine().input().QueueAxis("Horizontal", 0.6f);
    Step(2);
    EXPECT_FLOAT_EQ(in->horizontalAxis, 0.6f) << "a gamepad's stick, part way";
    // The stick goes back to 0 first, so the -1 below can only come from the key.
    engine().input().QueueAxis("Horizontal", 0.0f);
    KeyDown("left");
    Step(2);
    EXPECT_FLOAT_EQ(in->horizontalAxis, -1.0f) << "the lean keys";
    KeyUp("left");
    Step(2);
    EXPECT_FLOAT_EQ(in->horizontalAxis, 0.0f);
}

TEST_F(ControlModes, TouchModeAndNoChoiceLeaveTheTiltAlone) {
    for (int mode : {1, -1, 7}) {
        SCOPED_TRACE(mode);
        // Saved values outlast a pass of the loop: without this, the pass for -1, which saves
        // nothing, would still find the 1 of the pass before. The 7 checks that an unknown mode
        // counts as no choice.
        store().DeleteAll();
        Start(mode);
        EXPECT_FALSE(in->TiltSteers());
        EXPECT_TRUE(ObjAny("LeanForward")->activeSelf());
        engine().input().QueueAxis("Tilt", 0.8f);
        Step(2);
        EXPECT_FLOAT_EQ(in->horizontalAxis, 0.0f);
        in->OnForwardKeyPress();
        Step(2);
        EXPECT_FLOAT_EQ(in->horizontalAxis, 1.0f) << "the lean buttons lean";
        in->OnForwardOrBackwardKeyRelease();
        // Puts the axis back to rest, since it would otherwise carry 0.8 into the next pass.
        engine().input().QueueAxis("Tilt", 0.0f);
    }
}
