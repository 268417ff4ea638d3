// The game's props (Props.h).
#include "game/art/Props.h"

#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace art {

using namespace eng;

namespace {

const Color kOrange = Color::Hex(0xff6a1a);
const Color kWhite = Color::Hex(0xf4f1ea);
const Color kDarkRubber = Color::Hex(0x25262a);
const Color kWoodLight = Color::Hex(0xc99a5b);
const Color kWoodDark = Color::Hex(0x8a6238);
const Color kMetal = Color::Hex(0xa8adb5);

// Scales the three colour channels and leaves alpha alone; 0.8 takes a fifth of the brightness
// away. Nothing is clamped, so a factor above 1 could push a channel past its range.
Color Darker(const Color &c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

} // namespace

MeshData BuildTrafficCone(float inHeight) {
    MeshBuilder mb(31);
    // The cone is designed at 0.7 high and everything else scales with it: a height of 1.4 gives s
    // = 2 and a foot 0.8 wide instead of 0.4.
    const float s = inHeight / 0.7f;
    mb.BevelBox({0, 0.02f * s, 0}, {0.40f * s, 0.04f * s, 0.40f * s}, 0.02f * s, Darker(kOrange, 0.8f));
    // Stacked bands so the reflective stripes are real faces, not texture.
    const float y0 = 0.04f * s, y1 = inHeight;
    const float r0 = 0.16f * s, r1 = 0.035f * s;
    // Six edges make five bands, as fractions of the way up. Odd bands are white, so the stripes
    // run from 0.30 to 0.43 and from 0.56 to 0.68.
    const float bands[] = {0.0f, 0.30f, 0.43f, 0.56f, 0.68f, 1.0f};
    for (int i = 0; i + 1 < int(std::size(bands)); ++i) {
        float a = bands[i], b = bands[i + 1];
        // Measured from y0, the top of the foot slab, so the cone stands on the slab instead of
        // sinking into it.
        float ya = Lerp(y0, y1, a), yb = Lerp(y0, y1, b);
        bool last = i + 2 == int(std::size(bands));
        // Radii are interpolated at the same fractions as the heights, which keeps all bands on
        // one straight cone. The two end flags are set just for the lowest and the highest band,
        // where no neighbour hides the end.
        mb.Frustum({0, ya, 0}, Lerp(r0, r1, a), Lerp(r0, r1, b), yb - ya, 10, i % 2 ? kWhite : kOrange, i == 0, last);
    }
    return mb.Take();
}

MeshData BuildBarrel(const Color &inColor, float inHeight) {
    MeshBuilder mb(32);
    const float r = inHeight * 0.33f;
    const int sides = 12;
    mb.Frustum({0, 0, 0}, r, r, inHeight, sides, inColor, true, false);
    // Rolling hoops stand proud of the body.
    for (float t : {0.06f, 0.36f, 0.64f, 0.94f}) {
        // The hoop starts 0.018 below this height and is 0.036 tall, so it is centred on it. The
        // middle hoops at 0.36 and 0.64 leave room for the white band, which runs from 0.44 to
        // 0.56.
        float y = inHeight * t;
        mb.Frustum({0, y - 0.018f, 0}, r * 1.045f, r * 1.045f, 0.036f, sides, Darker(inColor, 0.78f));
    }
    // Lid sits a little low inside the rim, with a filler cap.
    mb.Frustum({0, inHeight - 0.03f, 0}, r * 0.93f, r * 0.93f, 0.028f, sides, Darker(inColor, 0.62f), false, true);
    mb.Cylinder({r * 0.45f, inHeight - 0.005f, 0.05f}, 0.045f, 0.03f, 6, kMetal);
    // A hazard band for readability at a distance.
    mb.Frustum({0, inHeight * 0.44f, 0}, r * 1.01f, r * 1.01f, inHeight * 0.12f, sides, kWhite, false, false);
    return mb.Take();
}

MeshData BuildCrate(float inSize, uint32_t inSeed) {
    MeshBuilder mb(inSeed);
    mb.SetShadeJitter(0.07f);
    const float s = inSize, h = s * 0.5f;
    // For size 1 the beams are 0.12 thick and the inner box is 0.94 wide, so the panels lie 0.03
    // behind the frame.
    const float beam = s * 0.12f;
    mb.Box({0, h, 0}, {s * 0.94f, s * 0.94f, s * 0.94f}, kWoodLight);
    // Edge frame: four verticals, four top and four bottom rails.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) mb.Box({x * (h - beam * 0.5f), h, z * (h - beam * 0.5f)}, {beam, s, beam}, kWoodDark);
    // Rails are shortened by a beam at each end, 0.76 for size 1, so they fit between the uprights
    // without overlapping them.
    for (float y : {beam * 0.5f, s - beam * 0.5f}) {
        for (float z : {-1.0f, 1.0f}) mb.Box({0, y, z * (h - beam * 0.5f)}, {s - 2 * beam, beam, beam}, kWoodDark);
        for (float x : {-1.0f, 1.0f}) mb.Box({x * (h - beam * 0.5f), y, 0}, {beam, beam, s - 2 * beam}, kWoodDark);
    }
    // Diagonal braces across the four sides.
    const float diag = (s - 2 * beam) * std::sqrt(2.0f);
    for (int face = 0; face < 4; ++face) {
        const float yaw = 90.0f * float(face);
        // The right-hand rotation applies first: the brace is tilted in its own plane, then turned
        // to its face. The tilt changes sign from one face to the next.
        Quat q = Quat::AngleAxis(yaw, {0, 1, 0}) * Quat::AngleAxis(45.0f * (face % 2 ? 1.0f : -1.0f), {0, 0, 1});
        // The brace is half a beam deep and its centre lies a quarter beam inside h, so its outer
        // side is flush with the frame.
        Vec3 c = Quat::AngleAxis(yaw, {0, 1, 0}) * Vec3{0, 0, -(h - beam * 0.25f)};
        mb.SetTransform(Mat4::TRS(c + Vec3{0, h, 0}, q, Vec3::One()));
        // For size 1 the opening's diagonal is 0.76 * 1.414 = 1.075, and 0.92 of that, 0.99,
        // brings the square ends about to the frame instead of through it.
        mb.Box({}, {diag * 0.92f, beam * 0.8f, beam * 0.5f}, kWoodDark);
    }
    return mb.Take();
}

MeshData BuildPineTree(float inHeight, uint32_t inSeed) {
    MeshBuilder mb(inSeed);
    mb.SetShadeJitter(0.06f);
    const float H = inHeight;
    mb.Frustum({0, 0, 0}, H * 0.045f, H * 0.03f, H * 0.32f, 6, Color::Hex(0x6b4630));
    const Color greens[] = {Color::Hex(0x2f6b3a), Color::Hex(0x347a40), Color::Hex(0x3b8745), Color::Hex(0x43924b)};
    const int layers = 4;
    for (int i = 0; i < layers; ++i) {
        const float t = float(i) / float(layers - 1);
        // Layers start at 0.20, 0.37, 0.54 and 0.71 of the height and are at least 0.30 tall, so
        // each overlaps the next. The last tip ends at 1.01 of the height. The trunk stops at
        // 0.32, hidden inside the lowest layer.
        const float base = H * (0.2f + 0.17f * float(i));
        const float radius = H * Lerp(0.30f, 0.13f, t) * (0.92f + 0.16f * mb.Random(uint32_t(i)));
        const float height = H * Lerp(0.34f, 0.30f, t);
        // The keys 10 to 13 differ from the radius keys 0 to 3, so turn and radius do not share a
        // draw.
        const float yaw = 360.0f * mb.Random(uint32_t(i + 10));
        mb.SetTransform(Mat4::TRS({0, base, 0}, Quat::AngleAxis(yaw, {0, 1, 0}), Vec3::One()));
        // Slightly drooping skirt under each layer.
        mb.Frustum({0, -H * 0.03f, 0}, radius * 0.9f, radius, H * 0.03f, 8, Darker(greens[i], 0.8f), true, false);
        mb.Cone({0, 0, 0}, radius, height, 8, greens[i]);
    }
    return mb.Take();
}

MeshData BuildRoundTree(float inHeight, uint32_t inSeed) {
    MeshBuilder mb(inSeed);
    mb.SetShadeJitter(0.06f);
    const float H = inHeight;
    const Color bark = Color::Hex(0x765039);
    mb.Frustum({0, 0, 0}, H * 0.06f, H * 0.04f, H * 0.5f, 6, bark);
    mb.Tube({0, H * 0.38f, 0}, {H * 0.16f, H * 0.56f, H * 0.04f}, H * 0.03f, H * 0.018f, 5, bark);
    const Color leaves[] = {Color::Hex(0x5c9e3d), Color::Hex(0x6aad45), Color::Hex(0x4f8f36), Color::Hex(0x76b84e)};
    struct Puff {
        Vec3 c;
        float r;
    };
    // Centres and radii are fractions of the tree's height. The highest puff has its centre at
    // 0.84 and a vertical radius near 0.2 * 0.9 = 0.18, so the crown ends around 1.02 of the
    // height before the blob's roughness.
    const Puff puffs[] = {{{0, 0.66f, 0}, 0.30f},
                          {{0.2f, 0.58f, 0.05f}, 0.21f},
                          {{-0.19f, 0.6f, -0.04f}, 0.22f},
                          {{0.05f, 0.84f, -0.02f}, 0.2f}};
    int i = 0;
    for (const Puff &p : puffs) {
        float r = H * p.r * (0.9f + 0.2f * mb.Random(uint32_t(i + 40)));
        // The modulo keeps the colour index in range if a puff is added without a matching leaf
        // colour.
        mb.Blob(p.c * H, {r, r * 0.9f, r}, 1, 0.14f, leaves[i % 4]);
        ++i;
    }
    return mb.Take();
}

MeshData BuildRock(float inSize, uint32_t inSeed) {
    MeshBuilder mb(inSeed);
    mb.SetShadeJitter(0.08f);
    const float s = inSize;
    float squash = 0.55f + 0.2f * mb.Random(1);
    // The centre is lower than the vertical radius, 0.45 against 0.5, so the stone sinks slightly
    // into the ground and shows no gap. At size 1.2 and squash 0.65 it goes down about 0.04.
    mb.Blob({0, s * squash * 0.45f, 0}, {s * 0.5f, s * squash * 0.5f, s * 0.42f}, 1, 0.22f, Color::Hex(0x8c8f93));
    // A smaller stone leaning against the big one.
    mb.Blob({s * 0.42f, s * 0.12f, -s * 0.12f}, {s * 0.2f, s * 0.15f, s * 0.18f}, 0, 0.2f, Color::Hex(0x7d8085));
    return mb.Take();
}

MeshData BuildFence(float inLength, const Color &inColor, uint32_t inSeed) {
    MeshBuilder mb(inSeed);
    mb.SetShadeJitter(0.05f);
    // A length of zero or less gives an empty mesh.
    if (inLength <= 0) return {};
    // About one post every 2 m plus the closing one: 8 m gives 5 posts 2 m apart, 5.4 m gives 4
    // posts 1.8 m apart. The minimum of two puts a post at both ends and keeps the divisor below
    // from being zero.
    const int posts = std::max(2, int(std::round(inLength / 2.0f)) + 1);
    const float step = inLength / float(posts - 1);
    const float postH = 1.1f, post = 0.12f;
    for (int i = 0; i < posts; ++i) {
        float x = step * float(i);
        // In degrees, around the post's foot: a draw of 0.5 stands upright, 0.75 leans by 1.5.
        float lean = (mb.Random(uint32_t(i)) - 0.5f) * 6.0f;
        mb.SetTransform(Mat4::TRS({x, 0, 0}, Quat::AngleAxis(lean, {0, 0, 1}), Vec3::One()));
        mb.Box({0, postH * 0.5f, 0}, {post, postH, post}, Darker(inColor, 0.9f));
        // Pointed cap.
        mb.Frustum({0, postH, 0}, post * 0.7f, 0.0f, post * 0.8f, 4, Darker(inColor, 0.9f), false, false);
    }
    // Without this the rails would inherit the last post's position and lean.
    mb.ResetTransform();
    for (float y : {0.42f, 0.84f})
        mb.Box({inLength * 0.5f, y, -post * 0.5f - 0.03f}, {inLength + 0.2f, 0.13f, 0.05f}, inColor);
    return mb.Take();
}

MeshData BuildCheckpointFlag(const Color &inColor, float inHeight) {
    MeshBuilder mb(35);
    const float H = inHeight;
    mb.BevelBox({0, 0.08f, 0}, {0.45f, 0.16f, 0.45f}, 0.04f, Color::Hex(0x9b9c9e));
    mb.Cylinder({0, 0.16f, 0}, 0.035f, H - 0.16f, 6, kWhite);
    mb.Sphere({0, H + 0.03f, 0}, 0.06f, 0, inColor);
    // A flag rippling in the wind: a small grid, both sides.
    const int cols = 5, rows = 2;
    const float w = 0.95f, h = 0.6f, top = H - 0.06f;
    // Grid point to position: u runs from the pole to the free edge, v downwards. The ripple is
    // multiplied by u, so the edge at the pole stays still at z = 0 while the free edge swings
    // most and hangs 0.06 lower.
    auto pt = [&](int c, int r) {
        float u = float(c) / cols, v = float(r) / rows;
        return Vec3{0.04f + u * w, top - v * h - u * 0.06f, std::sin(u * 5.0f) * 0.08f * u};
    };
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            // The two branches give a temporary here, and binding it to the reference keeps it
            // alive for the rest of the loop body.
            const Color &col = r == 0 ? inColor : Darker(inColor, 0.88f);
            Vec3 a = pt(c, r), b = pt(c + 1, r), d = pt(c + 1, r + 1), e = pt(c, r + 1);
            // The same four corners are added twice with opposite facings, so the cloth shows from
            // either side.
            mb.Quad(a, b, d, e, col, {0, 0, -1});
            mb.Quad(a, b, d, e, col, {0, 0, 1});
        }
    return mb.Take();
}

