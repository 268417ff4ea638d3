/*
 * Translates one SDL event at a time into the engine's PlatformEvent, and gives the engine's text
 * names for SDL keys, controller buttons and axes. ConvertEvent switches on the event type, takes
 * names from the lookup functions and turns mouse and touch positions into drawable pixels using
 * the sizes in EventContext. An event it does not handle, or a key, button or axis without a name,
 * makes it return false. Nothing is remembered between calls: the tables are constants and the
 * window sizes come from the caller.
 */
#include "engine/platform/sdl/SdlEvents.h"

#include <algorithm>
#include <array>

namespace eng::sdl {

namespace {

struct KeyEntry {
    SDL_Keycode key;
    std::string_view name;
};

// Named keys. Letters and digits are handled by range below; their names come
// from these strings so that every name points into static storage.
constexpr std::string_view kLetters[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                           "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr std::string_view kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// The brackets keep the keypad apart from the digit row: keypad 7 is "[7]", the 7 above the
// letters is "7".
constexpr std::string_view kPadDigits[10] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]"};
constexpr std::string_view kFunctionKeys[12] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                "f7", "f8", "f9", "f10", "f11", "f12"};

// KeyName searches this table from the top once its range checks have failed. Two keys may share a
// name, as escape does here, but a key listed twice would get its first name.
constexpr KeyEntry kNamedKeys[] = {
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_SPACE, "space"},
    {SDLK_ESCAPE, "escape"},
    // Android's back button is the game's back key, which desktop builds read as escape.
    {SDLK_AC_BACK, "escape"},
    {SDLK_RETURN, "return"},
    {SDLK_KP_ENTER, "enter"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_TAB, "tab"},
    {SDLK_DELETE, "delete"},
    {SDLK_INSERT, "insert"},
    {SDLK_HOME, "home"},
    {SDLK_END, "end"},
    {SDLK_PAGEUP, "page up"},
    {SDLK_PAGEDOWN, "page down"},
    {SDLK_PAUSE, "pause"},
    {SDLK_LSHIFT, "left shift"},
    {SDLK_RSHIFT, "right shift"},
    {SDLK_LCTRL, "left ctrl"},
    {SDLK_RCTRL, "right ctrl"},
    {SDLK_LALT, "left alt"},
    {SDLK_RALT, "right alt"},
    {SDLK_MINUS, "-"},
    {SDLK_EQUALS, "="},
    {SDLK_COMMA, ","},
    {SDLK_PERIOD, "."},
    {SDLK_SLASH, "/"},
    {SDLK_BACKSLASH, "\\"},
    {SDLK_SEMICOLON, ";"},
    {SDLK_QUOTE, "'"},
    {SDLK_LEFTBRACKET, "["},
    {SDLK_RIGHTBRACKET, "]"},
    {SDLK_BACKQUOTE, "`"},
    {SDLK_KP_PLUS, "[+]"},
    {SDLK_KP_MINUS, "[-]"},
    {SDLK_KP_MULTIPLY, "[*]"},
    {SDLK_KP_DIVIDE, "[/]"},
    {SDLK_KP_PERIOD, "[.]"},
};

// Indexed by SDL_GameControllerButton, so the order must follow that enum. Where SDL's count is
// larger than this list, the remaining entries are empty views and ConvertEvent drops those
// buttons.
constexpr std::string_view kButtonNames[SDL_CONTROLLER_BUTTON_MAX] = {
    "a",  "b",          "x",           "y",           "back",          "guide",  "start",  "leftstick",
    "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1",
    "paddle1",    "paddle2",      "paddle3",       "paddle4", "touchpad"};

constexpr std::string_view kAxisNames[SDL_CONTROLLER_AXIS_MAX] = {"leftx",  "lefty",       "rightx",
                                                                  "righty", "lefttrigger", "righttrigger"};

// Converts a horizontal window coordinate or distance to pixels: with a 1280-wide window and a
// 2560-wide drawable, 100 becomes 200. A width of zero or less has no usable ratio, so the value
// then passes through unchanged.
float ScaleX(float inX, const EventContext &inContext) {
    return inContext.windowWidth > 0 ? inX * float(inContext.pixelWidth) / float(inContext.windowWidth) : inX;
}
float ScaleY(float inY, const EventContext &inContext) {
    return inContext.windowHeight > 0 ? inY * float(inContext.pixelHeight) / float(inContext.windowHeight) : inY;
}

