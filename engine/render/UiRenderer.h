// UiRenderer: draws the engine's UI on top of the 3D view, through a UiPainter.
//
// DrawCanvases walks every Canvas (UiSystem::SortedCanvases, bottom first) depth-first in hierarchy
// order, so later siblings land on top, exactly the order pointer hits are tested in. Per object:
// its Image (colour × drawn alpha × the tint of any Selectable that targets it, sprite, fill) or Text
// (laid out in its rectangle with the font size scaled like the canvas), then its children, clipped
// to its rectangle while it carries a RectMask. Rectangles are the laid-out ones after Transform
// scale (RectTransform::ScaledRect), converted from canvas units (origin bottom-left, y up) to
// framebuffer pixels (origin top-left, y down). Inactive objects and disabled graphics are skipped,
// as are nested canvases (each is drawn in its own turn).
//
// DrawImmediate replays the immediate-mode GUI's command list of the frame (boxes, labels, buttons
// with their pressed look, pictures), whose rectangles are already screen pixels.
//
// Bold text is drawn heavier by doubling its glyphs (see UiTextStyle::bold).
// Not drawn: Transform z rotation of UI objects; Radial90 and Radial180 fills take the Radial360
// shape; Sliced and Tiled images draw as Simple (the generated sprites need neither).
#pragma once

#include <cstdint>

namespace eng {

class UiPainter;

struct UiRendererStats {
    uint32_t canvases = 0;
    uint32_t images = 0;
    uint32_t texts = 0;
    uint32_t masks = 0;
    uint32_t guiCommands = 0;
};

namespace UiRenderer {
UiRendererStats DrawCanvases(UiPainter &ioPainter);
uint32_t DrawImmediate(UiPainter &ioPainter);
} // namespace UiRenderer

} // namespace eng