MeshData BuildCheckpointArch(float inWidth, const Color &inColor) {
    MeshBuilder mb(36);
    const float half = inWidth * 0.5f, H = 3.3f, post = 0.28f;
    for (float x : {-half, half}) {
        mb.BevelBox({x, 0.1f, 0}, {0.55f, 0.2f, 0.55f}, 0.05f, Color::Hex(0x55585e));
        const int bands = 6;
        for (int b = 0; b < bands; ++b) {
            // Six equal bands fill the post from the foot's top at 0.2 up to H, about 0.52 each.
            float y0 = 0.2f + (H - 0.2f) * float(b) / bands, y1 = 0.2f + (H - 0.2f) * float(b + 1) / bands;
            mb.BevelBox({x, (y0 + y1) * 0.5f, 0}, {post, y1 - y0, post}, 0.03f, b % 2 ? kWhite : inColor);
        }
    }
    // The beam rests on the post tops, spanning 3.3 to 3.9, and reaches 0.1 past the outer side of
    // each post.
    mb.BevelBox({0, H + 0.3f, 0}, {inWidth + post + 0.2f, 0.6f, 0.32f}, 0.06f, inColor);
    // Slightly deeper than the beam, 0.34 against 0.32, so the white panel stands 0.01 out on both
    // faces instead of lying in the same plane.
    mb.Box({0, H + 0.3f, 0}, {inWidth * 0.8f, 0.34f, 0.34f}, kWhite);
    // Lamps along the beam's underside.
    for (int i = 0; i < 5; ++i) mb.Sphere({-half * 0.7f + half * 0.35f * float(i), H - 0.02f, 0}, 0.07f, 0, Color::Hex(0xfff3b0));
    return mb.Take();
}

