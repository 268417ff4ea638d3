/*
 * Runs the same bound action for a pointer click and for a submit, provided the button is
 * interactable and active then.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"

namespace eng {

ENG_DEFINE_COMPONENT(Button)
void Button::Reflect(TypeBuilder<Button> &t) { t.Field("onClick", &Button::onClick); }

void Button::OnPointerClick(const PointerEventData &) {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}
void Button::OnSubmit() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

} // namespace eng
