/*
 * Slides a content rectangle behind a viewport by changing its anchoredPosition. A drag runs
 * OnBeginDrag, then OnDrag for the movements, then OnEndDrag; the last OnDrag leaves a velocity
 * that LateUpdate carries on with once mDragging is false. Both OnDrag and LateUpdate finish in
 * Clamp, which pulls the content back to its bounds and stops the axis it had to correct.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace eng {

ENG_DEFINE_COMPONENT(ScrollRect)
void ScrollRect::Reflect(TypeBuilder<ScrollRect> &t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("onBeginDrag", &ScrollRect::onBeginDrag);
}

// Callers test the result for null, since neither a viewport nor an own RectTransform is certain.
static RectTransform *ViewOf(const ScrollRect *s) {
    if (RectTransform *v = s->viewport.Get()) return v;
    return s->GetComponent<RectTransform>();
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform *c = content.Get();
    RectTransform *v = ViewOf(this);
    if (!c || !v) return {};
    CanvasRect cr = c->rect(), vr = v->rect();
    float rx = cr.width - vr.width, ry = cr.height - vr.height;
    // Content 1000 wide at x = -200 in a view 400 wide at x = 0 has a range of 600 and gives 200 /
    // 600 = 0.33. Content that fits gives 0, which also avoids dividing by zero.
    return {rx > 0 ? Clamp01((vr.x - cr.x) / rx) : 0.0f, ry > 0 ? Clamp01((vr.y - cr.y) / ry) : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vec2 inPosition) {
    RectTransform *c = content.Get();
    RectTransform *v = ViewOf(this);
    if (!c || !v) return;
    CanvasRect cr = c->rect(), vr = v->rect();
    float rx = std::max(0.0f, cr.width - vr.width), ry = std::max(0.0f, cr.height - vr.height);
    Vec2 want{vr.x - Clamp01(inPosition.x) * rx, vr.y - Clamp01(inPosition.y) * ry};
    c->anchoredPosition += Vec2{horizontal ? want.x - cr.x : 0.0f, vertical ? want.y - cr.y : 0.0f};
}

void ScrollRect::OnBeginDrag(const PointerEventData &) {
    mDragging = true;
    mVelocity = {};
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(const PointerEventData &inEvent) {
    RectTransform *c = content.Get();
    RectTransform *v = ViewOf(this);
    Canvas *cv = v ? v->canvas() : nullptr;
    if (!c || !cv) return;
    // Pointer movement is in screen pixels and the content moves in canvas units: at a scale
    // factor of 2, 10 pixels move it by 5.
    Vec2 d = inEvent.delta / cv->scaleFactor();
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    c->anchoredPosition += d;
    float dt = Time::unscaledDeltaTime();
    // A zero time step would divide by zero, so the earlier velocity stays.
    if (dt > 0) mVelocity = d / dt;
    Clamp();
}

void ScrollRect::OnEndDrag(const PointerEventData &) { mDragging = false; }

void ScrollRect::Clamp() {
    RectTransform *c = content.Get();
    RectTransform *v = ViewOf(this);
    if (!c || !v) return;
    CanvasRect cr = c->rect(), vr = v->rect();
    Vec2 fix;
    // Content larger than the view may not leave a gap; smaller content stays at its start.
    if (cr.width >= vr.width) {
        // With a view from 0 to 400 and content 1000 wide, x = 50 gives a fix of -50, and x = -700
        // (right edge at 300) gives +100.
        if (cr.x > vr.x) fix.x = vr.x - cr.x;
        if (cr.x + cr.width < vr.x + vr.width) fix.x = vr.x + vr.width - (cr.x + cr.width);
    } else {
        fix.x = vr.x - cr.x;
    }
    if (cr.height >= vr.height) {
        if (cr.y > vr.y) fix.y = vr.y - cr.y;
        if (cr.y + cr.height < vr.y + vr.height) fix.y = vr.y + vr.height - (cr.y + cr.height);
    } else {
        // With y up, the start of a vertical list is its top edge, so short content is aligned by
        // the tops.
        fix.y = vr.y + vr.height - (cr.y + cr.height);
    }
    if (!horizontal) fix.x = 0;
    if (!vertical) fix.y = 0;
    if (fix.x != 0) mVelocity.x = 0;
    if (fix.y != 0) mVelocity.y = 0;
    c->anchoredPosition += fix;
}

void ScrollRect::LateUpdate() {
    if (mDragging || !inertia) return;
    float dt = Time::unscaledDeltaTime();
    if (mVelocity.Length() < 1.0f) return;
    if (RectTransform *c = content.Get()) c->anchoredPosition += mVelocity * dt;
    // Raising the rate to the power of dt makes the slowdown independent of the frame rate: at
    // 0.135, one second leaves 13.5% of the speed and half a second about 37%.
    mVelocity = mVelocity * std::pow(decelerationRate, dt);
    Clamp();
}

} // namespace eng