MeshData BuildFinishGate(float inWidth, float inHeight) {
    MeshBuilder mb(37);
    const float half = inWidth * 0.5f, H = inHeight;
    const Color red = Color::Hex(0xd8312b), dark = Color::Hex(0x2b2c30);
    for (float x : {-half, half}) {
        mb.BevelBox({x, 0.12f, 0}, {0.6f, 0.24f, 0.6f}, 0.05f, dark);
        const int bands = 8;
        for (int b = 0; b < bands; ++b) {
            float y0 = 0.24f + (H - 0.24f) * float(b) / bands, y1 = 0.24f + (H - 0.24f) * float(b + 1) / bands;
            mb.Frustum({x, y0, 0}, 0.13f, 0.13f, y1 - y0, 8, b % 2 ? kWhite : red, b == 0, b == bands - 1);
        }
        mb.Sphere({x, H + 0.1f, 0}, 0.14f, 1, red);
        // Pennant on top.
        mb.Cylinder({x, H + 0.2f, 0}, 0.02f, 0.7f, 5, kWhite);
        Vec3 a{x, H + 0.88f, 0}, b{x + 0.5f, H + 0.74f, 0}, c{x, H + 0.6f, 0};
        mb.Triangle(a, b, c, red, {0, 0, -1});
        mb.Triangle(a, b, c, red, {0, 0, 1});
    }
    // Chequered banner: a black board with white squares on both faces.
    const float bh = 0.9f, by = H - 0.65f, thick = 0.08f;
    mb.Box({0, by, 0}, {inWidth - 0.2f, bh, thick}, Color::Hex(0x141416));
    const int rows = 3;
    const float sq = bh / rows;
    // Whole squares only: for width 5, 4.7 / 0.3 = 15.67 gives 15 columns. They cover 4.5 and
    // start at x0 = -2.25, which centres them on the 4.8 board. A very narrow gate gets zero
    // columns and a plain board.
    const int cols = int((inWidth - 0.3f) / sq);
    const float x0 = -float(cols) * sq * 0.5f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Squares with an odd sum are skipped, and the dark board behind shows through as the
            // black ones.
            if ((r + c) % 2) continue;
            float xa = x0 + float(c) * sq, xb = xa + sq, ya = by + bh * 0.5f - float(r) * sq, yb = ya - sq;
            for (float side : {-1.0f, 1.0f}) {
                // The squares float 0.004 in front of the board so the two surfaces do not flicker
                // through each other.
                float z = side * (thick * 0.5f + 0.004f);
                mb.Quad({xa, ya, z}, {xb, ya, z}, {xb, yb, z}, {xa, yb, z}, kWhite, {0, 0, side});
            }
        }
    mb.Box({0, by + bh * 0.5f + 0.06f, 0}, {inWidth, 0.12f, 0.14f}, red);
    mb.Box({0, by - bh * 0.5f - 0.06f, 0}, {inWidth, 0.12f, 0.14f}, red);
    return mb.Take();
}

