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

// The icons below are drawn in a unit square (0..1, y down) and return distances in that unit.
float Circle(float u, float v, float cx, float cy, float r) { return std::hypot(u - cx, v - cy) - r; }

/// The signed distance to a convex polygon (corners in either order), negative inside.
float Polygon(float u, float v, const float (*inPoints)[2], int inCount) {
    float area = 0.0f;
    for (int i = 0; i < inCount; ++i) {
        const float *a = inPoints[i], *b = inPoints[(i + 1) % inCount];
        area += a[0] * b[1] - b[0] * a[1];
    }
    const float side = area > 0.0f ? 1.0f : -1.0f;
    float d = -1e9f;
    for (int i = 0; i < inCount; ++i) {
        const float *a = inPoints[i], *b = inPoints[(i + 1) % inCount];
        float ex = b[0] - a[0], ey = b[1] - a[1], len = std::hypot(ex, ey);
        d = std::max(d, side * ((u - a[0]) * ey - (v - a[1]) * ex) / len);
    }
    return d;
}

// A circular arrow: three quarters of a ring, open at the top right, with its head at the top.
float Restart(float u, float v) {
    const float cx = 0.5f, cy = 0.53f, r = 0.28f, w = 0.07f;
    float ring = std::fabs(std::hypot(u - cx, v - cy) - r) - w;
    // The gap: the quarter between "up" and "right" (screen y grows downward).
    const float a = std::atan2(-(v - cy), u - cx);  // 0 right, pi/2 up
    if (a > 0.15f && a < 1.45f) ring = std::max(ring, 0.02f);
    const float head[3][2] = {{0.54f, 0.1f}, {0.54f, 0.40f}, {0.74f, 0.25f}};
    return std::min(ring, Polygon(u, v, head, 3));
}

float Home(float u, float v) {
    const float roof[3][2] = {{0.5f, 0.14f}, {0.12f, 0.5f}, {0.88f, 0.5f}};
    float house = std::min(Polygon(u, v, roof, 3), Box(u, v, 0.5f, 0.66f, 0.26f, 0.2f, 0.02f));
    float door = Box(u, v, 0.5f, 0.74f, 0.07f, 0.13f, 0.01f);
    return std::max(house, -door);
}

float SpeakerBody(float u, float v) {
    const float cone[4][2] = {{0.2f, 0.38f}, {0.2f, 0.62f}, {0.52f, 0.84f}, {0.52f, 0.16f}};
    return std::min(Box(u, v, 0.2f, 0.5f, 0.09f, 0.12f, 0.02f), Polygon(u, v, cone, 4));
}

float Speaker(float u, float v) {
    float waves = 1e9f;
    for (float r : {0.18f, 0.32f}) {
        float arc = std::fabs(Circle(u, v, 0.52f, 0.5f, r)) - 0.045f;
        if (u < 0.56f || std::fabs(v - 0.5f) > (u - 0.52f) * 1.1f) arc = std::max(arc, 0.03f);
        waves = std::min(waves, arc);
    }
    return std::min(SpeakerBody(u, v), waves);
}

float SpeakerOff(float u, float v) {
    float cross = std::min(Segment(u, v, 0.64f, 0.36f, 0.9f, 0.64f), Segment(u, v, 0.64f, 0.64f, 0.9f, 0.36f)) - 0.05f;
    return std::min(SpeakerBody(u, v), cross);
}

