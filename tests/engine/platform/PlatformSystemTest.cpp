// The platform system: window events into the engine's input, audio focus, framebuffer size and quit.
// Events go in through Apply (and once through a real head-less window's pump); a frame of the engine
// then applies the queued input, and the test reads what the game would read.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Tilt.h"
#include "engine/platform/Window.h"
#include "engine/render/NullRenderDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <memory>
#include <string>

namespace eng {
namespace {

// Holds an engine with audio and platform systems but no window. Each test passes events to Apply,
// runs a frame where the effect is queued input, and reads the result from the engine's
// InputState.
class PlatformSystemTest : public ::testing::Test {
protected:
    PlatformSystemTest() {
        mEngine = std::make_unique<Engine>();
        // The engine takes ownership of each system and hands back a plain pointer, which stays
        // usable until mEngine is reset.
        mAudio = mEngine->AddSystem(std::make_unique<AudioSystem>(CreateAudioDevice(false)));
        mDevice = NullRenderDevice::Create(1280, 720);
        // With a null window there is nothing to poll, so the platform events in these tests are
        // the ones given to Apply.
        mPlatform = mEngine->AddSystem(std::make_unique<PlatformSystem>(nullptr, mEngine->input()));
        // Wired as the runtime wires them.
        mPlatform->onFocus = [this](bool inFocused) { mAudio->SetFocused(inFocused); };
        mPlatform->onResize = [this](int w, int h) { mDevice->SetFramebufferSize(w, h); };
        // Pointer and touch positions are flipped against this height, so it must be set before a
        // test sends any; 720 is the base of the expected y values below.
        mEngine->input().SetScreenSize(1280, 720);
    }
    // Members are destroyed in reverse order, which would free mDevice while the platform system
    // still holds a callback that uses it. Resetting the engine first takes the systems and their
    // callbacks away before the device goes.
    ~PlatformSystemTest() override { mEngine.reset(); }

    static PlatformEvent Key(PlatformEventType inType, std::string_view inName, bool inRepeat = false) {
        PlatformEvent e;
        e.type = inType;
        e.name = inName;
        e.repeat = inRepeat;
        return e;
    }
    // Coordinates are window pixels with y running down from the top, as the event conversion
    // produces them. The mouse button is left at its default, which the tests see as button 0.
    static PlatformEvent At(PlatformEventType inType, float inX, float inY) {
        PlatformEvent e;
        e.type = inType;
        e.x = inX;
        e.y = inY;
        return e;
    }
    static PlatformEvent Finger(PlatformEventType inType, int64_t inId, float inX, float inY) {
        PlatformEvent e = At(inType, inX, inY);
        e.fingerId = inId;
        return e;
    }
    // Every pad event uses controller 0, so a removal sent through this helper concerns the same
    // pad that pressed the buttons or moved the stick.
    static PlatformEvent Pad(PlatformEventType inType, std::string_view inName, float inValue = 0) {
        PlatformEvent e;
        e.type = inType;
        e.name = inName;
        e.value = inValue;
        e.controllerId = 0;
        return e;
    }
    // Key, pointer and touch changes wait in a queue until a frame applies them. GetKeyDown and
    // GetKeyUp describe that one frame, so tests check them right after a single call.
    void Frame() { mEngine->RunFrame(1.0 / 60.0); }
    InputState &In() { return mEngine->input(); }

