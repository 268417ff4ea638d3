// Input state for one frame: keys, the primary pointer, touches, named axes and buttons.
//
// The platform layer (or a test script, or the autopilot) queues events at any time; they take
// effect at the start of the next frame, so "pressed this frame" and "released this frame" hold for
// exactly one frame. A press and a release queued for the same frame both show. Pointer positions are
// in pixels with the origin at the bottom left (y up). The first touch also drives pointer button 0.
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class KeyCode : uint8_t {
    None,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, Backspace, Tab, LeftShift, LeftControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// "up", "down", "left", "right", "space", "escape", "return", "a".."z", "0".."9", "f1".."f12".
KeyCode KeyFromName(std::string_view inName);
std::string_view KeyName(KeyCode inKey);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class InputState {
public:
    InputState();

    // --- feeding ------------------------------------------------------------------------------
    void QueueKey(KeyCode inKey, bool inDown);
    void QueueKey(std::string_view inName, bool inDown) { QueueKey(KeyFromName(inName), inDown); }
    void QueuePointerMove(Vec2 inPosition);
    void QueuePointerButton(int inButton, bool inDown, Vec2 inPosition);
    void QueueTouch(int inFingerId, TouchPhase inPhase, Vec2 inPosition);
    void QueueAxis(std::string_view inName, float inValue);
    void QueueButton(std::string_view inName, bool inDown);
    void SetScreenSize(int inWidth, int inHeight);
    /// Forgets every held key, button and touch (focus lost).
    void ReleaseAll();

    /// Applies the queued events; called once at the start of every frame.
    void BeginFrame(double inRealTime);

    // --- reading ------------------------------------------------------------------------------
    bool GetKey(KeyCode inKey) const { return mKeys[(int)inKey].held; }
    bool GetKeyDown(KeyCode inKey) const { return mKeys[(int)inKey].down; }
    bool GetKeyUp(KeyCode inKey) const { return mKeys[(int)inKey].up; }
    bool GetMouseButton(int inButton) const { return InRange(inButton) && mButtons[inButton].held; }
    bool GetMouseButtonDown(int inButton) const { return InRange(inButton) && mButtons[inButton].down; }
    bool GetMouseButtonUp(int inButton) const { return InRange(inButton) && mButtons[inButton].up; }
    Vec2 mousePosition() const { return mPointer; }
    int touchCount() const { return (int)mTouches.size(); }
    const Touch &GetTouch(int inIndex) const { return mTouches[inIndex]; }
    /// Named axes: "Horizontal", "Vertical" (keys and a controller stick), "Mouse X", "Mouse Y"
    /// (pointer motion this frame), and any axis a platform or script set.
    float GetAxis(std::string_view inName) const;
    /// Whether a named axis has ever been set (by a platform, a device or a script).
    bool HasAxis(std::string_view inName) const { return FindNamed(inName) != nullptr; }
    /// A named button ("Submit", ...) held, and pressed this frame (it was up before).
    bool GetButton(std::string_view inName) const;
    bool GetButtonDown(std::string_view inName) const;
    bool anyKeyDown() const { return mAnyKeyDown; }
    int screenWidth() const { return mScreenW; }
    int screenHeight() const { return mScreenH; }

private:
    static bool InRange(int b) { return b >= 0 && b < 3; }
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct Event {
        enum class Kind : uint8_t { Key, PointerMove, PointerButton, Touch, Axis, Button } kind;
        uint8_t code = 0;
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 pos;
        float value = 0;
        std::string name;
    };
    struct Named {
        std::string name;
        float value = 0;
        bool held = false;
        bool down = false;
    };
    Named *FindNamed(std::string_view inName, bool inCreate);
    const Named *FindNamed(std::string_view inName) const;

    std::array<KeyState, (size_t)KeyCode::Count> mKeys{};
    std::array<KeyState, 3> mButtons{};
    Vec2 mPointer;
    Vec2 mPointerAtFrameStart;
    Vec2 mPointerDelta;
    std::vector<Touch> mTouches;
    struct TapMemory {
        Vec2 position;
        double time = -10.0;
        int count = 0;
    } mLastTap;
    std::vector<Named> mNamed;
    std::vector<Event> mQueue;
    std::vector<Event> mWork;
    int mScreenW = 1280, mScreenH = 720;
    bool mAnyKeyDown = false;
    double mNow = 0;
};

/// Read access for game code, on the current Engine's input state.
namespace Input {
InputState &State();
inline bool GetKey(KeyCode k) { return State().GetKey(k); }
inline bool GetKeyDown(KeyCode k) { return State().GetKeyDown(k); }
inline bool GetKeyUp(KeyCode k) { return State().GetKeyUp(k); }
inline bool GetMouseButton(int b) { return State().GetMouseButton(b); }
inline bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
inline bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }
inline Vec2 mousePosition() { return State().mousePosition(); }
inline int touchCount() { return State().touchCount(); }
inline const Touch &GetTouch(int i) { return State().GetTouch(i); }
inline float GetAxis(std::string_view n) { return State().GetAxis(n); }
inline bool HasAxis(std::string_view n) { return State().HasAxis(n); }
inline bool GetButton(std::string_view n) { return State().GetButton(n); }
inline bool GetButtonDown(std::string_view n) { return State().GetButtonDown(n); }
} // namespace Input

namespace Screen {
inline int width() { return Input::State().screenWidth(); }
inline int height() { return Input::State().screenHeight(); }
} // namespace Screen

} // namespace eng
