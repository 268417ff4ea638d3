// Rectangles for the UI pass and texture regions.
//
// Rect is in pixels with the origin at the top-left and y growing down (how
// the UI and the event pump count). IntRect addresses texels, row 0 first.
#pragma once

#include <algorithm>

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float inX, float inY, float inW, float inH) : x(inX), y(inY), width(inW), height(inH) {}
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(float inX, float inY) const {
        return inX >= x && inX < x + width && inY >= y && inY < y + height;
    }
    constexpr bool operator==(const Rect &) const = default;
    /// Overlap of two rectangles (empty when they do not meet).
    static Rect Intersect(const Rect &a, const Rect &b) {
        float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
        float r = std::min(a.Right(), b.Right()), btm = std::min(a.Bottom(), b.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, btm - t)};
    }
};

struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const IntRect &) const = default;
};

} // namespace eng
