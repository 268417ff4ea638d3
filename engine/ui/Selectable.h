// Selectable: the base of the interactive widgets (Button, Slider, Toggle). It tracks pointer presses
// and hover, and gives the tint its target graphic is drawn with for its state (normal, highlighted,
// pressed, disabled). A non-interactable selectable shows the disabled tint and takes no presses.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerEnterHandler, public IPointerExitHandler {
    ENG_COMPONENT(Selectable, Behaviour)
public:
    static void Reflect(TypeBuilder<Selectable> &t);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isPressed() const { return mPressCount > 0; }
    /// The tint the target graphic is drawn with now.
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData &) override;
    void OnPointerUp(const PointerEventData &) override;
    void OnPointerEnter(const PointerEventData &) override { mHovered = true; }
    void OnPointerExit(const PointerEventData &) override { mHovered = false; }
    void OnDisable() override;

private:
    int mPressCount = 0;
    bool mHovered = false;
};

} // namespace eng