// A five-pointed star: the distance to its ten edges, negative inside (even-odd test).
float Star(float u, float v) {
    float pts[10][2];
    for (int i = 0; i < 10; ++i) {
        const float angle = 3.14159265f * 0.2f * float(i);  // from "up", clockwise
        const float r = i % 2 == 0 ? 0.42f : 0.18f;
        pts[i][0] = 0.5f + r * std::sin(angle);
        pts[i][1] = 0.54f - r * std::cos(angle);
    }
    float d = 1e9f;
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        d = std::min(d, Segment(u, v, pts[j][0], pts[j][1], pts[i][0], pts[i][1]));
        if ((pts[i][1] > v) != (pts[j][1] > v) &&
            u < (pts[j][0] - pts[i][0]) * (v - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
            inside = !inside;
    }
    return inside ? -d : d;
}

// A cog: a ring with eight square teeth and a round hole.
float Gear(float u, float v) {
    const float cx = 0.5f, cy = 0.5f;
    const float r = std::hypot(u - cx, v - cy);
    float d = r - 0.3f;
    for (int i = 0; i < 8; ++i) {
        const float t = 3.14159265f * 0.25f * float(i);
        // The tooth as a box in the frame turned by t.
        const float du = u - cx, dv = v - cy;
        const float x = du * std::cos(t) + dv * std::sin(t), y = -du * std::sin(t) + dv * std::cos(t);
        d = std::min(d, Box(x, y, 0.33f, 0.0f, 0.09f, 0.075f, 0.02f));
    }
    return std::max(d, -(r - 0.13f));
}

// A globe: a ring with the equator, the central meridian and one meridian ellipse.
float Globe(float u, float v) {
    const float cx = 0.5f, cy = 0.5f, R = 0.36f, w = 0.04f;
    const float r = std::hypot(u - cx, v - cy);
    float d = std::fabs(r - R) - w;
    if (r < R) {
        d = std::min(d, std::fabs(v - cy) - w * 0.8f);
        // The meridian: an ellipse half as wide as the globe.
        const float e = std::hypot((u - cx) / 0.45f, v - cy) * 0.45f;
        d = std::min(d, std::fabs(e - R * 0.45f) - w * 0.8f);
        d = std::min(d, std::fabs(u - cx) - w * 0.8f);
    }
    return d;
}

// A padlock: the body and the shackle above it.
float Lock(float u, float v) {
    float body = Box(u, v, 0.5f, 0.64f, 0.27f, 0.22f, 0.05f);
    float shackle = std::fabs(Circle(u, v, 0.5f, 0.4f, 0.17f)) - 0.055f;
    if (v > 0.4f) shackle = std::max(shackle, std::min(std::fabs(u - 0.33f), std::fabs(u - 0.67f)) - 0.055f);
    float hole = Circle(u, v, 0.5f, 0.62f, 0.06f);
    return std::max(std::min(body, shackle), -hole);
}

// Three dots joined by two lines (the usual share mark).
float Share(float u, float v) {
    float d = std::min(Circle(u, v, 0.72f, 0.24f, 0.11f), std::min(Circle(u, v, 0.28f, 0.5f, 0.11f), Circle(u, v, 0.72f, 0.76f, 0.11f)));
    d = std::min(d, Segment(u, v, 0.28f, 0.5f, 0.72f, 0.24f) - 0.045f);
    return std::min(d, Segment(u, v, 0.28f, 0.5f, 0.72f, 0.76f) - 0.045f);
}

float Close(float u, float v) {
    return std::min(Segment(u, v, 0.26f, 0.26f, 0.74f, 0.74f), Segment(u, v, 0.26f, 0.74f, 0.74f, 0.26f)) - 0.075f;
}

float Plus(float u, float v) { return std::min(Segment(u, v, 0.5f, 0.22f, 0.5f, 0.78f), Segment(u, v, 0.22f, 0.5f, 0.78f, 0.5f)) - 0.08f; }

float Check(float u, float v) {
    return std::min(Segment(u, v, 0.2f, 0.52f, 0.42f, 0.74f), Segment(u, v, 0.42f, 0.74f, 0.82f, 0.28f)) - 0.075f;
}

// A shopping cart: the basket, its handle and two wheels.
float Cart(float u, float v) {
    const float basket[4][2] = {{0.28f, 0.3f}, {0.86f, 0.3f}, {0.76f, 0.62f}, {0.36f, 0.62f}};
    float d = Polygon(u, v, basket, 4);
    d = std::min(d, Segment(u, v, 0.1f, 0.2f, 0.24f, 0.2f) - 0.045f);
    d = std::min(d, Segment(u, v, 0.24f, 0.2f, 0.36f, 0.7f) - 0.045f);
    d = std::min(d, Segment(u, v, 0.36f, 0.7f, 0.8f, 0.7f) - 0.04f);
    d = std::min(d, Circle(u, v, 0.42f, 0.83f, 0.07f));
    return std::min(d, Circle(u, v, 0.74f, 0.83f, 0.07f));
}

// A coin: a disc with an inner ring and a bar across its face.
float Coin(float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f);
    float d = r - 0.44f;
    d = std::max(d, -(std::fabs(r - 0.32f) - 0.035f));
    return std::max(d, -Box(u, v, 0.5f, 0.5f, 0.045f, 0.16f, 0.02f));
}

