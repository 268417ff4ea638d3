/*
 * Collects keys, on-screen buttons, pointer gestures and tilt into target axes, jump and direction
 * flags, and swipe events. Update first copies the targets into the published axes and only then
 * reads new input, so the order of its steps sets the one-frame delay. Tilt is read last and
 * replaces any lean that keys or buttons asked for. Taps and swipes are followed separately from
 * the same pointer, and toucheCount carries the swipe's state from one frame to the next.
 */
#include "game/ride/InputController.h"

#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

using namespace eng;

ENG_DEFINE_COMPONENT(InputController)

InputController *InputController::Static = nullptr;

void InputController::Reflect(TypeBuilder<InputController> &t) {
    t.Field("tSensitivity", &InputController::tSensitivity)
        .Field("leanButtons", &InputController::leanButtons)
        .Op("OnUpwardKeyPress", &InputController::OnUpwardKeyPress)
        .Op("OnDownwardKeyPress", &InputController::OnDownwardKeyPress)
        .Op("OnUpwardAndDownwardKeyRelease", &InputController::OnUpwardAndDownwardKeyRelease)
        .Op("OnForwardKeyPress", &InputController::OnForwardKeyPress)
        .Op("OnBackWardKeyPress", &InputController::OnBackWardKeyPress)
        .Op("OnForwardOrBackwardKeyRelease", &InputController::OnForwardOrBackwardKeyRelease)
        .Op("Down_Button_Action_Perfrom", &InputController::Down_Button_Action_Perfrom)
        .Op("UP_Button_Action_Perfrom", &InputController::UP_Button_Action_Perfrom)
        .Op("SpaceBar_Pressed", &InputController::SpaceBar_Pressed);
}

void InputController::Start() {
    Static = this;
    // Stays at -1 when the key is absent or holds another number. Absence is tested on its own
    // because 0 is a real choice, tilt.
    controlMode = -1;
    if (Prefs::HasKey(Keys::Controller)) {
        const int mode = Prefs::GetInt(Keys::Controller);
        if (mode == 0 || mode == 1)
            controlMode = mode;
        else
            Log::Warning("saved control mode \"Controller\" = {} is neither 0 (tilt) nor 1 (touch); riding as with none chosen", mode);
    }
    if (TiltSteers())
        for (const Ref<GameObject> &b : leanButtons)
            if (GameObject *g = b.Get()) g->SetActive(false);
    swipe_Initial_X = swipe_Initial_Y = swipe_Final_X = swipe_Final_Y = 0;
    present_Input_X = present_Input_Y = 0;
    swipe_Distance = angle = 0;
    toucheCount = 0;
}

void InputController::OnDestroy() {
    // A later instance may have registered itself already; its pointer must survive this one's
    // destruction.
    if (Static == this) Static = nullptr;
}

// Names are compared exactly, including case, and an unknown name changes nothing.
void InputController::Down_Button_Action_Perfrom(std::string ButtonName) {
    if (ButtonName == "Left") isLeft = true;
    else if (ButtonName == "Right") isRight = true;
    else if (ButtonName == "Jump") isJump = true;
    else if (ButtonName == "Down") isDown = true;
}

void InputController::UP_Button_Action_Perfrom(std::string ButtonName) {
    if (ButtonName == "Jump") isJump = false;
    else if (ButtonName == "Down") isDown = false;
}

// Acts only on the frames where Space goes down or up, so between them isJump keeps whatever a
// button or swipe has set.
void InputController::SpaceBar_Pressed() {
    if (Input::GetKeyDown(KeyCode::Space)) isJump = true;
    if (Input::GetKeyUp(KeyCode::Space)) isJump = false;
}

void InputController::Update() {
    // 1. Publish what buttons and keys set during the previous frame.
    horizontalAxis = targetHorizontalAxis;
    VerticalAxis = targetVerticalAxis;

    TrackTaps();

    // 2. Keys pressed, then released, this frame.
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W)) targetVerticalAxis = 1;
    // Checked after the forward keys, so when both directions are pressed in one frame, backward
    // wins. On the lean axis the left keys win in the same way.
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S)) targetVerticalAxis = -1;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) targetHorizontalAxis = 1;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) targetHorizontalAxis = -1;
    // The four keys share one axis, so letting go of one of them sets it to 0, even while another
    // is held.
    if (Input::GetKeyUp(KeyCode::UpArrow) || Input::GetKeyUp(KeyCode::DownArrow) || Input::GetKeyUp(KeyCode::W) ||
        Input::GetKeyUp(KeyCode::S))
        targetVerticalAxis = 0;
    if (Input::GetKeyUp(KeyCode::LeftArrow) || Input::GetKeyUp(KeyCode::RightArrow) || Input::GetKeyUp(KeyCode::D) ||
        Input::GetKeyUp(KeyCode::A))
        targetHorizontalAxis = 0;
    // A key let go and pressed again within one frame (a quick re-press at a low frame rate) is held
    // again: the release above must not leave the bike without the throttle the player is holding.
    const auto pressedAgain = [](KeyCode inA, KeyCode inB) {
        // Both tests are needed: GetKeyDown alone is also true for a key tapped and released
        // within the frame, which must leave the axis at 0.
        return (Input::GetKeyDown(inA) && Input::GetKey(inA)) || (Input::GetKeyDown(inB) && Input::GetKey(inB));
    };
    if (targetVerticalAxis == 0) {
        if (pressedAgain(KeyCode::UpArrow, KeyCode::W)) targetVerticalAxis = 1;
        else if (pressedAgain(KeyCode::DownArrow, KeyCode::S)) targetVerticalAxis = -1;
    }
    if (targetHorizontalAxis == 0) {
        if (pressedAgain(KeyCode::RightArrow, KeyCode::D)) targetHorizontalAxis = 1;
        else if (pressedAgain(KeyCode::LeftArrow, KeyCode::A)) targetHorizontalAxis = -1;
    }

    SpaceBar_Pressed();
    TrackSwipe();

    // 3. Tilt mode: the lean is the tilt, published from the next frame on like a key.
    if (TiltSteers()) targetHorizontalAxis = std::clamp(Input::HasAxis("Tilt") ? Input::GetAxis("Tilt") : Input::GetAxis("Horizontal"), -1.0f, 1.0f);
}