MeshData BuildRamp(const RampDesc &inDesc) {
    MeshBuilder mb(21);
    const float L = inDesc.length, H = inDesc.height, W = inDesc.width;
    // Rejected first, because the lengths are divided by below.
    if (L <= 0 || H <= 0 || W <= 0) return {};
    // Capped at half the height so that the rise left under the planks stays positive: a ramp 0.1
    // high gets planks 0.05 thick.
    const float thick = std::min(0.07f, H * 0.5f), gap = 0.025f;
    // Planks lie on a line that ends a plank's thickness below the top, so
    // the riding surface peaks at the requested height and starts on the ground.
    const float rise = H - thick;
    // With the default 3.0 by 1.2 the rise is 1.13, the slope 3.21 long and the angle about 20.6
    // degrees.
    const float slope = std::sqrt(L * L + rise * rise);
    const float angle = std::atan2(rise, L);
    // Unit vectors along the slope and square to it; nrm is dir turned a quarter turn in the xy
    // plane.
    const Vec3 dir{L / slope, rise / slope, 0}, nrm{-rise / slope, L / slope, 0};
    const int planks = std::max(2, inDesc.planks);
    const float step = slope / float(planks);
    for (int i = 0; i < planks; ++i) {
        // Half a plank's thickness out along the normal, so the underside, not the middle, lies on
        // the slope line.
        Vec3 c = dir * (step * (float(i) + 0.5f)) + nrm * (thick * 0.5f);
        mb.SetTransform(Mat4::TRS(c, Quat::AngleAxis(angle * kRadToDeg, {0, 0, 1}), Vec3::One()));
        float jitterW = (mb.Random(uint32_t(i)) - 0.5f) * 0.08f;
        mb.BevelBox({}, {step - gap, thick, W + jitterW}, 0.015f, i % 2 ? inDesc.plankAlt : inDesc.plank);
    }
    // The frame below is given in ramp coordinates, so the last plank's tilt has to go.
    mb.ResetTransform();
    // Side stringers: thick triangular boards under each edge of the slope.
    const float side = 0.09f;
    for (float z : {-W * 0.5f + side * 0.5f, W * 0.5f - side * 0.5f}) {
        // The triangle starts 0.15 in from the low edge and ends a little under the slope line,
        // which keeps its upper edge beneath the planks.
        const Vec3 a{0.15f, 0, z}, b{L, 0, z}, c{L, rise * (L - 0.02f) / L, z};
        const float hz = side * 0.5f;
        mb.Triangle(a + Vec3{0, 0, -hz}, b + Vec3{0, 0, -hz}, c + Vec3{0, 0, -hz}, inDesc.frame, {0, 0, -1});
        mb.Triangle(a + Vec3{0, 0, hz}, b + Vec3{0, 0, hz}, c + Vec3{0, 0, hz}, inDesc.frame, {0, 0, 1});
        mb.Quad(a + Vec3{0, 0, -hz}, c + Vec3{0, 0, -hz}, c + Vec3{0, 0, hz}, a + Vec3{0, 0, hz}, inDesc.frame, nrm);
        mb.Quad(b + Vec3{0, 0, -hz}, c + Vec3{0, 0, -hz}, c + Vec3{0, 0, hz}, b + Vec3{0, 0, hz}, inDesc.frame, {1, 0, 0});
        mb.Quad(a + Vec3{0, 0, -hz}, b + Vec3{0, 0, -hz}, b + Vec3{0, 0, hz}, a + Vec3{0, 0, hz}, inDesc.frame, {0, -1, 0});
        // Uprights and a diagonal brace on each side.
        for (float t : {0.5f, 0.78f}) {
            float x = L * t;
            float y = rise * t;
            mb.Box({x, y * 0.5f, z}, {0.09f, y, side * 1.1f}, inDesc.frame);
        }
        // The sign test moves the brace outwards on both sides: z - 0.063 for the negative side, z
        // + 0.063 for the positive one. That puts it on the stringer's outer face.
        mb.Tube({L * 0.35f, 0.05f, z - side * 0.7f * (z < 0 ? 1.0f : -1.0f)},
                {L * 0.97f, rise * 0.93f, z - side * 0.7f * (z < 0 ? 1.0f : -1.0f)}, 0.035f, 5, inDesc.frame);
    }
    // Back legs and cross bar.
    mb.Box({L - 0.05f, rise * 0.5f, 0}, {0.1f, rise, W - 0.1f}, Lerp(inDesc.frame, Color::Black(), 0.25f));
    return mb.Take();
}

