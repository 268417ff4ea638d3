// PersonKeys: a ride fed the way a person's keyboard feeds it in a window, for the ride runner
// (`throttle --ride N --keys ...`), the level checker and the difficulty probe.
//
// A window does not hand the bike ideal axis values once per physics step. The player's key presses
// and releases happen at any moment; the event pump collects them at the start of the next frame;
// the rider input turns them into axis targets in its frame update and publishes them at the start
// of the frame after; and the physics steps run before the frame update, 0, 1 or 2 of them per frame
// depending on how long the frame took. So a key pressed on the frame a ride starts reaches the bike
// a frame or two of physics later than a recorded tape puts it there, and a tap shorter than a frame
// may reach it for 0, 1 or 2 steps.
//
// PersonKeys reproduces that path with nothing left out: it is an engine system whose PollEvents (the
// same moment the window's pump runs) delivers key-down and key-up events, with the auto-repeats a
// held key produces, through eng::PlatformSystem::Apply into the engine input, where the real
// InputController reads them. The frame times come from WindowFrames: a 60 Hz display with jitter and
// now and then a long frame, from a seed, so a run is still the same run every time.
//
// A person reaches a level from the menus, whose frames leave the physics clock at some point within
// its step when the level appears; a headless ride starts with it at zero, so its first physics step
// always falls on the same frame. LeadIn() runs a seeded number of window frames before the level is
// loaded, as the menu would.
//
// Lifecycle: add it to the engine of a ride (Engine::AddSystem), LeadIn() before loading the level,
// then drive every frame with `engine.RunFrame(keys->NextFrame())`. Events of a KeyScript are timed
// in seconds from the first frame after Play(); Hold() (the autopilot's thumb) takes effect at the
// next frame's poll.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class PlatformSystem;
}

struct KeyEvent {
    double time = 0;  ///< seconds from the first frame
    eng::KeyCode key = eng::KeyCode::None;
    bool down = false;
};

/// Key presses and releases in time order.
struct KeyScript {
    std::vector<KeyEvent> events;

    /// One event a line, "SECONDS KEY down|up" (KEY as the engine names keys: up, down, left, right,
    /// w, a, s, d, space, ...), '#' starts a comment, blank lines are skipped. Times are finite,
    /// 0 .. 86400 s and never go back. Nothing (and one line in `outError` naming `inSource` and the
    /// line) when the text is not such a script.
    static std::optional<KeyScript> Parse(std::string_view inText, std::string_view inSource, std::string &outError);
    /// The up arrow held for `inShare` of every `inPeriod` seconds, for `inSeconds` (share 1: held
    /// from the first frame on, never released).
    static KeyScript Throttle(float inShare, float inPeriod, double inSeconds);
    /// "throttle:SHARE" or "throttle:SHARE:PERIOD" as the command line gives it; nothing (and
    /// `outError`) when malformed or out of range (share in (0, 1], period in [0.1, 10] s).
    static std::optional<KeyScript> FromThrottleOption(std::string_view inOption, std::string &outError);
};

/// Frame times of a window: a display at `inHz` with vsync, each frame's measured delta jittering by
/// up to a millisecond and a half, about one frame in 40 missing a refresh (two refresh periods) and
/// one in 300 taking three. Deterministic for a seed.
class WindowFrames {
public:
    explicit WindowFrames(uint32_t inSeed = 1, double inHz = 60.0);
    double Next();

private:
    double Uniform();
    uint64_t mState;
    double mPeriod;
    double mLastWobble = 0;
};

class PersonKeys : public eng::EngineSystem {
public:
    explicit PersonKeys(eng::InputState &ioInput, uint32_t inSeed = 1);
    ~PersonKeys() override;

    /// The current engine's PersonKeys, if it has one.
    static PersonKeys *Find();

    /// Runs the frames of a visit to the menus (15 to 60 window frames, by the seed) on `ioEngine`.
    void LeadIn(eng::Engine &ioEngine);
    /// Plays `inScript` from the next frame on: its time 0 is that frame.
    void Play(KeyScript inScript);
    /// A live thumb: press or release `inKey` at the next frame. Pressing a key of an axis whose other
    /// key is held releases that one first and presses a frame later, as a person's thumb rolls from
    /// one key to the other (the rider input would read a press and a release in one frame as none).
    void Hold(eng::KeyCode inKey, bool inDown);
    bool IsHeld(eng::KeyCode inKey) const;

    /// Advances this system's clock by one frame of the window and returns the frame's delta, for
    /// Engine::RunFrame.
    double NextFrame();
    double now() const { return mNow; }

    /// Delivers the events due by now: the script's, the thumb's and the auto-repeats of held keys.
    void PollEvents() override;

    /// Auto-repeat as X11 and SDL give it (dropped by the platform layer, as in a window).
    static constexpr double kRepeatDelay = 0.5, kRepeatInterval = 1.0 / 30.0;

private:
    void Send(eng::KeyCode inKey, bool inDown, bool inRepeat);

    std::unique_ptr<eng::PlatformSystem> mPlatform;
    WindowFrames mFrames;
    uint32_t mSeed;
    KeyScript mScript;
    size_t mNext = 0;
    double mNow = 0;
    double mScriptStart = 0;
    struct Held {
        eng::KeyCode key;
        double nextRepeat;
    };
    std::vector<Held> mHeld;
    struct Pending {
        eng::KeyCode key;
        bool down;
        int frames;  // polls to wait
    };
    std::vector<Pending> mPending;
};