void InputController::TrackTaps() {
    Vec2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) startMousePosition = p;
    // A press counts as a tap when the pointer ends within 10 units of where it started: a move of
    // (3, 4) has length 5 and counts, (30, 40) has length 50 and does not.
    if (Input::GetMouseButtonUp(0) && (p - startMousePosition).Length() <= 10.0f) doubleTap = true;
    if (Input::touchCount() > 0 && Input::GetTouch(0).tapCount > 1) doubleTap = true;
    float now = Time::timeSinceLevelLoad();
    // The window runs from the previous reset, not from the tap, so doubleTap stays set for
    // whatever is left of the current 0.3 s.
    if (now - lastThrowTime > 0.3f) {
        doubleTap = false;
        lastThrowTime = now;
    }
}

// toucheCount is the state: 0 waits for a press, 1 follows the pointer, -1 means this press has
// already given its swipe. Releasing the button returns it to 0.
void InputController::TrackSwipe() {
    Vec2 p = Input::mousePosition();
    if (Input::GetMouseButton(0)) {
        if (toucheCount == 0) {
            // Start and end are set together, so the first frame of a press measures a distance of
            // 0 and cannot match a swipe left over from earlier.
            swipe_Initial_X = swipe_Final_X = p.x;
            swipe_Initial_Y = swipe_Final_Y = p.y;
            toucheCount = 1;
        } else if (toucheCount == 1) {
            swipe_Final_X = p.x;
            swipe_Final_Y = p.y;
        }
        RecogniseSwipe();
    }
    if (Input::GetMouseButtonUp(0)) toucheCount = 0;
}

void InputController::RecogniseSwipe() {
    if (toucheCount != 1) return;
    float dx = swipe_Final_X - swipe_Initial_X;
    float dy = swipe_Final_Y - swipe_Initial_Y;
    present_Input_X = dx;
    present_Input_Y = dy;
    // A vertical swipe divides by zero on purpose: the angle is then infinite and counts as steep.
    angle = dx != 0.0f ? dy / dx : (dy > 0 ? INFINITY : dy < 0 ? -INFINITY : NAN);
    swipe_Distance = std::sqrt(dx * dx + dy * dy);
    // The needed length scales with the screen: 1920 wide at a sensitivity of 15 asks for more
    // than 128 units, and a higher sensitivity asks for less. A pointer that has not moved leaves
    // here, before its NaN angle is compared.
    if (!(swipe_Distance > (float)Screen::width() / tSensitivity)) return;
    // The slope separates steep from flat and the sign of dy or dx picks the direction. A move of
    // (50, 150) has slope 3 and is up; (150, -50) has slope of about -0.33 and is right.
    if (dy > 0 && (angle > 1 || angle < -1)) {
        swipeUp = true;
        // Only the upward swipe also drives an input flag; the other directions set their own flag
        // and raise their event.
        if (Static) Static->isJump = true;
        if (KestEvents::OnSwipeUp.HasSubscribers()) KestEvents::OnSwipeUp.Raise();
    } else if (dx > 0 && angle > -1 && angle < 1) {
        swipeRight = true;
        if (KestEvents::OnSwipeRight.HasSubscribers()) KestEvents::OnSwipeRight.Raise();
    } else if (dx < 0 && angle > -1 && angle < 1) {
        swipeLeft = true;
        if (KestEvents::OnSwipeLeft.HasSubscribers()) KestEvents::OnSwipeLeft.Raise();
    } else if (dy < 0 && (angle < -1 || angle > 1)) {
        swipeDown = true;
        if (KestEvents::OnSwipeDown.HasSubscribers()) KestEvents::OnSwipeDown.Raise();
    } else {
        // Reached on an exact diagonal such as (100, 100), whose slope of 1 is neither steep nor
        // flat. Tracking starts afresh from the pointer's position on the next held frame, so the
        // same press can still become a swipe.
        toucheCount = 0;
        return;
    }
    // Blocks further recognition until release, so one press raises at most one swipe however far
    // it continues.
    toucheCount = -1;
}
