/*
 * Drains the window's queued events once per call and translates each into queued changes on the
 * shared InputState. PollEvents feeds Apply, which handles one event at a time in arrival order,
 * so a resize affects the y flip of pointer events after it. Held state lives here as well as in
 * the input: finger slots, mouse buttons, stick directions and focus. Losing focus releases held
 * input through ReleaseEverything, which also resets those records so that later events start from
 * a clean state.
 */
#include "engine/core/Engine.h"
#include "engine/platform/PlatformSystem.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <cmath>

namespace eng {

PlatformSystem::PlatformSystem(Window *inWindow, InputState &ioInput) : mWindow(inWindow), mInput(ioInput) {}

void PlatformSystem::PollEvents() {
    if (!mWindow) return;
    // The window appends to the list it is given, so last frame's events must be dropped first or
    // they would be applied again.
    mEvents.clear();
    mWindow->PollEvents(mEvents);
    for (const PlatformEvent &e : mEvents) Apply(e);
}

// With a screen height of 720, y = 100 from the top becomes 620 from the bottom.
float PlatformSystem::FlipY(float inY) const { return float(mInput.screenHeight()) - inY; }

// Maps a platform finger id to a small slot number. mFingerUsed alone decides whether a slot is
// taken, as a freed slot keeps its old id. With inAllocate, an unknown finger takes the lowest
// free slot: if slots 0 and 1 are used and 0 is lifted, the next finger gets 0. Without it, an
// unknown finger gives -1.
int PlatformSystem::FingerSlot(int64_t inFingerId, bool inAllocate) {
    for (size_t i = 0; i < mFingers.size(); ++i)
        if (mFingerUsed[i] && mFingers[i] == inFingerId) return int(i);
    if (!inAllocate) return -1;
    for (size_t i = 0; i < mFingers.size(); ++i)
        if (!mFingerUsed[i]) {
            mFingers[i] = inFingerId;
            mFingerUsed[i] = true;
            return int(i);
        }
    mFingers.push_back(inFingerId);
    mFingerUsed.push_back(true);
    return int(mFingers.size() - 1);
}

// Queues a key only when a direction changes, so a steady stick sends nothing. With the threshold
// at 0.5, a key goes down beyond 0.5 and comes up at 0.4 or less; 0.45 keeps a held key down but
// does not press a released one.
void PlatformSystem::StickKeys(float inValue, bool &ioNegHeld, bool &ioPosHeld, std::string_view inNeg,
                               std::string_view inPos) {
    // A little hysteresis so a stick resting near the threshold does not chatter.
    const bool neg = inValue < -(ioNegHeld ? kStickKeyThreshold * 0.8f : kStickKeyThreshold);
    const bool pos = inValue > (ioPosHeld ? kStickKeyThreshold * 0.8f : kStickKeyThreshold);
    if (neg != ioNegHeld) mInput.QueueKey(inNeg, neg);
    if (pos != ioPosHeld) mInput.QueueKey(inPos, pos);
    ioNegHeld = neg;
    ioPosHeld = pos;
}

void PlatformSystem::ReleaseEverything() {
    for (int k = 1; k < int(KeyCode::Count); ++k)
        if (mInput.GetKey(KeyCode(k))) mInput.QueueKey(KeyCode(k), false);
    // Either record is enough to send a release: the button state kept here or the one the input
    // reports.
    for (int b = 0; b < 3; ++b)
        if (mMouseHeld[size_t(b)] || mInput.GetMouseButton(b)) mInput.QueuePointerButton(b, false, mInput.mousePosition());
    mMouseHeld = {};
    for (int i = 0; i < mInput.touchCount(); ++i) {
        // The id in a Touch is the slot number Apply queued, so it goes back unchanged.
        const Touch &t = mInput.GetTouch(i);
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            mInput.QueueTouch(t.fingerId, TouchPhase::Canceled, t.position);
    }
    // With the slots freed, later moves or lifts of these fingers find no slot and are ignored
    // until a new touch down.
    std::fill(mFingerUsed.begin(), mFingerUsed.end(), false);
    mInput.QueueAxis("Horizontal", 0);
    mInput.QueueAxis("Vertical", 0);
    mInput.QueueButton("Submit", false);
    // The flags must match the released keys; a stick still pushed over presses its key again on
    // its next axis event.
    mStickLeft = mStickRight = mStickUp = mStickDown = false;
}

void PlatformSystem::Apply(const PlatformEvent &e) {
    switch (e.type) {
    case PlatformEventType::KeyDown:
    case PlatformEventType::KeyUp: {
        if (e.repeat) break;
        KeyCode k = e.name == "enter" ? KeyCode::Return : KeyFromName(e.name);
        if (k != KeyCode::None) mInput.QueueKey(k, e.type == PlatformEventType::KeyDown);
        break;
    }
    case PlatformEventType::MouseDown:
    case PlatformEventType::MouseUp: {
        // Other is 3, which would index past the three entries of mMouseHeld.
        if (e.fromTouch || e.mouseButton == MouseButton::Other) break;
        const int b = int(e.mouseButton);
        const bool down = e.type == PlatformEventType::MouseDown;
        mMouseHeld[size_t(b)] = down;
        mInput.QueuePointerButton(b, down, {e.x, FlipY(e.y)});
        break;
    }
    case PlatformEventType::MouseMove:
        if (!e.fromTouch) mInput.QueuePointerMove({e.x, FlipY(e.y)});
        break;
    case PlatformEventType::MouseWheel:
        mInput.QueueAxis("Mouse ScrollWheel", e.y);
        break;
    case PlatformEventType::TouchDown:
    case PlatformEventType::TouchMove:
    case PlatformEventType::TouchUp: {
        const bool down = e.type == PlatformEventType::TouchDown;
        const int slot = FingerSlot(e.fingerId, down);
        if (slot < 0) break;  // a move or lift of a finger we never saw go down (focus came back mid-touch)
        const TouchPhase phase = down ? TouchPhase::Began
                                 : e.type == PlatformEventType::TouchMove ? TouchPhase::Moved
                                                                          : TouchPhase::Ended;
        mInput.QueueTouch(slot, phase, {e.x, FlipY(e.y)});
        // Freed only after the Ended phase is queued under this slot.
        if (e.type == PlatformEventType::TouchUp) mFingerUsed[size_t(slot)] = false;
        break;
    }
    case PlatformEventType::ControllerAxis: {
        // Values outside the dead zone pass unscaled: 0.19 becomes 0, while 0.2 stays 0.2.
        float v = std::fabs(e.value) < kStickDeadZone ? 0.0f : e.value;
        if (e.name == "leftx") {
            mInput.QueueAxis("Horizontal", v);
            StickKeys(v, mStickLeft, mStickRight, "left", "right");
        } else if (e.name == "lefty") {
            // The pad reports down as positive; the game's Vertical is up positive.
            mInput.QueueAxis("Vertical", -v);
            // Takes the unflipped value, so up is the negative direction: -0.8 sets Vertical to
            // 0.8 and holds "up".
            StickKeys(v, mStickUp, mStickDown, "up", "down");
        }
        break;
    }
    case PlatformEventType::Tilt:
        // NaN would pass through clamp, so non-finite values become 0 first.
        mInput.QueueAxis("Tilt", std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f);
        break;
    case PlatformEventType::ControllerButtonDown:
    case PlatformEventType::ControllerButtonUp: {
        const bool down = e.type == PlatformEventType::ControllerButtonDown;
        if (e.name == "a") {
            mInput.QueueButton("Submit", down);
            mInput.QueueKey(KeyCode::Return, down);
        } else if (e.name == "b" || e.name == "back") {
            mInput.QueueKey(KeyCode::Escape, down);
        } else if (e.name == "start") {
            mInput.QueueKey(KeyCode::P, down);
        } else if (e.name == "dpup") {
            mInput.QueueKey(KeyCode::UpArrow, down);
        } else if (e.name == "dpdown") {
            mInput.QueueKey(KeyCode::DownArrow, down);
        } else if (e.name == "dpleft") {
            mInput.QueueKey(KeyCode::LeftArrow, down);
        } else if (e.name == "dpright") {
            mInput.QueueKey(KeyCode::RightArrow, down);
        }
        break;
    }
    case PlatformEventType::ControllerAdded:
    case PlatformEventType::ControllerRemoved:
        if (e.type == PlatformEventType::ControllerRemoved) {
            // A pad pulled out mid-ride must not leave its stick's keys held.
            StickKeys(0, mStickLeft, mStickRight, "left", "right");
            StickKeys(0, mStickUp, mStickDown, "up", "down");
            mInput.QueueAxis("Horizontal", 0);
            mInput.QueueAxis("Vertical", 0);
        }
        break;
    case PlatformEventType::WindowResized:
        // Ignores empty sizes. The input gets the new size before onResize runs, so the callback
        // can already read it.
        if (e.width > 0 && e.height > 0) {
            mInput.SetScreenSize(e.width, e.height);
            if (onResize) onResize(e.width, e.height);
        }
        break;
    case PlatformEventType::FocusLost:
    case PlatformEventType::AppBackground:
        // Focus loss and backgrounding can both arrive for one switch; the flag lets only the
        // first act.
        if (!mFocused) break;
        mFocused = false;
        if (onFocus) onFocus(false);
        ReleaseEverything();
        Log::Info("window: focus lost, sound paused");
        break;
    case PlatformEventType::FocusGained:
    case PlatformEventType::AppForeground:
        if (mFocused) break;
        mFocused = true;
        if (onFocus) onFocus(true);
        Log::Info("window: focus back, sound resumed");
        break;
    case PlatformEventType::Quit:
        if (Engine *en = Engine::Current()) en->RequestQuit();
        break;
    }
}

} // namespace eng
