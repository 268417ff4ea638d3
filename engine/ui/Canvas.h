// Canvas: the root of a UI tree drawn over the 3D view.
//
// The canvas scales its reference resolution (1280 x 720, landscape) to the screen, matching width
// and height by `matchWidthOrHeight` (0 = width, 1 = height, like a "scale with screen size" canvas).
// Canvases draw in `sortingOrder` (higher on top); within one canvas, later siblings draw on top and
// receive pointer hits first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {

class Canvas : public Behaviour {
    ENG_COMPONENT(Canvas, Behaviour)
public:
    static void Reflect(TypeBuilder<Canvas> &t);

    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    /// Canvas size in canvas units for the current screen (the reference size stretched to its aspect).
    Vec2 size() const;
    Vec2 ScreenToCanvas(Vec2 inScreenPixels) const { return inScreenPixels / scaleFactor(); }
    Vec2 CanvasToScreen(Vec2 inCanvas) const { return inCanvas * scaleFactor(); }

    void OnEnable() override;
    void OnDisable() override;
    /// Every enabled canvas on an active object, in the order they were enabled.
    static const std::vector<Canvas *> &Enabled();
};

} // namespace eng