MeshData BuildPlank(float inLength, float inThickness, float inWidth, uint32_t inSeed, bool inRopes) {
    MeshBuilder mb(inSeed);
    mb.SetShadeJitter(0.06f);
    if (inLength <= 0 || inThickness <= 0 || inWidth <= 0) return {};
    const float L = inLength, T = inThickness, W = inWidth;
    // Boards run along the plank with thin gaps; two battens underneath hold them together.
    const int boards = std::max(2, int(std::round(W / 0.5f)));
    const float bw = W / float(boards), gap = 0.03f;
    for (int i = 0; i < boards; ++i) {
        const float z = -W * 0.5f + bw * (float(i) + 0.5f);
        const float dl = (mb.Random(uint32_t(i)) - 0.5f) * 0.06f;
        // The boards fill the upper half of the thickness, from 0 to T / 2, and the battens below
        // take the lower half. Changing one share without the other would move the deck's top or
        // leave a gap. The bevel shrinks with T so that it fits thin boards.
        mb.BevelBox({dl, T * 0.25f, z}, {L - 0.02f, T * 0.5f, bw - gap}, std::min(0.02f, T * 0.1f), i % 2 ? kWoodLight : Darker(kWoodLight, 0.9f));
    }
    // The batten's width is limited to a fifth of the length, so on a short plank the two stay
    // apart.
    for (float x : {-L * 0.35f, L * 0.35f}) mb.Box({x, -T * 0.25f, 0}, {std::min(0.25f, L * 0.2f), T * 0.5f, W * 0.96f}, kWoodDark);
    // Nail heads where the boards cross the battens.
    for (int i = 0; i < boards; ++i)
        for (float x : {-L * 0.35f, L * 0.35f}) mb.Box({x, T * 0.5f + 0.004f, -W * 0.5f + bw * (float(i) + 0.5f)}, {0.04f, 0.01f, 0.04f}, kMetal);
    if (inRopes)
        for (float z : {-W * 0.5f - 0.06f, W * 0.5f + 0.06f}) mb.Tube({-L * 0.5f - 0.02f, T * 0.5f + 0.55f, z}, {L * 0.5f + 0.02f, T * 0.5f + 0.55f, z}, 0.035f, 5, Color::Hex(0xb89b6a));
    return mb.Take();
}

