// Toggle: an on/off switch flipped by a click or submit; `onValueChanged` runs after every change and
// its `graphic` is shown while on.
#pragma once

#include "engine/core/BoundAction.h"
#include "engine/ui/Selectable.h"

namespace eng {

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

} // namespace eng
