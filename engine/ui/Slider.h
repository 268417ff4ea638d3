// Slider: a value between minValue and maxValue, set by pressing or dragging across its rectangle or
// from code (clamped, rounded when wholeNumbers); `onValueChanged` runs after every change. The fill
// and handle rectangles follow the value.
#pragma once

#include "engine/core/BoundAction.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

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

} // namespace eng