MeshData BuildSeesawStand(float inHeight, float inWidth) {
    MeshBuilder mb(42);
    mb.SetShadeJitter(0.04f);
    // The feet spread with the height, but by no less than 0.5: a stand 1.4 high gets 0.77 to each
    // side.
    const float H = inHeight, half = inWidth * 0.5f, spread = std::max(0.5f, H * 0.55f);
    for (float z : {-half, half}) {
        // Two legs meeting under the axle, and a foot plank.
        mb.Tube({-spread, 0, z}, {0, H - 0.05f, z}, 0.09f, 5, kWoodDark);
        mb.Tube({spread, 0, z}, {0, H - 0.05f, z}, 0.09f, 5, kWoodDark);
        mb.Box({0, 0.05f, z}, {spread * 2.4f, 0.1f, 0.22f}, Darker(kWoodDark, 0.85f));
        mb.Cylinder({0, H - 0.12f, z - 0.12f}, 0.14f, 0.24f, 8, kMetal);
    }
    // The axle across the track, under the plank.
    mb.SetTransform(Mat4::TRS({0, H - 0.12f, -half}, Quat::AngleAxis(90.0f, {1, 0, 0}), Vec3::One()));
    mb.Cylinder({}, 0.06f, inWidth, 8, Darker(kMetal, 0.8f));
    return mb.Take();
}

