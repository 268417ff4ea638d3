#include "engine/render/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace eng {

namespace {

// Signed distance in texels: negative inside the shape.
using Distance = std::function<float(float x, float y)>;

float Box(float x, float y, float cx, float cy, float hx, float hy, float r) {
    float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(float x, float y, float ax, float ay, float bx, float by) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey);
}

// A chevron-headed arrow pointing right, in a unit square (0..1, y down); rotated by the caller.
float ArrowRight(float u, float v) {
    const float w = 0.085f;
    float shaft = Segment(u, v, 0.2f, 0.5f, 0.74f, 0.5f) - w;
    float upper = Segment(u, v, 0.78f, 0.5f, 0.52f, 0.24f) - w;
    float lower = Segment(u, v, 0.78f, 0.5f, 0.52f, 0.76f) - w;
    return std::min(shaft, std::min(upper, lower));
}

void Paint(Bitmap &outImage, const Distance &inShape) {
    const int n = kBuiltinSpriteSize;
    outImage.Resize(n, n, {255, 255, 255, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // One texel of smoothing across the edge.
            float d = inShape(float(x) + 0.5f, float(y) + 0.5f);
            float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            outImage.Pixel(x, y)[3] = uint8_t(a * 255.0f + 0.5f);
        }
}

} // namespace

bool BuildBuiltinSprite(std::string_view inName, Bitmap &outImage) {
    const float n = float(kBuiltinSpriteSize), c = n * 0.5f;
    auto unit = [n](float (*inShape)(float, float), int inQuarterTurns) {
        return [n, inShape, inQuarterTurns](float x, float y) {
            float u = x / n, v = y / n;
            for (int i = 0; i < inQuarterTurns; ++i) {
                float t = u;
                u = v;
                v = 1.0f - t;
            }
            return inShape(u, v) * n;
        };
    };
    if (inName == "circle") {
        Paint(outImage, [c](float x, float y) { return std::hypot(x - c, y - c) - (c - 1.0f); });
    } else if (inName == "round") {
        Paint(outImage, [c](float x, float y) { return Box(x, y, c, c, c - 1.0f, c - 1.0f, c * 0.45f); });
    } else if (inName == "square") {
        Paint(outImage, [c](float x, float y) { return Box(x, y, c, c, c, c, 0.0f); });
    } else if (inName == "ring") {
        Paint(outImage, [c](float x, float y) { return std::fabs(std::hypot(x - c, y - c) - c * 0.78f) - c * 0.16f; });
    } else if (inName == "arrow" || inName == "arrow_right") {
        Paint(outImage, unit(ArrowRight, 0));
    } else if (inName == "arrow_down") {
        Paint(outImage, unit(ArrowRight, 1));
    } else if (inName == "arrow_left") {
        Paint(outImage, unit(ArrowRight, 2));
    } else if (inName == "arrow_up") {
        Paint(outImage, unit(ArrowRight, 3));
    } else if (inName == "pause") {
        Paint(outImage, [n](float x, float y) {
            return std::min(Box(x, y, n * 0.34f, n * 0.5f, n * 0.1f, n * 0.32f, n * 0.03f),
                            Box(x, y, n * 0.66f, n * 0.5f, n * 0.1f, n * 0.32f, n * 0.03f));
        });
    } else if (inName == "play") {
        Paint(outImage, [n](float x, float y) {
            // A triangle pointing right: the largest of the three edge distances.
            float u = x / n, v = y / n;
            auto edge = [u, v](float ax, float ay, float bx, float by) {
                float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
                return ((u - ax) * ey - (v - ay) * ex) / len;
            };
            float d = std::max(edge(0.3f, 0.2f, 0.8f, 0.5f), std::max(edge(0.8f, 0.5f, 0.3f, 0.8f), edge(0.3f, 0.8f, 0.3f, 0.2f)));
            return d * n;
        });
    } else {
        outImage = {};
        return false;
    }
    return true;
}

} // namespace eng
