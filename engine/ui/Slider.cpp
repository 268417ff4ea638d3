/*
 * Turns a pointer position into a value and the value into anchors. OnPointerDown and OnDrag both
 * go through SetFromPointer to SetValue, which notifies on a real change; LateUpdate then places
 * the fill and handle, so they also follow values set without notification.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace eng {

ENG_DEFINE_COMPONENT(Slider)
void Slider::Reflect(TypeBuilder<Slider> &t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("value", &Slider::mValue);
}

void Slider::SetValueWithoutNotify(float inValue) {
    // Sorting the limits lets a slider run backwards: minValue 10 and maxValue 0 still clamp to
    // 0..10, and a value of 8 then has a normalized value of 0.2.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = Clamp(inValue, lo, hi);
    if (wholeNumbers) v = std::round(v);
    mValue = v;
}

void Slider::SetValue(float inValue) {
    float old = mValue;
    SetValueWithoutNotify(inValue);
    // The comparison uses the stored result, so a drag that rounds to the same whole number runs
    // no callback.
    if (mValue != old) onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (mValue - minValue) / (maxValue - minValue);
}

void Slider::SetFromPointer(Vec2 inScreen) {
    auto *rt = GetComponent<RectTransform>();
    Canvas *c = rt ? rt->canvas() : nullptr;
    if (!rt || !c) return;
    // The scaled rectangle is the one drawn, so the value matches what the user sees under the
    // pointer.
    CanvasRect r = rt->ScaledRect();
    Vec2 p = c->ScreenToCanvas(inScreen);
    float t = r.width > 0 ? Clamp01((p.x - r.x) / r.width) : 0.0f;
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEventData &inEvent) {
    Selectable::OnPointerDown(inEvent);
    if (interactable) SetFromPointer(inEvent.position);
}

void Slider::OnDrag(const PointerEventData &inEvent) {
    if (interactable) SetFromPointer(inEvent.position);
}

void Slider::LateUpdate() {
    // Keep the fill and handle where the value says, as the widget's own visuals.
    float t = Clamp01(normalizedValue());
    if (RectTransform *f = fillRect.Get()) {
        f->anchorMin = {0, 0};
        // The fill spans the parent from its left edge to t, while the handle below has both x
        // anchors at t.
        f->anchorMax = {t, 1};
    }
    if (RectTransform *h = handleRect.Get()) {
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
    }
}

} // namespace eng