MeshData BuildLowBeam(float inClearance, float inHeight, float inWidth, const Color &inColor) {
    MeshBuilder mb(45);
    mb.SetShadeJitter(0.05f);
    // Very thin beams are raised to 0.2, and the top is computed from this value, not from the
    // argument.
    const float h = std::max(0.2f, inHeight);
    const float half = inWidth * 0.5f, top = inClearance + h;
    for (float z : {-half, half}) {
        // Centred at half its own length, so it stands on the ground and rises 0.4 above the
        // beam's top.
        mb.Box({0, top * 0.5f + 0.2f, z}, {0.32f, top + 0.4f, 0.32f}, Darker(inColor, 0.8f));
        mb.BevelBox({0, 0.1f, z}, {0.6f, 0.2f, 0.6f}, 0.04f, Color::Hex(0x77797d));
    }
    // Boards stacked up to the top, a little apart.
    const int boards = std::max(1, int(std::round(h / 0.6f)));
    const float bh = h / float(boards);
    for (int b = 0; b < boards; ++b)
        mb.BevelBox({0, inClearance + bh * (float(b) + 0.5f), 0}, {0.5f, bh - 0.04f, inWidth + 0.5f}, 0.05f, b % 2 ? Darker(inColor, 0.9f) : inColor);
    // Hazard chevrons along the lower edge, on the face toward the rider.
    for (int i = 0; i < 6; ++i) {
        // Each mark is half as wide as the spacing: at width 6 they sit 1 m apart and are 0.5
        // wide.
        const float z = -half + inWidth * (float(i) + 0.5f) / 6.0f;
        mb.Box({-0.26f, inClearance + 0.25f, z}, {0.02f, 0.3f, inWidth / 12.0f}, i % 2 ? Color::Hex(0x1d1d20) : Color::Hex(0xf2c12e));
    }
    return mb.Take();
}

