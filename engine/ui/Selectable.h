// Interactive widgets: Button, Slider, Toggle and ScrollRect.
//
// Button: tints its target graphic by state and runs `onClick` on a click (press and release over
// it) or on submit. Slider: a value between minValue and maxValue set by dragging its handle area or
// from code; `onValueChanged` runs after every change. ScrollRect: drags its content inside a viewport,
// clamped to the content's bounds, with inertia.
#pragma once

#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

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

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENG_COMPONENT(Button, Selectable)
public:
    static void Reflect(TypeBuilder<Button> &t);
    BoundAction onClick;
    void OnPointerClick(const PointerEventData &) override;
    void OnSubmit() override;
};

class Slider : public Selectable, public IDragHandler {
    ENG_COMPONENT(Slider, Selectable)
public:
    static void Reflect(TypeBuilder<Slider> &t);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    BoundAction onValueChanged;

    float value() const { return mValue; }
    /// Sets the value (clamped, rounded when wholeNumbers) and runs onValueChanged if it changed.
    void SetValue(float inValue);
    /// The same without the callbacks.
    void SetValueWithoutNotify(float inValue);
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData &inEvent) override;
    void OnDrag(const PointerEventData &inEvent) override;
    void OnValidate() override { SetValueWithoutNotify(mValue); }
    void LateUpdate() override;

private:
    void SetFromPointer(Vec2 inScreen);
    float mValue = 0.0f;
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENG_COMPONENT(Toggle, Selectable)
public:
    static void Reflect(TypeBuilder<Toggle> &t);
    bool isOn = true;
    Ref<Graphic> graphic;  // shown while on
    BoundAction onValueChanged;
    void SetIsOn(bool inOn);
    void OnPointerClick(const PointerEventData &) override { SetIsOn(!isOn); }
    void OnSubmit() override { SetIsOn(!isOn); }
    void LateUpdate() override;
};

class ScrollRect : public Behaviour, public IDragHandler {
    ENG_COMPONENT(ScrollRect, Behaviour)
public:
    static void Reflect(TypeBuilder<ScrollRect> &t);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;

    /// 0..1 across the scrollable range (0 = left / bottom).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 inPosition);

    void OnBeginDrag(const PointerEventData &inEvent) override;
    void OnDrag(const PointerEventData &inEvent) override;
    void OnEndDrag(const PointerEventData &inEvent) override;
    void LateUpdate() override;

private:
    void Clamp();
    Vec2 mVelocity;
    bool mDragging = false;
};

} // namespace eng
