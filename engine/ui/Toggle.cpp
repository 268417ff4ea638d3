/*
 * Runs the callback only when SetIsOn really changes the state; LateUpdate copies isOn to the
 * graphic, so a direct write shows too, without a callback.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflection.h"

namespace eng {

ENG_DEFINE_COMPONENT(Toggle)
void Toggle::Reflect(TypeBuilder<Toggle> &t) {
    t.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic).Field("onValueChanged", &Toggle::onValueChanged);
}
void Toggle::SetIsOn(bool inOn) {
    if (isOn == inOn) return;
    isOn = inOn;
    onValueChanged.Invoke();
}
void Toggle::LateUpdate() {
    if (Graphic *g = graphic.Get()) g->SetEnabled(isOn);
}

} // namespace eng
