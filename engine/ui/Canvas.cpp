/*
 * Turns the screen size into a canvas scale and size, and keeps the list of canvases that OnEnable
 * and OnDisable maintain.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Input.h"
#include "engine/core/Reflection.h"

#include <cmath>

namespace eng {

ENG_DEFINE_COMPONENT(Canvas)
void Canvas::Reflect(TypeBuilder<Canvas> &t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// The list is built on first use, so it exists however early a canvas registers.
static std::vector<Canvas *> &Registry() {
    static std::vector<Canvas *> sCanvases;
    return sCanvases;
}
const std::vector<Canvas *> &Canvas::Enabled() { return Registry(); }
void Canvas::OnEnable() { Registry().push_back(this); }
void Canvas::OnDisable() { std::erase(Registry(), this); }

float Canvas::scaleFactor() const {
    float w = (float)Screen::width(), h = (float)Screen::height();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Interpolating in log space keeps the match symmetric between width and height.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    // Example: a 2560 x 720 screen against 1280 x 720 gives logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {(float)Screen::width() / s, (float)Screen::height() / s};
}

} // namespace eng