// A door frame open on its right side and an arrow leaving through it.
float Exit(float u, float v) {
    float frame = std::min(Segment(u, v, 0.5f, 0.16f, 0.2f, 0.16f), Segment(u, v, 0.2f, 0.16f, 0.2f, 0.84f));
    frame = std::min(frame, Segment(u, v, 0.2f, 0.84f, 0.5f, 0.84f)) - 0.06f;
    float shaft = Segment(u, v, 0.4f, 0.5f, 0.8f, 0.5f) - 0.06f;
    const float head[3][2] = {{0.68f, 0.3f}, {0.92f, 0.5f}, {0.68f, 0.7f}};
    return std::min(frame, std::min(shaft, Polygon(u, v, head, 3)));
}

// A beamed pair of quavers.
float Music(float u, float v) {
    float d = std::min(Circle(u, v, 0.3f, 0.72f, 0.11f), Circle(u, v, 0.7f, 0.64f, 0.11f));
    d = std::min(d, Segment(u, v, 0.4f, 0.72f, 0.4f, 0.24f) - 0.04f);
    d = std::min(d, Segment(u, v, 0.8f, 0.64f, 0.8f, 0.16f) - 0.04f);
    const float beam[4][2] = {{0.36f, 0.2f}, {0.84f, 0.1f}, {0.84f, 0.22f}, {0.36f, 0.32f}};
    return std::min(d, Polygon(u, v, beam, 4));
}

// A phone held sideways and tilted, between two arcs for the tilt either way.
float Tilt(float u, float v) {
    const float a = -0.3f, ca = std::cos(a), sa = std::sin(a);
    const float x = (u - 0.5f) * ca - (v - 0.5f) * sa, y = (u - 0.5f) * sa + (v - 0.5f) * ca;
    float phone = std::fabs(Box(x, y, 0.0f, 0.0f, 0.3f, 0.17f, 0.04f)) - 0.035f;
    float button = Circle(x, y, 0.23f, 0.0f, 0.03f);
    float arcs = std::fabs(Circle(u, v, 0.5f, 0.5f, 0.44f)) - 0.03f;
    if (std::fabs(v - 0.5f) > 0.2f || std::fabs(u - 0.5f) < 0.3f) arcs = std::max(arcs, 0.03f);
    return std::min(std::min(phone, button), arcs);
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
    } else if (inName == "restart") {
        Paint(outImage, unit(Restart, 0));
    } else if (inName == "home") {
        Paint(outImage, unit(Home, 0));
    } else if (inName == "speaker") {
        Paint(outImage, unit(Speaker, 0));
    } else if (inName == "speaker_off") {
        Paint(outImage, unit(SpeakerOff, 0));
    } else if (inName == "star") {
        Paint(outImage, unit(Star, 0));
    } else if (inName == "gear") {
        Paint(outImage, unit(Gear, 0));
    } else if (inName == "globe") {
        Paint(outImage, unit(Globe, 0));
    } else if (inName == "lock") {
        Paint(outImage, unit(Lock, 0));
    } else if (inName == "share") {
        Paint(outImage, unit(Share, 0));
    } else if (inName == "close") {
        Paint(outImage, unit(Close, 0));
    } else if (inName == "plus") {
        Paint(outImage, unit(Plus, 0));
    } else if (inName == "check") {
        Paint(outImage, unit(Check, 0));
    } else if (inName == "cart") {
        Paint(outImage, unit(Cart, 0));
    } else if (inName == "coin") {
        Paint(outImage, unit(Coin, 0));
    } else if (inName == "exit") {
        Paint(outImage, unit(Exit, 0));
    } else if (inName == "tilt") {
        Paint(outImage, unit(Tilt, 0));
    } else if (inName == "music") {
        Paint(outImage, unit(Music, 0));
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
