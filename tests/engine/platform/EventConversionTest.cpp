// SDL events to PlatformEvents: the key-name table, and mouse, touch,
// controller and window events, both converted directly and pushed through a
// real (head-less) window's event pump.
#include "engine/platform/Window.h"
#include "engine/platform/sdl/SdlEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// Keys that share a meaning need not share a name. The main Enter key is "return" but the keypad
// one is "enter", and keypad digits are bracketed so "[0]" can be told from the top-row "0". The
// Android back button goes the other way and takes the name "escape", so code that handles Escape
// handles it too.
TEST(KeyNames, TableMapsTheKeysTheGameReads) {
    struct Case {
        SDL_Keycode key;
        const char *name;
    };
    const Case cases[] = {
        {SDLK_UP, "up"},          {SDLK_DOWN, "down"},        {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},
        {SDLK_w, "w"},            {SDLK_a, "a"},              {SDLK_s, "s"},           {SDLK_d, "d"},
        {SDLK_z, "z"},            {SDLK_r, "r"},              {SDLK_p, "p"},           {SDLK_t, "t"},
        {SDLK_0, "0"},            {SDLK_9, "9"},              {SDLK_SPACE, "space"},   {SDLK_ESCAPE, "escape"},
        {SDLK_AC_BACK, "escape"}, {SDLK_RETURN, "return"},    {SDLK_KP_ENTER, "enter"}, {SDLK_BACKSPACE, "backspace"},
        {SDLK_TAB, "tab"},        {SDLK_LSHIFT, "left shift"}, {SDLK_RCTRL, "right ctrl"}, {SDLK_F1, "f1"},
        {SDLK_F12, "f12"},        {SDLK_KP_0, "[0]"},         {SDLK_KP_7, "[7]"},      {SDLK_MINUS, "-"},
    };
    for (const Case &c : cases) EXPECT_EQ(sdl::KeyName(c.key), c.name) << "SDL key " << c.key;
    // A key outside the table yields an empty name rather than a placeholder. Conversion depends
    // on that distinction: the Caps Lock event in KeysKeepTheirNameAndRepeat is refused.
    for (SDL_Keycode unnamed : {SDLK_CAPSLOCK, SDLK_UNKNOWN, SDLK_AUDIOPLAY}) EXPECT_TRUE(sdl::KeyName(unnamed).empty());
}

TEST(KeyNames, EveryLetterAndDigitHasItsOwnName) {
    // SDL keycodes for letters and digits run in ASCII order, so the offset from the first one
    // gives the expected character: SDLK_c is 2 past SDLK_a, and 'a' + 2 is "c".
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) EXPECT_EQ(sdl::KeyName(k), std::string(1, char('a' + (k - SDLK_a))));
    for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k) EXPECT_EQ(sdl::KeyName(k), std::string(1, char('0' + (k - SDLK_0))));
}

// Builds key events for both the direct tests and the pump test. The event starts zeroed because
// SDL_Event is a union, and fields left unset would otherwise hold garbage that the conversion
// might read.
SDL_Event KeyEvent(Uint32 inType, SDL_Keycode inKey, bool inRepeat = false) {
    SDL_Event e{};
    e.type = inType;
    e.key.keysym.sym = inKey;
    e.key.repeat = inRepeat ? 1 : 0;
    return e;
}

TEST(EventConversion, KeysKeepTheirNameAndRepeat) {
    PlatformEvent out;
    // An empty context is enough here, since a key event has no coordinates to scale.
    ASSERT_TRUE(sdl::ConvertEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, true), {}, out));
    EXPECT_EQ(out.type, PlatformEventType::KeyDown);
    EXPECT_EQ(out.name, "space");
    EXPECT_TRUE(out.repeat);
    // The same output object is used again, so the conversion has to overwrite the type and name
    // left by the previous event.
    ASSERT_TRUE(sdl::ConvertEvent(KeyEvent(SDL_KEYUP, SDLK_LEFT), {}, out));
    EXPECT_EQ(out.type, PlatformEventType::KeyUp);
    EXPECT_EQ(out.name, "left");
    EXPECT_FALSE(sdl::ConvertEvent(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), {}, out)) << "unnamed keys are not reported";
}

