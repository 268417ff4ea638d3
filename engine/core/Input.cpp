/*
 * Turns queued input events into per-frame state that game code can poll. The Queue calls only
 * append to mQueue; BeginFrame clears the last frame's edges, then applies the events in order,
 * and the getters read the result. So BeginFrame must run once per frame, before the queries, and
 * an event queued after it shows up in the next frame. The first touch also drives the pointer and
 * button 0, so code written for a mouse works with a finger.
 */
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {
struct KeyNameEntry {
    KeyCode key;
    const char *name;
};
// Names are matched exactly, in lower case. Letters, digits and function keys are absent because
// both lookups compute them from the key code.
const KeyNameEntry kKeyNames[] = {
    {KeyCode::UpArrow, "up"},       {KeyCode::DownArrow, "down"},     {KeyCode::LeftArrow, "left"},
    {KeyCode::RightArrow, "right"}, {KeyCode::Space, "space"},        {KeyCode::Escape, "escape"},
    {KeyCode::Return, "return"},    {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"},
    {KeyCode::LeftShift, "left shift"}, {KeyCode::LeftControl, "left ctrl"},
};
constexpr float kTapSeconds = 0.3f;
constexpr float kTapPixels = 30.0f;
} // namespace

// Gives KeyCode::None for a name it does not know. The arithmetic relies on A to Z, Alpha0 to
// Alpha9 and F1 to F12 each being consecutive in KeyCode.
KeyCode KeyFromName(std::string_view inName) {
    for (const KeyNameEntry &e : kKeyNames)
        if (inName == e.name) return e.key;
    if (inName.size() == 1) {
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // a plain char may hold for non-ASCII bytes.
        char c = (char)std::tolower((unsigned char)inName[0]);
        if (c >= 'a' && c <= 'z') return (KeyCode)((int)KeyCode::A + (c - 'a'));
        if (c >= '0' && c <= '9') return (KeyCode)((int)KeyCode::Alpha0 + (c - '0'));
    }
    // "f1" .. "f12": at most two digits, so a long name from a key script cannot overflow the number.
    if (inName.size() >= 2 && inName.size() <= 3 && (inName[0] == 'f' || inName[0] == 'F')) {
        int n = 0;
        for (char c : inName.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        // "F5" gives n = 5 and so F1 + 4; "f0" and "f13" fall through to None.
        if (n >= 1 && n <= 12) return (KeyCode)((int)KeyCode::F1 + n - 1);
    }
    return KeyCode::None;
}

// The table is built on the first call and kept, so the returned views stay valid. A key without a
// name yields an empty view. The index is not checked, so inKey must be below KeyCode::Count.
std::string_view KeyName(KeyCode inKey) {
    static std::array<std::string, (size_t)KeyCode::Count> sNames = [] {
        std::array<std::string, (size_t)KeyCode::Count> n;
        for (const KeyNameEntry &e : kKeyNames) n[(int)e.key] = e.name;
        for (int i = 0; i < 26; ++i) n[(int)KeyCode::A + i] = std::string(1, char('a' + i));
        for (int i = 0; i < 10; ++i) n[(int)KeyCode::Alpha0 + i] = std::string(1, char('0' + i));
        for (int i = 0; i < 12; ++i) n[(int)KeyCode::F1 + i] = "f" + std::to_string(i + 1);
        return n;
    }();
    return sNames[(int)inKey];
}

// Starting capacities, not limits: they spare the usual frame an allocation.
InputState::InputState() {
    mQueue.reserve(64);
    mWork.reserve(64);
    mTouches.reserve(10);
}

void InputState::QueueKey(KeyCode inKey, bool inDown) {
    if (inKey == KeyCode::None) return;
    Event e{Event::Kind::Key};
    e.code = (uint8_t)inKey;
    e.down = inDown;
    mQueue.push_back(std::move(e));
}

void InputState::QueuePointerMove(Vec2 inPosition) {
    Event e{Event::Kind::PointerMove};
    e.pos = inPosition;
    mQueue.push_back(std::move(e));
}

void InputState::QueuePointerButton(int inButton, bool inDown, Vec2 inPosition) {
    // BeginFrame indexes mButtons with this number unchecked, so a button out of range has to be
    // dropped here.
    if (!InRange(inButton)) return;
    Event e{Event::Kind::PointerButton};
    e.code = (uint8_t)inButton;
    e.down = inDown;
    e.pos = inPosition;
    mQueue.push_back(std::move(e));
}

void InputState::QueueTouch(int inFingerId, TouchPhase inPhase, Vec2 inPosition) {
    Event e{Event::Kind::Touch};
    e.id = inFingerId;
    e.phase = inPhase;
    e.pos = inPosition;
    mQueue.push_back(std::move(e));
}

void InputState::QueueAxis(std::string_view inName, float inValue) {
    Event e{Event::Kind::Axis};
    e.name = inName;
    e.value = inValue;
    mQueue.push_back(std::move(e));
}

void InputState::QueueButton(std::string_view inName, bool inDown) {
    Event e{Event::Kind::Button};
    e.name = inName;
    e.down = inDown;
    mQueue.push_back(std::move(e));
}

// At least 1 each way, so a window reported as 0 by 0 never gives a zero size.
void InputState::SetScreenSize(int inWidth, int inHeight) {
    mScreenW = std::max(1, inWidth);
    mScreenH = std::max(1, inHeight);
}

// Held keys and buttons get an up edge, which lasts until the next BeginFrame clears it; those not
// held are left as they are. Touches vanish without an Ended phase.
void InputState::ReleaseAll() {
    for (KeyState &k : mKeys)
        if (k.held) k = {false, false, true};
    for (KeyState &b : mButtons)
        if (b.held) b = {false, false, true};
    for (Named &n : mNamed) {
        n.held = false;
        n.down = false;
        n.value = 0;
    }
    mTouches.clear();
}

// The pointer is good only until another name is added, since push_back may move the entries.
InputState::Named *InputState::FindNamed(std::string_view inName, bool inCreate) {
    for (Named &n : mNamed)
        if (n.name == inName) return &n;
    if (!inCreate) return nullptr;
    mNamed.push_back({std::string(inName)});
    return &mNamed.back();
}

const InputState::Named *InputState::FindNamed(std::string_view inName) const {
    for (const Named &n : mNamed)
        if (n.name == inName) return &n;
    return nullptr;
}

// A press and release queued within one frame set both down and up and leave held false, so a
// quick tap is not lost. Repeated downs for a held key add no new edge.
void InputState::BeginFrame(double inRealTime) {
    mNow = inRealTime;
    for (KeyState &k : mKeys) k.down = k.up = false;
    for (KeyState &b : mButtons) b.down = b.up = false;
    // Only the edge is cleared: held and value last until another event changes them, so an axis
    // need not be queued every frame.
    for (Named &n : mNamed) n.down = false;
    mAnyKeyDown = false;
    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(mTouches, [](const Touch &t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch &t : mTouches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    mPointerAtFrameStart = mPointer;

    // Swapping empties the queue for new events while both vectors keep their capacity, as mWork
    // was cleared at the end of the last frame.
    mWork.swap(mQueue);
    for (Event &e : mWork) {
        switch (e.kind) {
        case Event::Kind::Key: {
            KeyState &k = mKeys[e.code];
            if (e.down && !k.held) {
                k.down = true;
                mAnyKeyDown = true;
            }
            if (!e.down && k.held) k.up = true;
            k.held = e.down;
            break;
        }
        case Event::Kind::PointerMove: mPointer = e.pos; break;
        case Event::Kind::PointerButton: {
            KeyState &b = mButtons[e.code];
            mPointer = e.pos;
            if (e.down && !b.held) {
                b.down = true;
                mAnyKeyDown = true;
            }
            if (!e.down && b.held) b.up = true;
            b.held = e.down;
            break;
        }
        case Event::Kind::Touch: {
            auto it = std::find_if(mTouches.begin(), mTouches.end(), [&](const Touch &t) { return t.fingerId == e.id; });
            // The primary finger is the first in the list, or one that begins while the list is
            // empty. An ended touch stays listed until the next BeginFrame, so another finger
            // beginning in that same frame is not primary.
            bool primary = mTouches.empty() || (it != mTouches.end() && it == mTouches.begin());
            if (e.phase == TouchPhase::Began) {
                if (it != mTouches.end()) break;  // duplicate begin
                Touch t;
                t.fingerId = e.id;
                t.position = e.pos;
                t.phase = TouchPhase::Began;
                bool near = (e.pos - mLastTap.position).Length() <= kTapPixels;
                // Times are frame times, and both limits are inclusive. If a single tap ended at
                // 1.0 s, a touch beginning at 1.2 s and 20 pixels away gets tapCount 2; at 1.4 s
                // it starts again at 1.
                t.tapCount = (mNow - mLastTap.time <= kTapSeconds && near) ? mLastTap.count + 1 : 1;
                mTouches.push_back(t);
                if (primary) {
                    mPointer = e.pos;
                    if (!mButtons[0].held) mButtons[0].down = true;
                    mButtons[0].held = true;
                    mAnyKeyDown = true;
                }
            } else if (it != mTouches.end()) {
                // The delta must be taken before position is overwritten.
                it->deltaPosition = e.pos - it->position;
                it->position = e.pos;
                it->phase = e.phase;
                if (primary) mPointer = e.pos;
                if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
                    // Recorded at the end of every touch, however long it was held, for the next
                    // Began to compare with.
                    mLastTap = {e.pos, mNow, it->tapCount};
                    if (primary && mButtons[0].held) {
                        mButtons[0].held = false;
                        mButtons[0].up = true;
                    }
                }
            }
            break;
        }
        case Event::Kind::Axis: FindNamed(e.name, true)->value = e.value; break;
        case Event::Kind::Button: {
            Named *n = FindNamed(e.name, true);
            if (e.down && !n->held) n->down = true;
            n->held = e.down;
            break;
        }
        }
    }
    mWork.clear();
    // Spans the whole frame, however many moves were queued: from 100 to 110 to 125 gives 25.
    mPointerDelta = mPointer - mPointerAtFrameStart;
}

// A non-zero queued value wins. At zero, the built-in names fall back to keys or pointer motion,
// and opposite keys held together cancel to 0. Any other name reads 0.
float InputState::GetAxis(std::string_view inName) const {
    if (const Named *n = FindNamed(inName); n && n->value != 0.0f) return n->value;
    if (inName == "Horizontal")
        return (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D) ? 1.0f : 0.0f) -
               (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A) ? 1.0f : 0.0f);
    if (inName == "Vertical")
        return (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W) ? 1.0f : 0.0f) -
               (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S) ? 1.0f : 0.0f);
    // Pointer motion in the units the engine this imitates uses (pixels scaled down).
    if (inName == "Mouse X") return mPointerDelta.x * 0.1f;
    if (inName == "Mouse Y") return mPointerDelta.y * 0.1f;
    return 0.0f;
}

// Looking up a name that was never queued reads as false and does not create an entry.
bool InputState::GetButton(std::string_view inName) const {
    const Named *n = FindNamed(inName);
    return n && n->held;
}

bool InputState::GetButtonDown(std::string_view inName) const {
    const Named *n = FindNamed(inName);
    return n && n->down;
}

namespace Input {
InputState &State() { return Engine::Get().input(); }
} // namespace Input

} // namespace eng
