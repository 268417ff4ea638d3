// PlatformSystem: the bridge from the window's event pump to the engine's input state, audio focus,
// framebuffer size and quit request. Add it first, so its PollEvents runs before any other system's.
//
// Mapping (each frame, in PollEvents, in arrival order):
// - keys by name (KeyFromName; keypad enter is Return); auto-repeats are dropped.
// - mouse: pointer buttons and moves, y flipped to the input's bottom-left origin. Mouse events
//   the platform synthesises from touches are dropped: the touch itself drives the pointer.
// - touches: finger ids become small numbers (0, 1, ...) reused after lift, positions flipped the
//   same way; InputState counts taps.
// - a controller: the left stick onto the named axes "Horizontal" and "Vertical" (up positive), and
//   past half deflection onto the arrow keys, like the d-pad, so the ride's key controls work on a
//   pad; A is "Submit" (and Return), B and Back are the back key (Escape), Start is P (pause).
// - the device's tilt (an accelerometer, where there is one): the named axis "Tilt", -1..1 (Tilt.h);
//   the axis exists only on a device that has reported one.
// - resize: InputState::SetScreenSize, then onResize (the runtime resizes the renderer's framebuffer).
// - focus lost / app to background: onFocus(false) (the runtime holds the sound through
//   AudioSystem::SetFocused) and everything held is released the way the game sees a release (key-up,
//   pointer-up, touch cancelled), so no throttle stays open in the background. Focus regained:
//   onFocus(true).
// - quit: Engine::RequestQuit.
//
// The sound and the renderer are reached through the two callbacks so this library links against
// the engine core alone. Apply() takes one event directly, for tests and for tools that script the
// platform.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/platform/PlatformEvent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class Window;
class InputState;

class PlatformSystem : public EngineSystem {
public:
    /// inWindow may be null (no pump: events arrive through Apply only).
    PlatformSystem(Window *inWindow, InputState &ioInput);

    void PollEvents() override;
    void Apply(const PlatformEvent &inEvent);

    bool focused() const { return mFocused; }
    /// Runs after a resize has been applied (new drawable size in pixels).
    std::function<void(int, int)> onResize;
    /// Runs when the window loses (false) or regains (true) the focus.
    std::function<void(bool)> onFocus;

    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kStickKeyThreshold = 0.5f;

private:
    void ReleaseEverything();
    int FingerSlot(int64_t inFingerId, bool inAllocate);
    void StickKeys(float inValue, bool &ioNegHeld, bool &ioPosHeld, std::string_view inNeg, std::string_view inPos);
    float FlipY(float inY) const;

    Window *mWindow;
    InputState &mInput;
    std::vector<PlatformEvent> mEvents;
    std::vector<int64_t> mFingers;  // slot -> platform finger id (0 = free)
    std::vector<bool> mFingerUsed;
    std::array<bool, 3> mMouseHeld{};
    bool mStickLeft = false, mStickRight = false, mStickUp = false, mStickDown = false;
    bool mFocused = true;
};

} // namespace eng
