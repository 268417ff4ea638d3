/*
 * Finds the UI object under each pointer and sends it events. AfterInput feeds touches, or else
 * the mouse, into Press, Move, Release and Hover, which keep one PointerState for each pointer id.
 * RaycastTopmost picks the target by walking the canvases from the top down, and ExecuteHierarchy
 * passes the event up from that target to the first object with a fitting handler. Handlers may
 * destroy objects, so targets that outlive a call are held as Ref and looked up again.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {

ENG_DEFINE_COMPONENT(RectMask)

namespace {
UiSystem *sCurrent = nullptr;
constexpr float kDragThresholdPixels = 10.0f;

/// Runs `inCall` on every enabled component of the first object, from `inStart` upward, that has a
/// handler of type H. Returns that object.
template <class H, class F> GameObject *ExecuteHierarchy(GameObject *inStart, F &&inCall) {
    for (Transform *t = inStart ? inStart->transform() : nullptr; t; t = t->parent()) {
        GameObject *g = t->gameObject();
        bool any = false;
        // This Ref turns null if a handler destroys the object, which is how the loop knows that
        // it must not touch g again.
        Ref<GameObject> keep(g);
        // The loop goes by index and reads the size again each time, because a handler may add or
        // remove components while it runs.
        for (size_t i = 0; i < g->Components().size(); ++i) {
            Component *c = g->Components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (H *h = dynamic_cast<H *>(c)) {
                any = true;
                inCall(*h);
                if (!keep) return nullptr;  // a handler destroyed the object
            }
        }
        if (any) return g;
    }
    return nullptr;
}

// Climbs the same way as ExecuteHierarchy but calls nothing, so a target can be found before there
// is an event for it.
template <class H> GameObject *FindHandler(GameObject *inStart) {
    for (Transform *t = inStart ? inStart->transform() : nullptr; t; t = t->parent())
        for (auto &c : t->gameObject()->Components())
            if (c->isActiveAndEnabled() && dynamic_cast<H *>(c.get())) return t->gameObject();
    return nullptr;
}

bool ClippedOut(GameObject *inObject, Vec2 inCanvasPoint) {
    // The walk starts at the parent, so a mask clips what is below it and not the graphic on its
    // own object.
    for (Transform *t = inObject->transform()->parent(); t; t = t->parent()) {
        auto *m = t->gameObject()->GetComponent<RectMask>();
        if (m && m->isActiveAndEnabled())
            if (auto *rt = t->gameObject()->GetComponent<RectTransform>())
                if (!rt->ScaledRect().Contains(inCanvasPoint)) return true;
    }
    return false;
}

/// Topmost hit in one canvas: later siblings and children are drawn over earlier ones.
GameObject *HitInTree(GameObject *inObject, Vec2 inCanvasPoint) {
    // An inactive object hides its whole subtree. A disabled Graphic, tested further down, takes
    // out only itself, as the children have been tried by then.
    if (!inObject->activeInHierarchy()) return nullptr;
    auto &kids = inObject->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject *hit = HitInTree((*it)->gameObject(), inCanvasPoint)) return hit;
    auto *g = inObject->GetComponent<Graphic>();
    auto *rt = inObject->GetComponent<RectTransform>();
    if (g && rt && g->raycastTarget && g->isActiveAndEnabled() && rt->ScaledRect().Contains(inCanvasPoint) &&
        !ClippedOut(inObject, inCanvasPoint))
        return inObject;
    return nullptr;
}

} // namespace

UiSystem::UiSystem() { sCurrent = this; }
UiSystem::~UiSystem() {
    // If a newer system has already taken over as the current one, destroying the older one must
    // leave it in place.
    if (sCurrent == this) sCurrent = nullptr;
}
UiSystem *UiSystem::Current() { return sCurrent; }

std::vector<Canvas *> UiSystem::SortedCanvases() const {
    std::vector<Canvas *> out;
    SortedCanvases(out);
    return out;
}

void UiSystem::SortedCanvases(std::vector<Canvas *> &outList) const {
    const std::vector<Canvas *> &enabled = Canvas::Enabled();
    outList.assign(enabled.begin(), enabled.end());
    // Nested canvases draw with their parent's tree.
    std::erase_if(outList, [](Canvas *c) {
        // The search starts at the parent, because a search from the canvas's own object could
        // find the canvas itself.
        Transform *p = c->transform()->parent();
        return p && p->gameObject()->GetComponentInParent<Canvas>();
    });
    // Stable by sorting order: an insertion sort (a handful of canvases, and no temporary buffer).
    for (size_t i = 1; i < outList.size(); ++i)
        for (size_t j = i; j > 0 && outList[j]->sortingOrder < outList[j - 1]->sortingOrder; --j) std::swap(outList[j], outList[j - 1]);
}

GameObject *UiSystem::RaycastTopmost(Vec2 inScreen) const {
    // The list is a member, reused so that raycasts need not allocate each time. Each raycast
    // overwrites it, so it must not be relied on across calls.
    std::vector<Canvas *> &canvases = mCanvasScratch;
    SortedCanvases(canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject *hit = HitInTree((*it)->gameObject(), (*it)->ScreenToCanvas(inScreen))) return hit;
    return nullptr;
}

bool UiSystem::IsPointerOverUi(int inPointerId) const {
    // A pointer that pressed a UI object still counts as over the UI after it has moved off, until
    // the press ends. Only the mouse, id -1, is also tested when nothing is pressed.
    for (const PointerState &p : mPointers)
        if (p.id == inPointerId && p.down && p.data.pointerPress) return true;
    if (inPointerId == -1) return RaycastTopmost(Input::mousePosition()) != nullptr;
    return false;
}

// Adding a pointer can move the vector's storage, so a returned reference holds only until the
// next call with a new id.
UiSystem::PointerState &UiSystem::StateFor(int inId) {
    for (PointerState &p : mPointers)
        if (p.id == inId) return p;
    mPointers.push_back({});
    mPointers.back().id = inId;
    mPointers.back().data.pointerId = inId;
    return mPointers.back();
}

void UiSystem::Press(PointerState &s, Vec2 inPos) {
    s.down = true;
    s.eligibleForClick = true;
    s.data.position = s.data.pressPosition = inPos;
    s.data.delta = {};
    s.data.dragging = false;
    GameObject *target = RaycastTopmost(inPos);
    s.data.pointerCurrent = target;
    GameObject *pressed = ExecuteHierarchy<IPointerDownHandler>(target, [&](IPointerDownHandler &h) { h.OnPointerDown(s.data); });
    // Without a press handler, the nearest click handler becomes the pressed object, so Release
    // can still send it a click.
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(target);
    s.data.pointerPress = pressed;
    // The drag target is looked up on its own and may be an ancestor of the pressed object, such
    // as a ScrollRect around a button.
    s.dragTarget = FindHandler<IDragHandler>(target);
    // Pressing something that takes no press leaves the selection as it was.
    if (pressed) mSelected = pressed;
}

void UiSystem::Move(PointerState &s, Vec2 inPos) {
    s.data.delta = inPos - s.data.position;
    s.data.position = inPos;
    GameObject *drag = s.dragTarget.Get();
    if (!drag) return;
    // The distance is measured from the press position, so slow movement adds up: three moves of 4
    // pixels in one direction start the drag at 12. OnDrag then gets only the last 4, as delta
    // covers a single move.
    if (!s.data.dragging && (inPos - s.data.pressPosition).Length() >= kDragThresholdPixels) {
        s.data.dragging = true;
        ExecuteHierarchy<IDragHandler>(drag, [&](IDragHandler &h) { h.OnBeginDrag(s.data); });
        // Dragging something else (a list under a button) cancels the button's press.
        if (GameObject *press = s.data.pointerPress.Get(); press && press != drag) {
            ExecuteHierarchy<IPointerUpHandler>(press, [&](IPointerUpHandler &h) { h.OnPointerUp(s.data); });
            s.data.pointerPress = nullptr;
            s.eligibleForClick = false;
        }
    }
    if (s.data.dragging && s.data.delta.Length() > 0) ExecuteHierarchy<IDragHandler>(drag, [&](IDragHandler &h) { h.OnDrag(s.data); });
}

void UiSystem::Release(PointerState &s, Vec2 inPos) {
    // The last movement is delivered first, and it may still start a drag that cancels the click.
    Move(s, inPos);
    s.down = false;
    GameObject *target = RaycastTopmost(inPos);
    s.data.pointerCurrent = target;
    if (GameObject *press = s.data.pointerPress.Get()) {
        // The release handler may destroy the pressed object, so the click below is sent only if
        // this Ref is still set.
        Ref<GameObject> keep(press);
        ExecuteHierarchy<IPointerUpHandler>(press, [&](IPointerUpHandler &h) { h.OnPointerUp(s.data); });
        // Both ends climb to the handler before they are compared, so pressing a button's label
        // and releasing on its background still counts as a click.
        if (keep && s.eligibleForClick && FindHandler<IPointerClickHandler>(target) == press)
            ExecuteHierarchy<IPointerClickHandler>(press, [&](IPointerClickHandler &h) { h.OnPointerClick(s.data); });
    }
    if (s.data.dragging)
        if (GameObject *drag = s.dragTarget.Get()) ExecuteHierarchy<IDragHandler>(drag, [&](IDragHandler &h) { h.OnEndDrag(s.data); });
    s.data.pointerPress = nullptr;
    s.dragTarget = nullptr;
    s.data.dragging = false;
}

void UiSystem::Hover(PointerState &s, Vec2 inPos) {
    // Hovering only changes when the pointer moves (or what is under it changes, at the next move).
    if (s.hoverValid && inPos == s.hoverPos) return;
    s.hoverValid = true;
    s.hoverPos = inPos;
    GameObject *now = RaycastTopmost(inPos);
    GameObject *before = s.hover.Get();
    if (now == before) return;
    s.data.position = inPos;
    // Exit goes before enter because both may climb to the same widget: moving from a button's
    // background to its label must leave it hovered.
    if (before) ExecuteHierarchy<IPointerExitHandler>(before, [&](IPointerExitHandler &h) { h.OnPointerExit(s.data); });
    if (now) ExecuteHierarchy<IPointerEnterHandler>(now, [&](IPointerEnterHandler &h) { h.OnPointerEnter(s.data); });
    s.hover = now;
}

void UiSystem::AfterInput() {
    const InputState &in = Input::State();
    if (in.touchCount() > 0) {
        // Each finger is its own pointer; the touch-driven mouse button is ignored here.
        for (int i = 0; i < in.touchCount(); ++i) {
            const Touch &t = in.GetTouch(i);
            PointerState &s = StateFor(t.fingerId);
            s.data.clickCount = t.tapCount;
            switch (t.phase) {
            case TouchPhase::Began: Press(s, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (s.down) Move(s, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (s.down) Release(s, t.position);
                break;
            }
        }
    } else {
        // The mouse uses id -1, the same id IsPointerOverUi tests for it.
        PointerState &s = StateFor(-1);
        Vec2 pos = in.mousePosition();
        if (in.GetMouseButtonDown(0)) Press(s, pos);
        if (s.down) {
            // Testing the held state as well ends a press whose button-up was not seen. A click
            // that goes down and up within one frame runs Press and Release in this same pass.
            if (in.GetMouseButtonUp(0) || !in.GetMouseButton(0))
                Release(s, pos);
            else
                Move(s, pos);
        } else {
            Hover(s, pos);
        }
    }
    // A press submits once: a held "Submit" (a pad's A) is not a new press every frame. The pad also
    // sends Return with it, in the same frame, which the one test covers.
    if ((in.GetKeyDown(KeyCode::Return) || in.GetButtonDown("Submit")) && mSelected)
        ExecuteHierarchy<ISubmitHandler>(mSelected.Get(), [](ISubmitHandler &h) { h.OnSubmit(); });
    // The immediate GUI frame opens after the events have been sent and stays open until EndFrame.
    GUI::BeginFrame();
}

void UiSystem::LateFrame() {}

void UiSystem::EndFrame() { GUI::EndFrame(); }

namespace EventSystem {
// These functions forward to the current system; without one they give null or false, and
// SetSelected does nothing.
GameObject *currentSelected() { return sCurrent ? sCurrent->selected() : nullptr; }
void SetSelected(GameObject *inObject) {
    if (sCurrent) sCurrent->SetSelected(inObject);
}
GameObject *RaycastTopmost(Vec2 inScreenPixels) { return sCurrent ? sCurrent->RaycastTopmost(inScreenPixels) : nullptr; }
bool IsPointerOverUi(int inPointerId) { return sCurrent && sCurrent->IsPointerOverUi(inPointerId); }
} // namespace EventSystem

} // namespace eng
