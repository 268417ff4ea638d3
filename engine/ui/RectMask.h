// RectMask: clips the drawing and the pointer hits of everything under it to its rectangle
// (scroll view viewports).
#pragma once

#include "engine/core/Component.h"

namespace eng {

class RectMask : public Behaviour {
    ENG_COMPONENT(RectMask, Behaviour)
public:
    static void Reflect(TypeBuilder<RectMask> &) {}
};

} // namespace eng
