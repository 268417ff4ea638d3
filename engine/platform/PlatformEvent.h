// One input or window event from the operating system, in engine terms.
//
// Window::PollEvents turns whatever the platform layer delivers (SDL on desktop
// and Android) into a flat list of these, so the input module and the game
// never see a backend type. Positions are window pixels of the drawable with
// the origin at the top-left and y growing downward; touches arrive already
// converted from normalised coordinates to the same pixels.
//
// Names are static strings (`std::string_view` into tables that live for the
// whole program), so filling an event never allocates. Keys use lowercase
// names: "a".."z", "0".."9", "up", "down", "left", "right", "space",
// "escape", "return", "enter" (keypad), "backspace", "tab", "left shift",
// "f1".., "[0]".. (keypad digits). The Android back button reads as "escape".
// Keys without a name are not reported.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

enum class PlatformEventType : uint8_t {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,
    MouseWheel,
    TouchDown,
    TouchUp,
    TouchMove,
    ControllerAdded,
    ControllerRemoved,
    ControllerAxis,
    ControllerButtonDown,
    ControllerButtonUp,
    WindowResized,
    FocusLost,
    FocusGained,
    AppBackground, ///< mobile: the app is about to stop drawing (save state now)
    AppForeground,
    /// The device's steering tilt (Tilt.h), -1..1 in `value`: the accelerometer, where there is one.
    Tilt,
    Quit,
};

/// Mouse buttons in the usual game numbering.
enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2, Other = 3 };

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::Quit;
    /// Key name (Key*), controller button name (ControllerButton*) or axis name (ControllerAxis).
    std::string_view name;
    /// Key auto-repeat (KeyDown only).
    bool repeat = false;
    /// Mouse events synthesised by the platform from a touch (the touch arrives too).
    bool fromTouch = false;
    MouseButton mouseButton = MouseButton::Left;
    /// Pixel position (mouse, touch); wheel steps for MouseWheel (y > 0 scrolls up).
    float x = 0, y = 0;
    /// Motion since the previous event of the same pointer, in pixels.
    float dx = 0, dy = 0;
    /// Touch finger id, stable while the finger is down.
    int64_t fingerId = 0;
    /// Controller instance id (Controller*).
    int32_t controllerId = -1;
    /// Axis value: sticks -1..1 (y > 0 is down, as the pad reports it), triggers 0..1.
    float value = 0;
    /// New drawable size in pixels (WindowResized).
    int width = 0, height = 0;
};

} // namespace eng