    std::unique_ptr<Engine> mEngine;
    AudioSystem *mAudio = nullptr;
    std::unique_ptr<NullRenderDevice> mDevice;
    PlatformSystem *mPlatform = nullptr;
};

TEST_F(PlatformSystemTest, KeysReachTheInputByNameAndRepeatsAreDropped) {
    struct Case {
        const char *name;
        KeyCode key;
    };
    // The names are those the key-name table produces. Both "enter" and "return" lead to
    // KeyCode::Return, so the keypad and the main key act alike.
    const Case cases[] = {{"up", KeyCode::UpArrow}, {"left", KeyCode::LeftArrow}, {"w", KeyCode::W},
                          {"d", KeyCode::D},        {"space", KeyCode::Space},    {"escape", KeyCode::Escape},
                          {"r", KeyCode::R},        {"p", KeyCode::P},            {"t", KeyCode::T},
                          {"enter", KeyCode::Return}, {"return", KeyCode::Return}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mPlatform->Apply(Key(PlatformEventType::KeyDown, c.name));
        Frame();
        EXPECT_TRUE(In().GetKeyDown(c.key));
        EXPECT_TRUE(In().GetKey(c.key));
        // The repeat comes while the key is still held. Passing it on as a fresh press would set
        // GetKeyDown again and fire one-shot actions over and over.
        mPlatform->Apply(Key(PlatformEventType::KeyDown, c.name, true));
        Frame();
        EXPECT_FALSE(In().GetKeyDown(c.key)) << "an auto-repeat is not a new press";
        mPlatform->Apply(Key(PlatformEventType::KeyUp, c.name));
        Frame();
        EXPECT_TRUE(In().GetKeyUp(c.key));
        EXPECT_FALSE(In().GetKey(c.key));
    }
    mPlatform->Apply(Key(PlatformEventType::KeyDown, "right ctrl"));  // a key the game has no code for
    Frame();
    EXPECT_FALSE(In().anyKeyDown());
}

TEST_F(PlatformSystemTest, MouseIsFlippedToBottomLeftAndTouchMadeMouseIsIgnored) {
    mPlatform->Apply(At(PlatformEventType::MouseMove, 100, 20));
    mPlatform->Apply(At(PlatformEventType::MouseDown, 100, 20));
    Frame();
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(In().mousePosition().x, 100);
    // The engine counts y from the bottom: 720 - 20 = 700.
    EXPECT_FLOAT_EQ(In().mousePosition().y, 700);
    // A right press and a left release are applied in the same frame, and both edges must show, so
    // the buttons are tracked independently.
    PlatformEvent right = At(PlatformEventType::MouseDown, 5, 5);
    right.mouseButton = MouseButton::Right;
    mPlatform->Apply(right);
    mPlatform->Apply(At(PlatformEventType::MouseUp, 100, 20));
    Frame();
    EXPECT_TRUE(In().GetMouseButtonDown(1));
    EXPECT_TRUE(In().GetMouseButtonUp(0));

    PlatformEvent synthetic = At(PlatformEventType::MouseDown, 600, 600);
    synthetic.fromTouch = true;
    mPlatform->Apply(synthetic);
    Frame();
    EXPECT_FALSE(In().GetMouseButton(0)) << "the touch itself drives the pointer, not its mouse echo";
}

TEST_F(PlatformSystemTest, FingersGetSmallIdsReusedAfterLiftAndFlippedPositions) {
    // SDL finger ids can be any 64-bit value; this one does not fit in 32 bits, so narrowing it on
    // the way would lose it. The game sees the lowest free small number instead, here 0 and then
    // 1.
    mPlatform->Apply(Finger(PlatformEventType::TouchDown, 1234567890123, 200, 100));
    mPlatform->Apply(Finger(PlatformEventType::TouchDown, 99, 1000, 650));
    Frame();
    ASSERT_EQ(In().touchCount(), 2);
    EXPECT_EQ(In().GetTouch(0).fingerId, 0);
    EXPECT_EQ(In().GetTouch(1).fingerId, 1);
    // Touches are flipped the same way as the mouse: 720 - 100 = 620, and 720 - 650 = 70 for the
    // second finger.
    EXPECT_FLOAT_EQ(In().GetTouch(0).position.y, 620);
    EXPECT_FLOAT_EQ(In().GetTouch(1).position.x, 1000);
    EXPECT_FLOAT_EQ(In().GetTouch(1).position.y, 70);

    mPlatform->Apply(Finger(PlatformEventType::TouchMove, 1234567890123, 220, 110));
    mPlatform->Apply(Finger(PlatformEventType::TouchUp, 1234567890123, 220, 110));
    // The first frame delivers the lift, and the second gives the input a frame without that
    // finger before a new one lands.
    Frame();
    Frame();
    mPlatform->Apply(Finger(PlatformEventType::TouchDown, 5, 300, 300));
    Frame();
    bool found = false;
    // The touch is looked up by its x position because finger 99 is still down and the order of
    // the list is not assumed. The found flag keeps the loop from passing when nothing matches.
    for (int i = 0; i < In().touchCount(); ++i)
        if (In().GetTouch(i).position.x == 300) {
            found = true;
            EXPECT_EQ(In().GetTouch(i).fingerId, 0) << "the lifted finger's number is free again";
        }
    EXPECT_TRUE(found);

    // A move of a finger that never went down (it landed while the window was unfocused) is dropped.
    const int before = In().touchCount();
    // Fingers 99 and 5 are still down, so the count is compared with its earlier value rather than
    // with zero.
    mPlatform->Apply(Finger(PlatformEventType::TouchMove, 4242, 10, 10));
    Frame();
    EXPECT_EQ(In().touchCount(), before);
}

TEST_F(PlatformSystemTest, QuickSecondTapCountsTwo) {
    // The second press lands at the same spot two frames after the first, about 33 ms, well inside
    // a double tap. The lift needs a frame of its own so that the two presses are seen as separate
    // touches.
    for (int tap = 0; tap < 2; ++tap) {
        mPlatform->Apply(Finger(PlatformEventType::TouchDown, 77, 640, 360));
        Frame();
        if (tap == 1) {
            ASSERT_EQ(In().touchCount(), 1);
            EXPECT_EQ(In().GetTouch(0).tapCount, 2);
        }
        mPlatform->Apply(Finger(PlatformEventType::TouchUp, 77, 640, 360));
        Frame();
    }
}

TEST_F(PlatformSystemTest, ControllerStickDrivesTheAxesAndTheArrowKeys) {
    mPlatform->Apply(Pad(PlatformEventType::ControllerAxis, "leftx", 0.8f));
    mPlatform->Apply(Pad(PlatformEventType::ControllerAxis, "lefty", -0.9f));  // pushed up
    Frame();
    // The stick value passes through unchanged outside the dead zone. SDL's stick y grows
    // downwards while the Vertical axis grows upwards, so -0.9 is read as 0.9.
    EXPECT_FLOAT_EQ(In().GetAxis("Horizontal"), 0.8f);
    EXPECT_FLOAT_EQ(In().GetAxis("Vertical"), 0.9f);
    EXPECT_TRUE(In().GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(In().GetKeyDown(KeyCode::UpArrow));
    EXPECT_FALSE(In().GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(In().GetKey(KeyCode::DownArrow));

    // Slightly back from full: still held (no chatter); into the dead zone: released and zero.
    mPlatform->Apply(Pad(PlatformEventType::ControllerAxis, "leftx", 0.45f));
    Frame();
    // Going from 0.8 to 0.45 does not release the arrow key, while 0.1 does. The release point
    // lies below 0.45, so a stick trembling part-way does not tap the key repeatedly.
    EXPECT_TRUE(In().GetKey(KeyCode::RightArrow));
    mPlatform->Apply(Pad(PlatformEventType::ControllerAxis, "leftx", 0.1f));
    mPlatform->Apply(Pad(PlatformEventType::ControllerAxis, "lefty", 0.05f));
    Frame();
    EXPECT_FLOAT_EQ(In().GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(In().GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(In().GetKeyUp(KeyCode::RightArrow));
    EXPECT_TRUE(In().GetKeyUp(KeyCode::UpArrow));

    mPlatform->Apply(Pad(PlatformEventType::ControllerAxis, "lefty", 1.0f));  // pulled down
    Frame();
    EXPECT_TRUE(In().GetKey(KeyCode::DownArrow));
    // An unplugged pad sends no final centred reading, so the removal itself has to release the
    // arrow that the stick was holding.
    mPlatform->Apply(Pad(PlatformEventType::ControllerRemoved, ""));
    Frame();
    EXPECT_TRUE(In().GetKeyUp(KeyCode::DownArrow)) << "a pad pulled out mid-ride lets go of its keys";
}

TEST_F(PlatformSystemTest, TheDevicesTiltIsTheTiltAxisOnceItReportsOne) {
    Frame();
    // HasAxis lets the game tell a device without a sensor from one that is held level, since both
    // would read as zero.
    EXPECT_FALSE(In().HasAxis("Tilt")) << "no accelerometer has spoken: no tilt axis";
    PlatformEvent t;
    t.type = PlatformEventType::Tilt;
    t.value = 0.4f;
    mPlatform->Apply(t);
    Frame();
    EXPECT_TRUE(In().HasAxis("Tilt"));
    EXPECT_FLOAT_EQ(In().GetAxis("Tilt"), 0.4f);
    t.value = 7.0f;
    mPlatform->Apply(t);
    Frame();
    EXPECT_FLOAT_EQ(In().GetAxis("Tilt"), 1.0f) << "kept within -1..1";
    // Every comparison with NaN is false, so a plain range check can let it through. It has to be
    // caught separately and turned into zero, or it would spread into whatever steers by the axis.
    t.value = std::numeric_limits<float>::quiet_NaN();
    mPlatform->Apply(t);
    Frame();
    EXPECT_FLOAT_EQ(In().GetAxis("Tilt"), 0.0f) << "a reading that is no number is no tilt";
}

// Checks the tilt arithmetic directly, without an engine. TiltDegrees gives the turn within the
// plane of the screen, clockwise positive, and SteeringTilt turns the same reading into an axis
// from -1 to 1.
TEST(Tilt, TheTurnOfAHandheldDeviceAsASteeringAxis) {
    const float g = 9.80665f;
    // Converts degrees to radians for the sines and cosines in the table.
    const float d = 3.14159265f / 180.0f;
    struct Row {
        const char *name;
        float ax, ay, az;
        DisplayTurn turn;
        float degrees, steering;
    };
    // Held sideways with its right side up (Landscape): upright the reading is +g on x.
    const Row rows[] = {
        {"upright", g, 0, 0, DisplayTurn::Landscape, 0.0f, 0.0f},
        {"turned 10 degrees clockwise", g * std::cos(10 * d), g * std::sin(10 * d), 0, DisplayTurn::Landscape, 10.0f, 7.0f / 22.0f},
        {"turned 10 degrees counter-clockwise", g * std::cos(10 * d), -g * std::sin(10 * d), 0, DisplayTurn::Landscape, -10.0f, -7.0f / 22.0f},
        {"inside the dead zone", g * std::cos(2 * d), g * std::sin(2 * d), 0, DisplayTurn::Landscape, 2.0f, 0.0f},
        {"past full", g * std::cos(40 * d), g * std::sin(40 * d), 0, DisplayTurn::Landscape, 40.0f, 1.0f},
        {"held the other way round, same turn", -g * std::cos(10 * d), -g * std::sin(10 * d), 0, DisplayTurn::LandscapeFlipped, 10.0f,
         7.0f / 22.0f},
        {"portrait, clockwise", -g * std::sin(10 * d), g * std::cos(10 * d), 0, DisplayTurn::Portrait, 10.0f, 7.0f / 22.0f},
        {"lying flat on a table", 0, 0, g, DisplayTurn::Landscape, 0.0f, 0.0f},
        {"tipped toward the rider, no turn", g * 0.6f, 0, g * 0.8f, DisplayTurn::Landscape, 0.0f, 0.0f},
    };
    // Turned 10 degrees clockwise in Landscape, gravity reads about 9.66 on x and 1.70 on y, and
    // the angle of that pair is 10. LandscapeFlipped negates both readings, and Portrait has +g on
    // y when upright. Lying flat leaves x and y at zero, so there is no direction to measure and
    // the answer is 0; tipping toward the rider shrinks x but leaves the angle alone.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(TiltDegrees(r.ax, r.ay, r.az, r.turn), r.degrees, 0.01f);
        // Steering is not proportional to the angle: 2 degrees gives 0, 10 degrees gives 7/22 or
        // about 0.32, and 40 degrees is held at 1.
        EXPECT_NEAR(SteeringTilt(r.ax, r.ay, r.az, r.turn), r.steering, 1e-4f);
    }
}

TEST_F(PlatformSystemTest, ControllerButtonsMapOntoSubmitAndTheBackKey) {
    struct Case {
        const char *button;
        KeyCode key;
    };
    // Pad buttons are turned into key presses, so menus and pause code need no pad handling of
    // their own. Both "b" and "back" act as Escape, and "start" acts as P.
    for (const Case &c : {Case{"a", KeyCode::Return}, Case{"b", KeyCode::Escape}, Case{"back", KeyCode::Escape},
                          Case{"start", KeyCode::P}, Case{"dpup", KeyCode::UpArrow}, Case{"dpleft", KeyCode::LeftArrow}}) {
        SCOPED_TRACE(c.button);
        mPlatform->Apply(Pad(PlatformEventType::ControllerButtonDown, c.button));
        Frame();
        EXPECT_TRUE(In().GetKeyDown(c.key));
        // Besides pressing Return, "a" drives the named Submit button, which has its own held and
        // just-pressed states. The extra frame shows the press ending while the hold goes on.
        if (std::string(c.button) == "a") {
            EXPECT_TRUE(In().GetButton("Submit"));
            EXPECT_TRUE(In().GetButtonDown("Submit"));
            Frame();
            EXPECT_TRUE(In().GetButton("Submit")) << "held";
            EXPECT_FALSE(In().GetButtonDown("Submit")) << "pressed once, not again every frame it is held";
        }
        mPlatform->Apply(Pad(PlatformEventType::ControllerButtonUp, c.button));
        Frame();
        EXPECT_TRUE(In().GetKeyUp(c.key));
        EXPECT_FALSE(In().GetButton("Submit"));
    }
}

TEST_F(PlatformSystemTest, ResizeSetsScreenAndFramebufferSizes) {
    int seenW = 0, seenH = 0;
    // This replaces the fixture's callback, so it has to forward the size to the device itself. It
    // captures locals by reference and must not be called once the test body has returned.
    mPlatform->onResize = [&](int w, int h) {
        seenW = w;
        seenH = h;
        mDevice->SetFramebufferSize(w, h);
    };
    PlatformEvent e;
    e.type = PlatformEventType::WindowResized;
    e.width = 800;
    e.height = 600;
    mPlatform->Apply(e);
    // No frame is run before these checks: a resize takes effect inside Apply, unlike key and
    // pointer input.
    EXPECT_EQ(In().screenWidth(), 800);
    EXPECT_EQ(In().screenHeight(), 600);
    EXPECT_EQ(mDevice->FramebufferWidth(), 800);
    EXPECT_EQ(mDevice->FramebufferHeight(), 600);
    EXPECT_EQ(seenW, 800);
    EXPECT_EQ(seenH, 600);
    // Mouse positions flip against the new height.
    mPlatform->Apply(At(PlatformEventType::MouseMove, 10, 100));
    Frame();
    // 600 - 100 = 500; the old height of 720 would have given 620.
    EXPECT_FLOAT_EQ(In().mousePosition().y, 500);
}

TEST_F(PlatformSystemTest, LosingFocusPausesSoundAndReleasesEverythingHeld) {
    mPlatform->Apply(Key(PlatformEventType::KeyDown, "up"));
    mPlatform->Apply(Key(PlatformEventType::KeyDown, "d"));
    mPlatform->Apply(At(PlatformEventType::MouseDown, 50, 50));
    mPlatform->Apply(Finger(PlatformEventType::TouchDown, 3, 400, 400));
    // The stick holds LeftArrow while D is held on the keyboard, so the test covers keys that came
    // from a pad as well as real ones.
    mPlatform->Apply(Pad(PlatformEventType::ControllerAxis, "leftx", -1.0f));
    Frame();
    ASSERT_TRUE(In().GetKey(KeyCode::UpArrow));
    ASSERT_TRUE(In().GetKey(KeyCode::LeftArrow));
    ASSERT_EQ(In().touchCount(), 1);

    PlatformEvent lost;
    lost.type = PlatformEventType::FocusLost;
    mPlatform->Apply(lost);
    // Focus and audio change inside Apply, so the sound stops even if no further frame runs. The
    // releases checked below are queued and need the frame.
    EXPECT_FALSE(mPlatform->focused());
    EXPECT_TRUE(mAudio->device().IsAllPaused());
    mPlatform->Apply(lost);  // a second notice changes nothing
    EXPECT_TRUE(mAudio->device().IsAllPaused());
    Frame();
    // The game sees releases, so a throttle held when the window went away closes.
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::D, KeyCode::LeftArrow}) {
        EXPECT_TRUE(In().GetKeyUp(k)) << KeyName(k);
        EXPECT_FALSE(In().GetKey(k)) << KeyName(k);
    }
    EXPECT_TRUE(In().GetMouseButtonUp(0));
    // The stick never reported going back to centre, so its stored value has to be cleared along
    // with the keys.
    EXPECT_FLOAT_EQ(In().GetAxis("Horizontal"), 0.0f);
    // Either outcome counts as a cancel: the touch is already gone, or it is still listed for this
    // frame with the Canceled phase. What must not remain is an ordinary active touch.
    bool cancelled = In().touchCount() == 0;
    for (int i = 0; i < In().touchCount(); ++i) cancelled |= In().GetTouch(i).phase == TouchPhase::Canceled;
    EXPECT_TRUE(cancelled);

    // The old finger lifting after focus came back is not a new touch.
    PlatformEvent gained;
    gained.type = PlatformEventType::FocusGained;
    mPlatform->Apply(gained);
    EXPECT_TRUE(mPlatform->focused());
    EXPECT_FALSE(mAudio->device().IsAllPaused());
    Frame();
    // Finger 3 was forgotten when focus was lost, so this late lift matches no known finger and
    // must be dropped. Two frames are run so that a wrongly queued touch would have time to
    // appear.
    mPlatform->Apply(Finger(PlatformEventType::TouchUp, 3, 400, 400));
    Frame();
    Frame();
    EXPECT_EQ(In().touchCount(), 0);
}

TEST_F(PlatformSystemTest, QuitAsksTheEngineToStop) {
    EXPECT_FALSE(mEngine->quitRequested());
    PlatformEvent q;
    q.type = PlatformEventType::Quit;
    mPlatform->Apply(q);
    // The request is visible without running a frame. The engine is only asked to stop; it is up
    // to whoever runs its frames to act on it.
    EXPECT_TRUE(mEngine->quitRequested());
}

// Follows the whole route, from SDL's queue through the window's poll and the platform system to
// the input, with nothing passed to Apply by the test.
TEST(PlatformSystemPump, EventsFromARealPumpReachTheInput) {
    WindowDesc d;
    d.headless = true;
    d.width = 640;
    d.height = 480;
    std::string error;
    auto window = Window::Create(d, &error);
    ASSERT_NE(window, nullptr) << error;
    std::vector<PlatformEvent> drain;
    // Discards whatever window creation queued, so that the frame below handles just the two
    // events pushed here.
    window->PollEvents(drain);

    Engine engine;
    engine.input().SetScreenSize(640, 480);
    // The platform system keeps a plain pointer to the window. The window is declared before the
    // engine and so is destroyed after it, which keeps that pointer valid for the system's whole
    // life.
    engine.AddSystem(std::make_unique<PlatformSystem>(window.get(), engine.input()));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    // One frame must both poll the events and apply the queued input, in that order; otherwise the
    // press would show up a frame late. The quit in the same batch does not swallow the key before
    // it.
    engine.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(engine.input().GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(engine.quitRequested());
}

} // namespace
} // namespace eng