TEST(EventConversion, MouseCoordinatesBecomeDrawablePixels) {
    // A high-density window: 640x360 logical units over 1280x720 pixels.
    const sdl::EventContext ctx{640, 360, 1280, 720};
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 50;
    PlatformEvent out;
    ASSERT_TRUE(sdl::ConvertEvent(e, ctx, out));
    EXPECT_EQ(out.type, PlatformEventType::MouseDown);
    EXPECT_EQ(out.mouseButton, MouseButton::Right);
    // The window has two pixels per logical unit on both axes, so 100 * 1280 / 640 = 200 and 50 *
    // 720 / 360 = 100.
    EXPECT_FLOAT_EQ(out.x, 200);
    EXPECT_FLOAT_EQ(out.y, 100);
    EXPECT_FALSE(out.fromTouch);

    // Clearing matters because the button and motion structs overlap in the union: without it,
    // bytes of the button event would show through as motion fields.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    e.motion.xrel = -3;
    e.motion.yrel = 4;
    // SDL puts this id on mouse events it synthesises from touches. It is the only thing that
    // separates them from real mouse motion, and it becomes fromTouch.
    e.motion.which = SDL_TOUCH_MOUSEID;
    ASSERT_TRUE(sdl::ConvertEvent(e, ctx, out));
    EXPECT_EQ(out.type, PlatformEventType::MouseMove);
    EXPECT_FLOAT_EQ(out.x, 20);
    EXPECT_FLOAT_EQ(out.y, 40);
    // Relative motion is scaled by the same factor as position and keeps its sign: -3 becomes -6
    // and 4 becomes 8.
    EXPECT_FLOAT_EQ(out.dx, -6);
    EXPECT_FLOAT_EQ(out.dy, 8);
    EXPECT_TRUE(out.fromTouch) << "mouse events made up from touches are marked";

    struct Button {
        Uint8 sdl;
        MouseButton engine;
    };
    // Left and middle keep their identity, while the extra side button X1 falls into Other. The
    // right button is covered by the press above.
    for (Button b : {Button{SDL_BUTTON_LEFT, MouseButton::Left}, Button{SDL_BUTTON_MIDDLE, MouseButton::Middle},
                     Button{SDL_BUTTON_X1, MouseButton::Other}}) {
        e = {};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = b.sdl;
        ASSERT_TRUE(sdl::ConvertEvent(e, ctx, out));
        EXPECT_EQ(out.type, PlatformEventType::MouseUp);
        EXPECT_EQ(out.mouseButton, b.engine);
    }
}

// SDL gives finger positions and deltas as fractions of the window, so they are multiplied by the
// pixel size alone: 0.25 * 1280 = 320 and -0.1 * 720 = -72. Scaling by the logical size would give
// 160 for x, which is why the context uses two different sizes.
TEST(EventConversion, TouchesScaleFromNormalisedToPixels) {
    const sdl::EventContext ctx{640, 360, 1280, 720};
    struct Case {
        Uint32 type;
        PlatformEventType expected;
    };
    for (Case c : {Case{SDL_FINGERDOWN, PlatformEventType::TouchDown}, Case{SDL_FINGERMOTION, PlatformEventType::TouchMove},
                   Case{SDL_FINGERUP, PlatformEventType::TouchUp}}) {
        SDL_Event e{};
        e.type = c.type;
        e.tfinger.fingerId = 42;
        e.tfinger.x = 0.25f;
        e.tfinger.y = 0.5f;
        e.tfinger.dx = 0.1f;
        e.tfinger.dy = -0.1f;
        PlatformEvent out;
        ASSERT_TRUE(sdl::ConvertEvent(e, ctx, out));
        EXPECT_EQ(out.type, c.expected);
        EXPECT_EQ(out.fingerId, 42);
        EXPECT_FLOAT_EQ(out.x, 320);
        EXPECT_FLOAT_EQ(out.y, 360);
        EXPECT_FLOAT_EQ(out.dx, 128);
        EXPECT_FLOAT_EQ(out.dy, -72);
    }
}

TEST(EventConversion, ControllerAxesAreNormalisedAndButtonsNamed) {
    struct AxisCase {
        Uint8 axis;
        Sint16 raw;
        const char *name;
        float value;
    };
    // The signed 16-bit range is lopsided: -32768 / 32767 is about -1.00003, which EXPECT_FLOAT_EQ
    // would reject, so the negative end must come out as exactly -1. Positive values divide by
    // 32767, making 16384 slightly more than one half.
    const AxisCase axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "leftx", -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "leftx", 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, 0, "lefty", 0.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384, "righttrigger", 16384.0f / 32767.0f},
    };
    for (const AxisCase &a : axes) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = a.axis;
        e.caxis.value = a.raw;
        PlatformEvent out;
        ASSERT_TRUE(sdl::ConvertEvent(e, {}, out));
        EXPECT_EQ(out.type, PlatformEventType::ControllerAxis);
        EXPECT_EQ(out.controllerId, 3);
        EXPECT_EQ(out.name, a.name);
        EXPECT_FLOAT_EQ(out.value, a.value);
    }
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 5;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    PlatformEvent out;
    ASSERT_TRUE(sdl::ConvertEvent(e, {}, out));
    EXPECT_EQ(out.type, PlatformEventType::ControllerButtonDown);
    EXPECT_EQ(out.name, "start");
    EXPECT_EQ(sdl::ControllerButtonName(SDL_CONTROLLER_BUTTON_A), "a");
    EXPECT_EQ(sdl::ControllerButtonName(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "dpleft");
    e.cbutton.button = 200; // out of range
    // A button index beyond SDL's list has no name, and the event is refused, just like an unnamed
    // key.
    EXPECT_FALSE(sdl::ConvertEvent(e, {}, out));
}

