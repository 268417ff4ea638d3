/*
 * Turns 2D shapes into one vertex and index stream plus a list of draw commands that cover
 * consecutive runs of indices. A shape first passes its bounds to Begin, which rejects it when it
 * is hidden or settles which command it joins; Emit then adds its vertices and Tri its triangles
 * to that last command. Outlines, linear fills and full radial fills are reduced to simpler shapes
 * that take the same path. Begin reads the top of the scissor stack, so a clip affects what is
 * drawn after the push. Reset empties everything for a new frame.
 */
#include "engine/render/UiBatch.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {

constexpr float kTwoPi = 2.0f * kPi;

// fmod keeps the sign of its input, so a negative remainder gets a full turn added: -90 degrees
// becomes 270.
float WrapAngle(float inA) {
    float a = std::fmod(inA, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// Point on the boundary of the square [-1, 1]^2 in direction inAngle (y up).
Vec2 SquarePoint(float inAngle) {
    float c = std::cos(inAngle), s = std::sin(inAngle);
    // Dividing by the larger component makes that one exactly 1 or -1, which lands on the square's
    // edge: 45 degrees gives the corner (1, 1). The divisor cannot be zero, since sine and cosine
    // do not vanish together.
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

} // namespace

void UiBatch::Reset(float inWidth, float inHeight) {
    mWidth = inWidth;
    mHeight = inHeight;
    mVertices.clear();
    mIndices.clear();
    mCommands.clear();
    // Dropping leftover scissors keeps an unbalanced push from clipping the next frame.
    mScissors.clear();
}

// Must succeed before a shape emits anything. Drawing a rectangle, image A, a rectangle and image
// B makes two commands: the first rectangle's command takes on texture A, the second rectangle
// joins it, and B needs a new one.
bool UiBatch::Begin(TextureHandle inTexture, const Rect &inBounds) {
    const bool scissored = !mScissors.empty();
    const Rect scissor = scissored ? mScissors.back() : Rect{};
    if (scissored && Rect::Intersect(inBounds, scissor).IsEmpty()) return false;
    // A batch that has no size yet skips this test and still collects shapes.
    if (mWidth > 0 && mHeight > 0 && Rect::Intersect(inBounds, {0, 0, mWidth, mHeight}).IsEmpty()) return false;

    if (!mCommands.empty()) {
        UiDrawCommand &cur = mCommands.back();
        bool sameClip = cur.scissorEnabled == scissored && (!scissored || cur.scissor == scissor);
        bool textureFits = inTexture.IsNull() || cur.texture.IsNull() || cur.texture == inTexture;
        if (sameClip && textureFits) {
            // A command started by untextured shapes can adopt a texture later, because their
            // vertices carry textured = 0.
            if (inTexture) cur.texture = inTexture;
            return true;
        }
    }
    UiDrawCommand cmd;
    cmd.texture = inTexture;
    cmd.scissorEnabled = scissored;
    // Copied by value, since the stack entry may be popped long before the command is drawn.
    cmd.scissor = scissor;
    cmd.firstIndex = uint32_t(mIndices.size());
    mCommands.push_back(cmd);
    return true;
}

// Returns the vertex's index in the whole stream, not within the shape; Tri expects the same
// numbering.
uint32_t UiBatch::Emit(float inX, float inY, float inU, float inV, Color32 inColor, float inTextured) {
    mVertices.push_back({inX, inY, inU, inV, inColor, inTextured});
    return uint32_t(mVertices.size() - 1);
}

// Needs an existing command. Growing the index list and the last command's count together keeps
// its range contiguous.
void UiBatch::Tri(uint32_t a, uint32_t b, uint32_t c) {
    mIndices.push_back(a);
    mIndices.push_back(b);
    mIndices.push_back(c);
    mCommands.back().indexCount += 3;
}

void UiBatch::DrawRect(const Rect &inRect, const Color &inColor) {
    DrawGradient(inRect, inColor, inColor, inColor, inColor);
}

void UiBatch::DrawGradient(const Rect &inRect, const Color &inTopLeft, const Color &inTopRight,
                           const Color &inBottomRight, const Color &inBottomLeft) {
    if (inRect.IsEmpty() || !Begin({}, inRect)) return;
    uint32_t a = Emit(inRect.x, inRect.y, 0, 0, Color32::From(inTopLeft), 0);
    uint32_t b = Emit(inRect.Right(), inRect.y, 0, 0, Color32::From(inTopRight), 0);
    uint32_t c = Emit(inRect.Right(), inRect.Bottom(), 0, 0, Color32::From(inBottomRight), 0);
    uint32_t d = Emit(inRect.x, inRect.Bottom(), 0, 0, Color32::From(inBottomLeft), 0);
    // Both triangles share the diagonal from top-left to bottom-right, so four differing corner
    // colours blend separately on either side of it.
    Tri(a, b, c);
    Tri(a, c, d);
}

void UiBatch::DrawRectOutline(const Rect &inRect, float inThickness, const Color &inColor) {
    if (inRect.IsEmpty() || inThickness <= 0) return;
    // Half the shorter side is the limit, so opposite bars meet but do not overlap: a 10 by 4
    // rectangle with thickness 5 gets bars of 2.
    float t = std::min(inThickness, std::min(inRect.width, inRect.height) * 0.5f);
    DrawRect({inRect.x, inRect.y, inRect.width, t}, inColor);
    DrawRect({inRect.x, inRect.Bottom() - t, inRect.width, t}, inColor);
    // The side bars start below the top bar and end above the bottom one; overlapping corners
    // would blend a translucent colour twice.
    DrawRect({inRect.x, inRect.y + t, t, inRect.height - 2 * t}, inColor);
    DrawRect({inRect.Right() - t, inRect.y + t, t, inRect.height - 2 * t}, inColor);
}

// Fills the outline as a fan around inCenter, with a ring of fading quads along the edge. The
// caller must have called Begin successfully, and inCenter must lie inside a convex outline or the
// fan's triangles would overlap.
void UiBatch::FillConvex(std::span<const Vec2> inOutline, const Vec2 &inCenter, const Color &inColor,
                         float inFeather) {
    const size_t n = inOutline.size();
    if (n < 3) return;
    const Color32 solid = Color32::From(inColor);
    // Same colour with zero alpha, so only the opacity changes across the feather.
    Color32 clear = solid;
    clear.a = 0;

    // Twice the signed area of the outline. Its sign tells the winding, so normals point outward
    // whichever way the points run; with y down, clockwise on screen is positive.
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 &p = inOutline[i], &q = inOutline[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    const float side = area > 0 ? 1.0f : -1.0f;
    // A zero-length edge yields a zero normal instead of a division by zero.
    auto outward = [&](const Vec2 &e) {
        Vec2 nrm{e.y * side, -e.x * side};
        float l = nrm.Length();
        return l > 1e-6f ? nrm / l : Vec2{};
    };

    // The inner ring sits half a feather inside the edge, the transparent
    // outer ring half outside, so the edge is anti-aliased around its true place.
    uint32_t centre = Emit(inCenter.x, inCenter.y, 0, 0, solid, 0);
    uint32_t firstInner = uint32_t(mVertices.size());
    for (size_t i = 0; i < n; ++i) {
        const Vec2 &prev = inOutline[(i + n - 1) % n], &p = inOutline[i], &next = inOutline[(i + 1) % n];
        Vec2 n0 = outward(p - prev), n1 = outward(next - p);
        Vec2 dir = n0 + n1;
        float l = dir.Length();
        // Opposite normals cancel out and leave no bisector, so the next edge's normal stands in.
        dir = l > 1e-6f ? dir / l : n1;
        // Moving along the bisector by 1 / cosHalf keeps the ring at an even distance from both
        // edges. At a right angle cosHalf is about 0.707, so a feather of 1 moves the corner by
        // 0.707, which is 0.5 from either edge. The cap of 2 stops sharp corners from growing long
        // spikes.
        float cosHalf = dir.x * n1.x + dir.y * n1.y;
        float miter = std::min(2.0f, cosHalf > 0.1f ? 1.0f / cosHalf : 2.0f);
        Vec2 off = dir * (miter * inFeather * 0.5f);
        Emit(p.x - off.x, p.y - off.y, 0, 0, solid, 0);
        Emit(p.x + off.x, p.y + off.y, 0, 0, clear, 0);
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = (i + 1) % uint32_t(n);
        // Inner and outer vertices alternate after the centre: with firstInner = 10, point 3 owns
        // vertices 16 and 17.
        uint32_t inI = firstInner + 2 * i, outI = inI + 1;
        uint32_t inJ = firstInner + 2 * j, outJ = inJ + 1;
        Tri(centre, inI, inJ);
        if (inFeather > 0) {
            Tri(inI, outI, outJ);
            Tri(inI, outJ, inJ);
        }
    }
}

void UiBatch::DrawRoundedRect(const Rect &inRect, float inRadius, const Color &inColor) {
    if (inRect.IsEmpty()) return;
    float r = std::min(inRadius, std::min(inRect.width, inRect.height) * 0.5f);
    // A corner this small would not be visible as a curve, so the cheaper quad does.
    if (r < 0.5f) {
        DrawRect(inRect, inColor);
        return;
    }
    // The feather reaches past the true edge, so the visibility test uses slightly larger bounds.
    Rect bounds{inRect.x - 1, inRect.y - 1, inRect.width + 2, inRect.height + 2};
    if (!Begin({}, bounds)) return;
    // Larger corners get more segments: a radius of 8 gives 6, a radius of 1 is raised to 3, and
    // from 28 on it stays at 16.
    const int seg = std::clamp(int(r * 0.5f) + 2, 3, 16);
    // Corner centres clockwise on screen from the top-right; y down, so the
    // screen angle runs -90..0 for the top-right corner, and so on.
    const std::array<Vec2, 4> centres = {Vec2{inRect.Right() - r, inRect.y + r}, Vec2{inRect.Right() - r, inRect.Bottom() - r},
                                         Vec2{inRect.x + r, inRect.Bottom() - r}, Vec2{inRect.x + r, inRect.y + r}};
    mScratch.clear();
    for (int c = 0; c < 4; ++c) {
        float a0 = (-90.0f + 90.0f * float(c)) * kDegToRad;
        // Both end points of the arc are included; joining one corner's last point to the next
        // corner's first makes the straight sides.
        for (int s = 0; s <= seg; ++s) {
            float a = a0 + (kPi * 0.5f) * float(s) / float(seg);
            mScratch.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
    Vec2 centre{inRect.x + inRect.width * 0.5f, inRect.y + inRect.height * 0.5f};
    FillConvex(mScratch, centre, inColor, 1.0f);
}

void UiBatch::DrawImage(const Rect &inRect, TextureHandle inTexture, const Rect &inUv, const Color &inTint) {
    if (inRect.IsEmpty() || !Begin(inTexture, inRect)) return;
    const Color32 c = Color32::From(inTint);
    // A null texture turns the quad into a flat one in the tint colour, which lets the fills use
    // this method with or without an image.
    const float t = inTexture ? 1.0f : 0.0f;
    uint32_t a = Emit(inRect.x, inRect.y, inUv.x, inUv.y, c, t);
    uint32_t b = Emit(inRect.Right(), inRect.y, inUv.Right(), inUv.y, c, t);
    uint32_t d = Emit(inRect.Right(), inRect.Bottom(), inUv.Right(), inUv.Bottom(), c, t);
    uint32_t e = Emit(inRect.x, inRect.Bottom(), inUv.x, inUv.Bottom(), c, t);
    Tri(a, b, d);
    Tri(a, d, e);
}

// Builds a fan from the centre through the start point, the square's corners inside the sweep and
// the end point. Half a turn clockwise from the top passes two corners, giving four rim points and
// three triangles that cover the right half.
void UiBatch::DrawRadialFill(const Rect &inRect, float inAmount, RadialOrigin inOrigin, bool inClockwise,
                             const Color &inColor, TextureHandle inTexture, const Rect &inUv) {
    const float amount = Clamp01(inAmount);
    // Written as a negated comparison so that a NaN is turned away too.
    if (inRect.IsEmpty() || !(amount > 0.0f)) return;
    if (amount >= 1.0f) {
        DrawImage(inRect, inTexture, inUv, inColor);
        return;
    }
    if (!Begin(inTexture, inRect)) return;

    // Angles in the rectangle's square space with y up, so that a quarter is a quadrant.
    float start = 0;
    switch (inOrigin) {
    case RadialOrigin::Bottom: start = -0.5f * kPi; break;
    case RadialOrigin::Right: start = 0.0f; break;
    case RadialOrigin::Top: start = 0.5f * kPi; break;
    case RadialOrigin::Left: start = kPi; break;
    }
    // With y up, turning clockwise on screen decreases the angle.
    const float dir = inClockwise ? -1.0f : 1.0f;
    const float sweep = amount * kTwoPi;

    // Room for the start, four corners and the end.
    std::array<std::pair<float, Vec2>, 6> pts;
    size_t count = 0;
    pts[count++] = {0.0f, SquarePoint(start)};
    for (float corner : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi}) {
        // Distance from the start to this corner in the direction of travel. Corners that coincide
        // with either end are left out, as they would add empty triangles.
        float offset = WrapAngle(dir > 0 ? corner - start : start - corner);
        if (offset > 1e-5f && offset < sweep - 1e-5f) pts[count++] = {offset, SquarePoint(corner)};
    }
    // At most four corners: a tiny insertion sort by how far along the sweep they lie.
    for (size_t i = 2; i < count; ++i)
        for (size_t j = i; j > 1 && pts[j].first < pts[j - 1].first; --j) std::swap(pts[j], pts[j - 1]);
    pts[count++] = {sweep, SquarePoint(start + dir * sweep)};

    const Color32 c = Color32::From(inColor);
    const float t = inTexture ? 1.0f : 0.0f;
    const float cx = inRect.x + inRect.width * 0.5f, cy = inRect.y + inRect.height * 0.5f;
    // Maps the square onto the rectangle and its UVs. Both flip y, since the square has it up
    // while pixels and v run down.
    auto place = [&](const Vec2 &p) {
        float x = cx + p.x * inRect.width * 0.5f;
        float y = cy - p.y * inRect.height * 0.5f;
        float u = inUv.x + (p.x + 1.0f) * 0.5f * inUv.width;
        float v = inUv.y + (1.0f - p.y) * 0.5f * inUv.height;
        return Emit(x, y, u, v, c, t);
    };
    uint32_t centre = place({0, 0});
    uint32_t prev = place(pts[0].second);
    for (size_t i = 1; i < count; ++i) {
        uint32_t cur = place(pts[i].second);
        Tri(centre, prev, cur);
        prev = cur;
    }
}

void UiBatch::DrawLinearFill(const Rect &inRect, float inAmount, FillDirection inDirection, const Color &inColor,
                             TextureHandle inTexture, const Rect &inUv) {
    const float a = Clamp01(inAmount);
    if (!(a > 0.0f)) return;
    // Rectangle and UVs shrink together, so the image is cut off rather than squeezed. From the
    // right at 0.25, a 100 pixel bar starts 75 pixels in, is 25 wide and shows the last quarter of
    // the image.
    Rect r = inRect, uv = inUv;
    switch (inDirection) {
    case FillDirection::LeftToRight:
        r.width *= a;
        uv.width *= a;
        break;
    case FillDirection::RightToLeft:
        r.x += inRect.width * (1 - a);
        r.width *= a;
        uv.x += inUv.width * (1 - a);
        uv.width *= a;
        break;
    case FillDirection::BottomToTop:
        r.y += inRect.height * (1 - a);
        r.height *= a;
        uv.y += inUv.height * (1 - a);
        uv.height *= a;
        break;
    case FillDirection::TopToBottom:
        r.height *= a;
        uv.height *= a;
        break;
    }
    DrawImage(r, inTexture, uv, inColor);
}

void UiBatch::DrawTriangles(std::span<const UiVertex> inVertices, std::span<const uint32_t> inIndices,
                            TextureHandle inTexture) {
    if (inVertices.empty() || inIndices.size() < 3) return;
    float x0 = inVertices[0].x, y0 = inVertices[0].y, x1 = x0, y1 = y0;
    for (const UiVertex &v : inVertices) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    // Degenerate bounds (a line) still get a pixel so the visibility test is fair.
    if (!Begin(inTexture, {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)})) return;
    // Taken before the insert, so that the caller's indices can be shifted onto the copied
    // vertices.
    const uint32_t base = uint32_t(mVertices.size());
    mVertices.insert(mVertices.end(), inVertices.begin(), inVertices.end());
    // One or two indices left over at the end are ignored: 7 indices give two triangles.
    const size_t n = inIndices.size() - inIndices.size() % 3;
    for (size_t i = 0; i < n; i += 3) {
        // Indices outside the given vertices would read another shape's data: drop the triangle.
        if (inIndices[i] >= inVertices.size() || inIndices[i + 1] >= inVertices.size() ||
            inIndices[i + 2] >= inVertices.size())
            continue;
        Tri(base + inIndices[i], base + inIndices[i + 1], base + inIndices[i + 2]);
    }
}

void UiBatch::PushScissor(const Rect &inRect) {
    // Entries are stored already intersected with the enclosing one, so the top of the stack is
    // the complete clip and popping restores the outer one.
    Rect r = mScissors.empty() ? inRect : Rect::Intersect(mScissors.back(), inRect);
    // Rectangles that do not overlap can intersect to a negative size; zero keeps the clip empty.
    if (r.width < 0) r.width = 0;
    if (r.height < 0) r.height = 0;
    mScissors.push_back(r);
}

void UiBatch::PopScissor() {
    ENG_ASSERT(!mScissors.empty(), "PopScissor without a matching PushScissor");
    mScissors.pop_back();
}

IntRect UiBatch::ToGlScissor(const Rect &inRect, int inFramebufferHeight) {
    // Rounds to the first pixel whose centre is at or past the edge. A span from 10.5 to 12.5
    // covers pixels 10 and 11, and a neighbour starting at 12.5 begins with pixel 12, so adjoining
    // clips neither overlap nor leave a gap.
    int x0 = int(std::ceil(inRect.x - 0.5f)), x1 = int(std::ceil(inRect.Right() - 0.5f));
    int y0 = int(std::ceil(inRect.y - 0.5f)), y1 = int(std::ceil(inRect.Bottom() - 0.5f));
    IntRect r;
    r.x = x0;
    r.width = std::max(0, x1 - x0);
    r.height = std::max(0, y1 - y0);
    // The box's bottom edge becomes its origin: rows 10 to 30 of a 100 pixel high framebuffer
    // start at y = 70.
    r.y = inFramebufferHeight - y1;
    return r;
}

} // namespace eng
