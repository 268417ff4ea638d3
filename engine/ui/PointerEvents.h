// PointerEvents: bound callbacks on a widget's press and release (on-screen hold buttons bind an
// input behaviour's operations to them). The widget needs a raycast-target Graphic.
#pragma once

#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace eng {

class PointerEvents : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    ENG_COMPONENT(PointerEvents, Behaviour)
public:
    static void Reflect(TypeBuilder<PointerEvents> &t);
    BoundAction onPointerDown;
    BoundAction onPointerUp;
    void OnPointerDown(const PointerEventData &) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData &) override { onPointerUp.Invoke(); }
};

} // namespace eng