MeshData BuildPost(float inHeight, float inRadius, uint32_t inSeed) {
    MeshBuilder mb(inSeed);
    mb.SetShadeJitter(0.06f);
    mb.Frustum({0, 0, 0}, inRadius, inRadius * 0.9f, inHeight, 7, kWoodDark, true, true);
    // Rope lashings near the top.
    for (float t : {0.82f, 0.9f}) mb.Frustum({0, inHeight * t, 0}, inRadius * 1.08f, inRadius * 1.08f, 0.06f, 7, Color::Hex(0xb89b6a));
    return mb.Take();
}

MeshData BuildWater(float inSizeX, float inSizeZ, const Color &inColor, uint32_t inSeed) {
    MeshBuilder mb(inSeed);
    if (inSizeX <= 0 || inSizeZ <= 0) return {};
    // Cells are at most 6 m long until the limits apply: 200 gives 34 cells of 5.88. The limits
    // hold the sheet to 400 by 200 cells, or 160,000 triangles; past 2400 by 1200 the cells grow
    // instead.
    const int nx = std::clamp(int(std::ceil(inSizeX / 6.0f)), 1, 400), nz = std::clamp(int(std::ceil(inSizeZ / 6.0f)), 1, 200);
    const float dx = inSizeX / float(nx), dz = inSizeZ / float(nz);
    // The height depends on the grid corner alone, so neighbouring cells get the same value for a
    // shared corner and the sheet has no cracks. With the cell limits above, the key stays far
    // inside the int range.
    auto height = [&](int i, int k) { return (mb.Random(uint32_t(i * 7919 + k * 104729)) - 0.5f) * 0.12f; };
    auto at = [&](int i, int k) { return Vec3{-inSizeX * 0.5f + dx * float(i), height(i, k), -inSizeZ * 0.5f + dz * float(k)}; };
    const Color glint = Lerp(inColor, kWhite, 0.22f);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            // One draw decides the whole cell, and only a draw above 0.93 makes it a glint.
            const float r = mb.Random(uint32_t(i * 31 + k * 17 + 5));
            const Color &c = r > 0.93f ? glint : inColor;
            // The cell's second triangle is up to 6 percent darker, so the two halves read as
            // separate facets.
            const Color c2 = Darker(c, 0.94f + 0.06f * mb.Random(uint32_t(i * 13 + k * 29 + 1)));
            mb.Triangle(at(i, k), at(i, k + 1), at(i + 1, k), c, {0, 1, 0});
            mb.Triangle(at(i + 1, k), at(i, k + 1), at(i + 1, k + 1), c2, {0, 1, 0});
        }
    return mb.Take();
}

} // namespace art