TEST(EventConversion, WindowAndAppEvents) {
    const sdl::EventContext ctx{640, 360, 1280, 720};
    struct Case {
        SDL_Event event;
        PlatformEventType expected;
    };
    // For a size change SDL carries the new width in data1 and the new height in data2; the other
    // window events here leave both at zero.
    auto window = [](Uint8 inKind, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = inKind;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    };
    auto plain = [](Uint32 inType) {
        SDL_Event e{};
        e.type = inType;
        return e;
    };
    // Both a user quit and the system terminating the app arrive as Quit, so the rest of the
    // engine has one shutdown path to handle.
    const Case cases[] = {
        {window(SDL_WINDOWEVENT_FOCUS_LOST), PlatformEventType::FocusLost},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), PlatformEventType::FocusGained},
        {plain(SDL_APP_WILLENTERBACKGROUND), PlatformEventType::AppBackground},
        {plain(SDL_APP_DIDENTERFOREGROUND), PlatformEventType::AppForeground},
        {plain(SDL_QUIT), PlatformEventType::Quit},
        {plain(SDL_APP_TERMINATING), PlatformEventType::Quit},
    };
    for (const Case &c : cases) {
        PlatformEvent out;
        ASSERT_TRUE(sdl::ConvertEvent(c.event, ctx, out));
        EXPECT_EQ(out.type, c.expected);
    }
    PlatformEvent out;
    // The new size arrives in logical units and is scaled with the context's ratio: 800 * 1280 /
    // 640 = 1600 and 400 * 720 / 360 = 800.
    ASSERT_TRUE(sdl::ConvertEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 400), ctx, out));
    EXPECT_EQ(out.type, PlatformEventType::WindowResized);
    EXPECT_EQ(out.width, 1600) << "sizes are reported in pixels";
    EXPECT_EQ(out.height, 800);
    EXPECT_FALSE(sdl::ConvertEvent(window(SDL_WINDOWEVENT_MOVED), ctx, out));
}

// ---- through the pump

class HeadlessPump : public ::testing::Test {
protected:
    // If creation fails, the ASSERT leaves SetUp before the null window is polled, and GoogleTest
    // then skips the test body.
    void SetUp() override {
        WindowDesc d;
        d.headless = true;
        d.width = 800;
        d.height = 600;
        std::string error;
        mWindow = Window::Create(d, &error);
        ASSERT_NE(mWindow, nullptr) << error;
        // Creating a window can queue events of its own. They are thrown away here, because the
        // test below counts events exactly and reads them by index.
        std::vector<PlatformEvent> drain;
        mWindow->PollEvents(drain);
    }
    // Starts from an empty vector on each call, so the result holds just what this poll delivered.
    std::vector<PlatformEvent> Pump() {
        std::vector<PlatformEvent> out;
        mWindow->PollEvents(out);
        return out;
    }
    std::unique_ptr<Window> mWindow;
};

TEST_F(HeadlessPump, PushedEventsArriveConvertedAndInOrder) {
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_d);
    SDL_Event up = KeyEvent(SDL_KEYUP, SDLK_d);
    SDL_Event capsLock = KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 30;
    click.button.y = 40;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so only 1 will do. The order of this list is the order expected from the
    // pump.
    for (SDL_Event *e : {&down, &capsLock, &touch, &click, &up, &quit}) ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();

    const std::vector<PlatformEvent> got = Pump();
    // Six events go in and five come out, because Caps Lock is dropped on the way. This is an
    // ASSERT since the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].type, PlatformEventType::KeyDown);
    EXPECT_EQ(got[0].name, "d");
    EXPECT_EQ(got[1].type, PlatformEventType::TouchDown);
    EXPECT_EQ(got[1].fingerId, 7);
    // The touch scales with the 800x600 window: 0.5 * 800 = 400 and 0.25 * 600 = 150. The click
    // below stays at 30, 40, so this window has one pixel per logical unit.
    EXPECT_FLOAT_EQ(got[1].x, 400);
    EXPECT_FLOAT_EQ(got[1].y, 150);
    EXPECT_EQ(got[2].type, PlatformEventType::MouseDown);
    EXPECT_FLOAT_EQ(got[2].x, 30);
    EXPECT_FLOAT_EQ(got[2].y, 40);
    EXPECT_EQ(got[3].type, PlatformEventType::KeyUp);
    EXPECT_EQ(got[4].type, PlatformEventType::Quit);
    EXPECT_TRUE(Pump().empty()) << "events are delivered once";
}

} // namespace
} // namespace eng
