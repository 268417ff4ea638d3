/*
 * Registers the press and release actions under the names that data uses for them.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/core/Reflection.h"

namespace eng {
ENG_DEFINE_COMPONENT(PointerEvents)
void PointerEvents::Reflect(TypeBuilder<PointerEvents> &t) {
    t.Field("onPointerDown", &PointerEvents::onPointerDown).Field("onPointerUp", &PointerEvents::onPointerUp);
}
} // namespace eng
