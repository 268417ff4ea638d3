// Button: runs `onClick` on a click (press and release over it) or on submit, while interactable and
// active; tinted by state as every Selectable.
#pragma once

#include "engine/core/BoundAction.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENG_COMPONENT(Button, Selectable)
public:
    static void Reflect(TypeBuilder<Button> &t);
    BoundAction onClick;
    void OnPointerClick(const PointerEventData &) override;
    void OnSubmit() override;
};

} // namespace eng