// Buttons beyond the first three, such as the side buttons X1 and X2, become Other and cannot be
// told apart afterwards.
MouseButton ToMouseButton(Uint8 inButton) {
    switch (inButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

} // namespace

std::string_view KeyName(SDL_Keycode inKey) {
    // SDL gives letter keys their lower-case ASCII codes, so the subtraction is the table index:
    // SDLK_c - SDLK_a is 2, which is "c".
    if (inKey >= SDLK_a && inKey <= SDLK_z) return kLetters[inKey - SDLK_a];
    if (inKey >= SDLK_0 && inKey <= SDLK_9) return kDigits[inKey - SDLK_0];
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own test and the others shift by
    // one: keypad 7 has offset 6, and adding 1 gives index 7.
    if (inKey >= SDLK_KP_1 && inKey <= SDLK_KP_9) return kPadDigits[inKey - SDLK_KP_1 + 1];
    if (inKey == SDLK_KP_0) return kPadDigits[0];
    if (inKey >= SDLK_F1 && inKey <= SDLK_F12) return kFunctionKeys[inKey - SDLK_F1];
    for (const KeyEntry &e : kNamedKeys)
        if (e.key == inKey) return e.name;
    return {};
}

std::string_view ControllerButtonName(int inButton) {
    if (inButton < 0 || inButton >= SDL_CONTROLLER_BUTTON_MAX) return {};
    return kButtonNames[inButton];
}

std::string_view ControllerAxisName(int inAxis) {
    if (inAxis < 0 || inAxis >= SDL_CONTROLLER_AXIS_MAX) return {};
    return kAxisNames[inAxis];
}

bool ConvertEvent(const SDL_Event &inEvent, const EventContext &inContext, PlatformEvent &outEvent) {
    // Built in a local, so outEvent changes only when the conversion succeeds.
    PlatformEvent e;
    switch (inEvent.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.type = inEvent.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
        // sym is the key's meaning under the user's keyboard layout, not its physical place.
        e.name = KeyName(inEvent.key.keysym.sym);
        if (e.name.empty()) return false;
        e.repeat = inEvent.key.repeat != 0;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.type = inEvent.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
        e.mouseButton = ToMouseButton(inEvent.button.button);
        e.fromTouch = inEvent.button.which == SDL_TOUCH_MOUSEID;
        e.x = ScaleX(float(inEvent.button.x), inContext);
        e.y = ScaleY(float(inEvent.button.y), inContext);
        break;
    case SDL_MOUSEMOTION:
        e.type = PlatformEventType::MouseMove;
        e.fromTouch = inEvent.motion.which == SDL_TOUCH_MOUSEID;
        e.x = ScaleX(float(inEvent.motion.x), inContext);
        e.y = ScaleY(float(inEvent.motion.y), inContext);
        // The scaling has no offset, so it holds for movements as well as positions.
        e.dx = ScaleX(float(inEvent.motion.xrel), inContext);
        e.dy = ScaleY(float(inEvent.motion.yrel), inContext);
        break;
    case SDL_MOUSEWHEEL: {
        e.type = PlatformEventType::MouseWheel;
        e.fromTouch = inEvent.wheel.which == SDL_TOUCH_MOUSEID;
        // SDL marks the wheel as flipped when the system reverses its direction. Multiplying by -1
        // undoes that, so a flipped -1.5 is reported as 1.5. Here x and y are scroll amounts,
        // which is why they are not scaled to pixels.
        float flip = inEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.x = inEvent.wheel.preciseX * flip;
        e.y = inEvent.wheel.preciseY * flip;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        e.type = inEvent.type == SDL_FINGERDOWN ? PlatformEventType::TouchDown
                 : inEvent.type == SDL_FINGERUP ? PlatformEventType::TouchUp
                                                : PlatformEventType::TouchMove;
        e.fingerId = inEvent.tfinger.fingerId;
        // Touch positions are normalised over the window.
        e.x = inEvent.tfinger.x * float(inContext.pixelWidth);
        e.y = inEvent.tfinger.y * float(inContext.pixelHeight);
        e.dx = inEvent.tfinger.dx * float(inContext.pixelWidth);
        e.dy = inEvent.tfinger.dy * float(inContext.pixelHeight);
        e.value = inEvent.tfinger.pressure;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here, not an instance id: the pump opens
        // the device and fills in the instance id.
        e.type = PlatformEventType::ControllerAdded;
        e.controllerId = inEvent.cdevice.which;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        e.type = PlatformEventType::ControllerRemoved;
        e.controllerId = inEvent.cdevice.which;
        break;
    case SDL_CONTROLLERAXISMOTION: {
        e.type = PlatformEventType::ControllerAxis;
        e.controllerId = inEvent.caxis.which;
        e.name = ControllerAxisName(inEvent.caxis.axis);
        if (e.name.empty()) return false;
        // The negative half of an SDL axis reaches -32768; scale both halves to exactly 1.
        float v = float(inEvent.caxis.value);
        // -16384 gives -0.5 and 32767 gives 1. Dividing negative values by 32767 as well would
        // take -32768 slightly past -1.
        e.value = std::clamp(v < 0 ? v / 32768.0f : v / 32767.0f, -1.0f, 1.0f);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        e.type = inEvent.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::ControllerButtonDown
                                                          : PlatformEventType::ControllerButtonUp;
        e.controllerId = inEvent.cbutton.which;
        e.name = ControllerButtonName(inEvent.cbutton.button);
        if (e.name.empty()) return false;
        break;
    case SDL_WINDOWEVENT:
        switch (inEvent.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            e.type = PlatformEventType::WindowResized;
            // The new size arrives in window units. Adding 0.5 before the cut to int rounds to the
            // nearest pixel: 1001 at a ratio of 1.5 is 1501.5 and becomes 1502.
            e.width = int(ScaleX(float(inEvent.window.data1), inContext) + 0.5f);
            e.height = int(ScaleY(float(inEvent.window.data2), inContext) + 0.5f);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: e.type = PlatformEventType::FocusLost; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: e.type = PlatformEventType::FocusGained; break;
        // Closing the only window also raises SDL_QUIT, which is the one we report.
        default: return false;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: e.type = PlatformEventType::AppBackground; break;
    case SDL_APP_DIDENTERFOREGROUND: e.type = PlatformEventType::AppForeground; break;
    case SDL_APP_TERMINATING:
    case SDL_QUIT: e.type = PlatformEventType::Quit; break;
    default: return false;
    }
    outEvent = e;
    return true;
}

} // namespace eng::sdl
