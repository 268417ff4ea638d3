// InputController: turns the player's input into the two axes the bike reads every physics step.
//
// `VerticalAxis` is the throttle (+1 forward, -1 backward or brake, 0 none) and `horizontalAxis` the
// lean (+1 forward, -1 back). On-screen buttons set the target axes through their press and release
// callbacks (bound in the scene), the keyboard through the arrows and W A S D; the targets are
// published at the start of every frame, so a change reaches the bike from the next frame on. A swipe
// recogniser on the primary pointer raises the hub's swipe events. One lives in each level scene and
// publishes itself in `Static`.
//
// The control mode the player chose in the menu scene ("Controller": 0 tilt, 1 touch; absent: neither
// chosen, everything as above): in tilt mode the lean follows the device's tilt (the "Tilt" axis an
// accelerometer reports) every frame, or on a device without one the "Horizontal" axis (a gamepad's
// left stick, or the lean keys), and the on-screen lean buttons (`leanButtons`) are hidden. The
// throttle and brake stay on their buttons and keys in both modes. A stored mode other than 0 or 1 is
// logged and read as none chosen.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Math.h"

#include "engine/core/Ref.h"

#include <string>
#include <vector>

class InputController : public eng::Behaviour {
    ENG_COMPONENT(InputController, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<InputController> &t);

    static InputController *Static;

    bool isJump = false, isDown = false, isLeft = false, isRight = false;
    float horizontalAxis = 0.0f;
    float VerticalAxis = 0.0f;
    float targetHorizontalAxis = 0.0f;
    float targetVerticalAxis = 0.0f;
    float tSensitivity = 15.0f;
    float swipe_Initial_X = 0, swipe_Initial_Y = 0, swipe_Final_X = 0, swipe_Final_Y = 0;
    int toucheCount = 0;
    float present_Input_X = 0, present_Input_Y = 0;
    float angle = 0;
    float swipe_Distance = 0;
    bool swipeUp = false, swipeDown = false, swipeLeft = false, swipeRight = false;
    eng::Vec2 startMousePosition;
    bool doubleTap = false;
    float lastThrowTime = 0;
    /// The on-screen lean buttons, hidden in tilt mode.
    std::vector<eng::Ref<eng::GameObject>> leanButtons;
    /// The control mode read at start: 0 tilt, 1 touch, -1 none chosen.
    int controlMode = -1;
    /// Whether the lean follows the tilt (tilt mode).
    bool TiltSteers() const { return controlMode == 0; }

    // Button callbacks (bound to the on-screen controls' press and release).
    void OnUpwardKeyPress() { targetVerticalAxis = 1; }
    void OnDownwardKeyPress() { targetVerticalAxis = -1; }
    void OnUpwardAndDownwardKeyRelease() { targetVerticalAxis = 0; }
    void OnForwardKeyPress() { targetHorizontalAxis = 1; }
    void OnBackWardKeyPress() { targetHorizontalAxis = -1; }
    void OnForwardOrBackwardKeyRelease() { targetHorizontalAxis = 0; }
    void Down_Button_Action_Perfrom(std::string ButtonName);
    void UP_Button_Action_Perfrom(std::string ButtonName);
    void SpaceBar_Pressed();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TrackTaps();
    void TrackSwipe();
    void RecogniseSwipe();
};
