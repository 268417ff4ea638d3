// UI events: pointer and submit events delivered to the topmost UI target.
//
// Every frame, after input, the UI system turns the primary pointer and each touch into pointer events
// (each touch is its own pointer, so two on-screen buttons can be held at once). A press goes to the
// topmost raycast-target Graphic under the pointer; the event climbs from that object to its ancestors
// until a component handles it. The object that took the press receives the release, wherever the
// pointer is then; a click follows the release only when the pointer is still over it. Submit (Return,
// or a controller's confirm) goes to the selected object, once per press however long it is held. Components opt in by implementing the
// handler interfaces below.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;

struct PointerEventData {
    int pointerId = -1;      // -1 the mouse, else the touch's finger id
    Vec2 position;           // screen pixels, origin bottom left
    Vec2 pressPosition;
    Vec2 delta;
    int clickCount = 1;
    Ref<GameObject> pointerPress;   // the object that took the press
    Ref<GameObject> pointerCurrent; // the topmost target under the pointer now
    bool dragging = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData &inEvent) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData &inEvent) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData &inEvent) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData &inEvent) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData &inEvent) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData &) {}
    virtual void OnDrag(const PointerEventData &inEvent) = 0;
    virtual void OnEndDrag(const PointerEventData &) {}
};
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

/// The selected UI object (keyboard and controller focus), read by submit.
namespace EventSystem {
GameObject *currentSelected();
void SetSelected(GameObject *inObject);
/// The topmost raycast target under a screen point, or null.
GameObject *RaycastTopmost(Vec2 inScreenPixels);
/// True while any pointer is over a UI target (gameplay input may ignore such touches).
bool IsPointerOverUi(int inPointerId = -1);
} // namespace EventSystem

} // namespace eng
