/*
 * Keeps a press count and a hover flag from the pointer events, and works out the tint from them
 * on request.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Reflection.h"

namespace eng {

ENG_DEFINE_COMPONENT(Selectable)
void Selectable::Reflect(TypeBuilder<Selectable> &t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

Color Selectable::CurrentTint() const {
    // The order is the priority: disabled beats pressed, and pressed beats hovered.
    if (!interactable) return disabledColor;
    if (mPressCount > 0) return pressedColor;
    if (mHovered) return highlightedColor;
    return normalColor;
}

void Selectable::OnPointerDown(const PointerEventData &) {
    if (interactable) ++mPressCount;
}
void Selectable::OnPointerUp(const PointerEventData &) {
    // A press made while not interactable was not counted, so its release must not take the count
    // below zero.
    if (mPressCount > 0) --mPressCount;
}
void Selectable::OnDisable() {
    mPressCount = 0;
    mHovered = false;
}

} // namespace eng
