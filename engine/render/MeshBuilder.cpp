/*
 * Turns primitives into flat-shaded triangles, and turns a side-view profile into a closed strip
 * of ground. The shapes work out corners in their own coordinates and pass them on as quads,
 * polygons or triangles with an outward hint. Shade picks the face's colour first; then the emit
 * step applies the current transform, computes the normal from the moved points and turns the face
 * to suit the hint. Because the transform is applied as a face is emitted, it must be set before
 * the shapes it is meant for. All of them append to one mesh, which Take hands over. The ground
 * code builds on the same builder and also uses its seeded random values to displace the front
 * face.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace eng {

namespace {

// Both the xor-shifts and the odd multipliers can be undone, so different inputs give different
// results. Zero maps to zero, and the constant added in the constructor keeps seed 0 from ending
// up as state 0.
uint32_t Hash(uint32_t inX) {
    inX ^= inX >> 16;
    inX *= 0x7feb352du;
    inX ^= inX >> 15;
    inX *= 0x846ca68bu;
    inX ^= inX >> 16;
    return inX;
}

// Any unit vector perpendicular to inW.
Vec3 Perpendicular(const Vec3 &inW) {
    // The helper axis must not be parallel to inW, or the cross product would be zero and could
    // not be normalised. Y serves until inW leans close to it, then x takes over: for inW = (0, 1,
    // 0) the result is (0, 0, 1).
    Vec3 t = std::fabs(inW.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    return Cross(t, inW).Normalized();
}

} // namespace

MeshBuilder::MeshBuilder(uint32_t inSeed) : mSeed(Hash(inSeed + 0x9e3779b9u)) { SetTransform(Mat4::Identity()); }

void MeshBuilder::SetTransform(const Mat4 &inTransform) {
    mTransform = inTransform;
    // Directions (outward hints) follow the inverse transpose, as normals do.
    Mat4 inv = inTransform.Inverse();
    // Only the 3x3 part is transposed, as directions have no use for the translation. A scale of 2
    // along x, for example, halves the x of a hint, which keeps it perpendicular to a stretched
    // surface.
    Mat4 nt;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) nt.m[c][r] = inv.m[r][c];
    mNormalTransform = nt;
    const Vec3 c0{inTransform.m[0][0], inTransform.m[0][1], inTransform.m[0][2]};
    const Vec3 c1{inTransform.m[1][0], inTransform.m[1][1], inTransform.m[1][2]};
    const Vec3 c2{inTransform.m[2][0], inTransform.m[2][1], inTransform.m[2][2]};
    // This is the sign of the 3x3 determinant. A scale of (-1, 1, 1) gives -1: such a transform
    // reverses the winding of every triangle, and the emit functions undo that when no hint tells
    // them which side is out.
    mMirrored = Dot(c0, Cross(c1, c2)) < 0;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216
// and stays below 1. Dividing all 32 bits could round up to 1. The result depends on the seed and
// key alone, not on earlier calls.
float MeshBuilder::Random(uint32_t inKey) const { return float(Hash(mSeed ^ Hash(inKey)) >> 8) / float(1u << 24); }

// Each call uses up one counter value, so a face's brightness depends on how many faces were
// shaded before it, including ones later dropped as degenerate. Adding a face early in a model
// changes the shades of those after it. With a jitter of 0.04 the factor runs from 0.96 to just
// under 1.04; alpha is left alone.
Color32 MeshBuilder::Shade(const Color &inColor) {
    const float k = 1.0f + mJitter * (Random(0x51ed270bu + mFaceCounter++) * 2.0f - 1.0f);
    return Color32::From({inColor.r * k, inColor.g * k, inColor.b * k, inColor.a});
}

// Takes untransformed points and a colour already shaded. The normal comes from the transformed
// points, so uneven scaling needs no correction here.
void MeshBuilder::EmitTriangle(Vec3 a, Vec3 b, Vec3 c, Color32 inColor, const Vec3 &inOutward) {
    a = mTransform.TransformPoint(a);
    b = mTransform.TransformPoint(b);
    c = mTransform.TransformPoint(c);
    Vec3 n = Cross(b - a, c - a);
    const float len = n.Length();
    // The length is twice the triangle's area. Leaving here also avoids dividing by zero just
    // below.
    if (len < 1e-12f) return; // degenerate: nothing to see
    n = n / len;
    // With a hint, the normal is compared with the hint after both are transformed, so mirroring
    // needs no special case. Without one the winding decides, and a mirroring transform has
    // reversed it.
    bool flip;
    if (inOutward.LengthSq() > 0)
        flip = Dot(n, mNormalTransform.TransformVector(inOutward)) < 0;
    else
        flip = mMirrored;
    // The corners and the normal must turn together, or the index order would contradict the
    // shading normal.
    if (flip) {
        std::swap(b, c);
        n = -n;
    }
    const uint32_t base = uint32_t(mMesh.vertices.size());
    mMesh.vertices.push_back({a, n, inColor, {0, 0}});
    mMesh.vertices.push_back({b, n, inColor, {0, 0}});
    mMesh.vertices.push_back({c, n, inColor, {0, 0}});
    mMesh.indices.insert(mMesh.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Triangle(const Vec3 &a, const Vec3 &b, const Vec3 &c, const Color &inColor, const Vec3 &inOutward) {
    EmitTriangle(a, b, c, Shade(inColor), inOutward);
}

void MeshBuilder::EmitFan(std::span<const Vec3> inPoints, Color32 inColor, const Vec3 &inOutward) {
    // A flat face (a quad, a cap) shares its corners among its triangles: one normal, one shade, so
    // one vertex per corner draws exactly what a vertex per triangle corner would, with half the
    // vertices of a quad. A face that is not flat (or whose triangles would turn different ways) is
    // emitted triangle by triangle, each with its own normal, as before.
    constexpr size_t kMaxShared = 32;
    const size_t count = inPoints.size();
    if (count < 3) return;
    // Larger faces do not fit the fixed array below, so they get three vertices per triangle
    // whether flat or not.
    if (count > kMaxShared) {
        for (size_t i = 1; i + 1 < count; ++i) EmitTriangle(inPoints[0], inPoints[i], inPoints[i + 1], inColor, inOutward);
        return;
    }
    std::array<Vec3, kMaxShared> p;
    for (size_t i = 0; i < count; ++i) p[i] = mTransform.TransformPoint(inPoints[i]);
    // The face's normal is its first whole triangle's; the others must agree with it.
    Vec3 normal;
    // The loop stops at the first triangle that disagrees, since a single one is enough to rule
    // out a shared normal.
    bool have = false, shared = true;
    size_t faces = 0;
    for (size_t i = 1; i + 1 < count && shared; ++i) {
        Vec3 n = Cross(p[i] - p[0], p[i + 1] - p[0]);
        const float len = n.Length();
        if (len < 1e-12f) continue; // degenerate: dropped, as EmitTriangle drops it
        n = n / len;
        ++faces;
        if (!have) {
            normal = n;
            have = true;
        } else if (Dot(n, normal) < 1.0f - 1e-6f) {
            // The limit allows about 0.08 degrees between normals. A triangle wound the opposite
            // way has a dot product near -1 and also ends up here, as happens with a folded quad.
            shared = false;
        }
    }
    if (!have) return;
    // With a single whole triangle, as in a quad with two equal corners, sharing would store four
    // vertices where three will do.
    if (!shared || faces == 1) {
        // The original points are passed, not p, because EmitTriangle applies the transform
        // itself.
        for (size_t i = 1; i + 1 < count; ++i) EmitTriangle(inPoints[0], inPoints[i], inPoints[i + 1], inColor, inOutward);
        return;
    }
    // Turned as EmitTriangle turns each of its triangles.
    const bool flip =
        inOutward.LengthSq() > 0 ? Dot(normal, mNormalTransform.TransformVector(inOutward)) < 0 : mMirrored;
    if (flip) normal = -normal;
    const uint32_t base = uint32_t(mMesh.vertices.size());
    for (size_t i = 0; i < count; ++i) mMesh.vertices.push_back({p[i], normal, inColor, {0, 0}});
    for (size_t i = 1; i + 1 < count; ++i) {
        // Skips the same slivers as the first pass. Their corners are still in the vertex list, so
        // the index arithmetic stays simple: corner i is at base + i.
        if (Cross(p[i] - p[0], p[i + 1] - p[0]).Length() < 1e-12f) continue;
        const uint32_t b = base + uint32_t(i), c = base + uint32_t(i + 1);
        if (flip) mMesh.indices.insert(mMesh.indices.end(), {base, c, b});
        else mMesh.indices.insert(mMesh.indices.end(), {base, b, c});
    }
}

void MeshBuilder::Quad(const Vec3 &a, const Vec3 &b, const Vec3 &c, const Vec3 &d, const Color &inColor,
                       const Vec3 &inOutward) {
    // Without a hint, both halves take the winding of the whole quad.
    Vec3 hint = inOutward;
    // The cross product of the diagonals is twice the quad's area vector, and it points where
    // Cross(b - a, c - a) does for a convex quad. For a unit square in x and y it is (0, 0, 2). It
    // is taken before the transform, like any other hint.
    if (hint.LengthSq() == 0) hint = Cross(c - a, d - b);
    const std::array<Vec3, 4> corners{a, b, c, d};
    EmitFan(corners, Shade(inColor), hint);
}

void MeshBuilder::Polygon(std::span<const Vec3> inPoints, const Color &inColor, const Vec3 &inOutward) {
    // Returning before Shade means that a polygon with too few points does not move the face
    // counter on.
    if (inPoints.size() < 3) return;
    Vec3 hint = inOutward;
    // Adds up the area vectors of the fan's triangles, so a sliver next to the first point has
    // little say in which way the face looks.
    if (hint.LengthSq() == 0)
        for (size_t i = 1; i + 1 < inPoints.size(); ++i)
            hint += Cross(inPoints[i] - inPoints[0], inPoints[i + 1] - inPoints[0]);
    EmitFan(inPoints, Shade(inColor), hint);
}

void MeshBuilder::Box(const Vec3 &inCenter, const Vec3 &inSize, const Color &inColor) {
    const Vec3 h = inSize * 0.5f;
    // A size that is zero or negative on any axis gives no faces at all, not a flat plate.
    if (h.x <= 0 || h.y <= 0 || h.z <= 0) return;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // n does double duty: it moves from the box's centre to the face's centre, and it is
            // the outward hint. The hint matters because the corner order is the same for both
            // signs of s, so one of the two opposite faces has to be turned.
            Vec3 n{}, du{}, dv{};
            n[axis] = s * h[axis];
            du[u] = h[u];
            dv[v] = h[v];
            Vec3 c = inCenter + n;
            Quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, inColor, n);
        }
}

void MeshBuilder::BevelBox(const Vec3 &inCenter, const Vec3 &inSize, float inBevel, const Color &inColor) {
    const Vec3 h = inSize * 0.5f;
    if (h.x <= 0 || h.y <= 0 || h.z <= 0) return;
    // Works on half sizes, so the limit is 0.33 of the shortest full side: for a size of (2, 1, 4)
    // that is 0.5 * 0.66 = 0.33. The main faces therefore keep at least a third of their width and
    // never shrink to a line.
    const float b = std::clamp(inBevel, 0.0f, std::min(h.x, std::min(h.y, h.z)) * 0.66f);
    if (b <= 0) {
        Box(inCenter, inSize, inColor);
        return;
    }
    // Each corner of the box becomes three points, one pushed out along each axis.
    auto P = [&](int axis, int sx, int sy, int sz) {
        // With half sizes of 1 and a bevel of 0.2, the corner (+, +, +) gives (1, 0.8, 0.8), (0.8,
        // 1, 0.8) and (0.8, 0.8, 1). Main faces, chamfers and corner triangles all take their
        // points from here, so their borders match exactly and the box stays closed.
        Vec3 s{float(sx), float(sy), float(sz)};
        Vec3 p{s.x * (h.x - b), s.y * (h.y - b), s.z * (h.z - b)};
        p[axis] = s[axis] * h[axis];
        return inCenter + p;
    };
    auto sgn = [](int i, int bit) { return (i >> bit) & 1 ? 1 : -1; };
    // Main faces.
    for (int axis = 0; axis < 3; ++axis)
        for (int s : {-1, 1}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<Vec3, 4> q;
            // The signs go around the face; listing them row by row would make a crossed quad.
            const int order[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                int sv[3];
                sv[axis] = s;
                sv[u] = order[k][0];
                sv[v] = order[k][1];
                q[k] = P(axis, sv[0], sv[1], sv[2]);
            }
            Vec3 n{};
            n[axis] = float(s);
            Quad(q[0], q[1], q[2], q[3], inColor, n);
        }
    // Edge chamfers.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int si : {-1, 1})
            for (int sj : {-1, 1}) {
                // The edge runs along axis k, with lo and hi as its two ends. The chamfer joins
                // the border of the face on axis i to that of the face on axis j, so its outward
                // hint is the sum of those two directions.
                int lo[3], hi[3];
                lo[i] = hi[i] = si;
                lo[j] = hi[j] = sj;
                lo[k] = -1;
                hi[k] = 1;
                Vec3 n{};
                n[i] = float(si);
                n[j] = float(sj);
                Quad(P(i, lo[0], lo[1], lo[2]), P(j, lo[0], lo[1], lo[2]), P(j, hi[0], hi[1], hi[2]),
                     P(i, hi[0], hi[1], hi[2]), inColor, n);
            }
    }
    // Corner triangles.
    for (int c = 0; c < 8; ++c) {
        // The three low bits of c choose the signs: c = 5 is binary 101 and gives (1, -1, 1).
        int sx = sgn(c, 0), sy = sgn(c, 1), sz = sgn(c, 2);
        Triangle(P(0, sx, sy, sz), P(1, sx, sy, sz), P(2, sx, sy, sz), inColor, {float(sx), float(sy), float(sz)});
    }
}

void MeshBuilder::Frustum(const Vec3 &inBase, float inRadiusBottom, float inRadiusTop, float inHeight, int inSides,
                          const Color &inColor, bool inCapBottom, bool inCapTop) {
    const int n = std::max(3, inSides);
    if (inHeight <= 0 || (inRadiusBottom <= 0 && inRadiusTop <= 0)) return;
    const Vec3 top = inBase + Vec3{0, inHeight, 0};
    auto ring = [&](const Vec3 &c, float r, int i) {
        // The half step turns flat sides, not corners, toward the axes: with 4 sides the corners
        // lie at 45, 135, 225 and 315 degrees. Index n comes round to the angle of index 0, which
        // closes the ring.
        float a = 2.0f * kPi * (float(i) + 0.5f) / float(n);
        return c + Vec3{std::cos(a) * r, 0, std::sin(a) * r};
    };
    for (int i = 0; i < n; ++i) {
        // Side i spans the angles i + 0.5 to i + 1.5 in steps, so its middle is at i + 1. The hint
        // ignores the slope, which is enough since a side of positive height leans outward to some
        // degree.
        float mid = 2.0f * kPi * (float(i) + 1.0f) / float(n);
        Vec3 out{std::cos(mid), 0, std::sin(mid)};
        Vec3 p0 = ring(inBase, inRadiusBottom, i), p1 = ring(inBase, inRadiusBottom, i + 1);
        Vec3 q0 = ring(top, inRadiusTop, i), q1 = ring(top, inRadiusTop, i + 1);
        // A radius of zero or less turns that end into a single point, so each side is one
        // triangle to the centre of that end.
        if (inRadiusTop <= 0)
            Triangle(p0, p1, top, inColor, out);
        else if (inRadiusBottom <= 0)
            Triangle(inBase, q1, q0, inColor, out);
        else
            Quad(p0, p1, q1, q0, inColor, out);
    }
    std::vector<Vec3> cap;
    // The cap reuses the ring's formula, so its corners fall exactly on the lower edge of the
    // sides.
    if (inCapBottom && inRadiusBottom > 0) {
        for (int i = 0; i < n; ++i) cap.push_back(ring(inBase, inRadiusBottom, i));
        Polygon(cap, inColor, {0, -1, 0});
    }
    if (inCapTop && inRadiusTop > 0) {
        cap.clear();
        for (int i = 0; i < n; ++i) cap.push_back(ring(top, inRadiusTop, i));
        Polygon(cap, inColor, {0, 1, 0});
    }
}

void MeshBuilder::Tube(const Vec3 &inA, const Vec3 &inB, float inRadiusA, float inRadiusB, int inSides,
                       const Color &inColor, bool inCaps) {
    const Vec3 axis = inB - inA;
    const float len = axis.Length();
    // Coinciding ends have no direction, and the division below would fail.
    if (len < 1e-6f) return;
    // u, v and w are unit vectors at right angles, so the rings are true circles around the axis
    // whichever way it points.
    const Vec3 w = axis / len, u = Perpendicular(w), v = Cross(w, u);
    const int n = std::max(3, inSides);
    auto ring = [&](const Vec3 &c, float r, int i) {
        float a = 2.0f * kPi * (float(i) + 0.5f) / float(n);
        return c + (u * std::cos(a) + v * std::sin(a)) * r;
    };
    for (int i = 0; i < n; ++i) {
        float mid = 2.0f * kPi * (float(i) + 1.0f) / float(n);
        Vec3 out = u * std::cos(mid) + v * std::sin(mid);
        // A zero radius at one end gives two equal corners. EmitFan then drops the empty half and
        // emits the other as a lone triangle.
        Quad(ring(inA, inRadiusA, i), ring(inA, inRadiusA, i + 1), ring(inB, inRadiusB, i + 1), ring(inB, inRadiusB, i),
             inColor, out);
    }
    if (!inCaps) return;
    std::vector<Vec3> cap;
    for (int i = 0; i < n; ++i) cap.push_back(ring(inA, inRadiusA, i));
    // Each cap looks away from the tube: -w at the A end, w at the B end.
    Polygon(cap, inColor, -w);
    cap.clear();
    for (int i = 0; i < n; ++i) cap.push_back(ring(inB, inRadiusB, i));
    Polygon(cap, inColor, w);
}

namespace {

// Faces index into shared points, so a point moved once moves in every face around it.
struct Icosphere {
    std::vector<Vec3> points;
    std::vector<std::array<uint32_t, 3>> faces;
};

// Each level is built on first use and kept for the rest of the run, so the returned reference
// stays valid. Levels outside 0 to 3 are clamped: 5 gives the same sphere as 3.
const Icosphere &UnitIcosphere(int inSubdivisions) {
    static std::array<Icosphere, 4> sCache;
    static std::array<bool, 4> sBuilt{};
    const int level = std::clamp(inSubdivisions, 0, 3);
    if (sBuilt[level]) return sCache[level];
    Icosphere s;
    // The golden ratio: with it the twelve points below form a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    for (Vec3 p : {Vec3{-1, t, 0}, Vec3{1, t, 0}, Vec3{-1, -t, 0}, Vec3{1, -t, 0}, Vec3{0, -1, t}, Vec3{0, 1, t},
                   Vec3{0, -1, -t}, Vec3{0, 1, -t}, Vec3{t, 0, -1}, Vec3{t, 0, 1}, Vec3{-t, 0, -1}, Vec3{-t, 0, 1}})
        s.points.push_back(p.Normalized());
    s.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Every pass splits each face in four: 20, 80, 320, then 1280 faces, on 12, 42, 162 and 642
    // points.
    for (int l = 0; l < level; ++l) {
        std::unordered_map<uint64_t, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t b) {
            // Ordering the pair gives an edge the same key from either side, so edge 5-2 and edge
            // 2-5 share one midpoint. Separate midpoints would have their own indices, and Blob,
            // which displaces by index, would tear the surface open.
            uint64_t key = (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) return it->second;
            // Normalising lifts the midpoint from the flat edge onto the sphere.
            s.points.push_back(((s.points[a] + s.points[b]) * 0.5f).Normalized());
            uint32_t id = uint32_t(s.points.size() - 1);
            mids.emplace(key, id);
            return id;
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (auto &f : s.faces) {
            uint32_t ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            // Three corner triangles and the middle one, all keeping the winding of the face they
            // replace.
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        s.faces = std::move(next);
    }
    sCache[level] = std::move(s);
    sBuilt[level] = true;
    return sCache[level];
}

} // namespace

void MeshBuilder::Sphere(const Vec3 &inCenter, float inRadius, int inSubdivisions, const Color &inColor) {
    // A roughness of 0 makes every push factor exactly 1.
    Blob(inCenter, {inRadius, inRadius, inRadius}, inSubdivisions, 0.0f, inColor);
}

void MeshBuilder::Blob(const Vec3 &inCenter, const Vec3 &inRadii, int inSubdivisions, float inRoughness,
                       const Color &inColor) {
    if (inRadii.x <= 0 || inRadii.y <= 0 || inRadii.z <= 0) return;
    const Icosphere &s = UnitIcosphere(inSubdivisions);
    // The push depends on the seed and the point's index, not on the face counter. Two blobs from
    // one builder with the same subdivisions and roughness therefore have the same bumps, wherever
    // they stand. A roughness of 0.2 on a radius of 2 puts points between 1.6 and 2.4 from the
    // centre.
    std::vector<Vec3> pts(s.points.size());
    for (size_t i = 0; i < s.points.size(); ++i) {
        // The same point gets the same push in every face it belongs to, so the surface stays closed.
        float k = 1.0f + inRoughness * (Random(0xb10b0000u + uint32_t(i)) * 2.0f - 1.0f);
        pts[i] = inCenter + Scale(s.points[i], inRadii) * k;
    }
    for (auto &f : s.faces) {
        // The direction from the blob's centre to the face serves as the hint, so the winding of
        // the stored faces does not matter.
        Vec3 centroid = (pts[f[0]] + pts[f[1]] + pts[f[2]]) / 3.0f;
        Triangle(pts[f[0]], pts[f[1]], pts[f[2]], inColor, centroid - inCenter);
    }
}

void MeshBuilder::Capsule(const Vec3 &inA, const Vec3 &inB, float inRadius, int inSides, const Color &inColor) {
    const Vec3 axis = inB - inA;
    const float len = axis.Length();
    if (inRadius <= 0) return;
    // Coinciding ends still make a shape: a ball, with y standing in for the missing axis.
    const Vec3 w = len > 1e-6f ? axis / len : Vec3{0, 1, 0};
    const Vec3 u = Perpendicular(w), v = Cross(w, u);
    const int n = std::max(3, inSides);
    constexpr int kCapRings = 3;
    struct Ring {
        Vec3 centre;
        float radius;
    };
    std::vector<Ring> rings;
    // Rings run from the pole beyond A to the pole beyond B, at 90, 60, 30 and 0 degrees on the A
    // side and back up on the B side. That makes eight rings, and the straight wall lies between
    // the two middle ones. If the ends coincide, those two are equal and the wall's quads are
    // dropped as degenerate.
    for (int k = kCapRings; k >= 0; --k) {
        float phi = 0.5f * kPi * float(k) / kCapRings;
        rings.push_back({inA - w * (inRadius * std::sin(phi)), inRadius * std::cos(phi)});
    }
    for (int k = 0; k <= kCapRings; ++k) {
        float phi = 0.5f * kPi * float(k) / kCapRings;
        rings.push_back({inB + w * (inRadius * std::sin(phi)), inRadius * std::cos(phi)});
    }
    auto point = [&](const Ring &r, int i) {
        float a = 2.0f * kPi * (float(i) + 0.5f) / float(n);
        return r.centre + (u * std::cos(a) + v * std::sin(a)) * r.radius;
    };
    // The nearest point on the segment gives a hint that works everywhere: it is sideways from the
    // axis on the wall, and away from the end point on the caps, where t is clamped.
    auto closestOnAxis = [&](const Vec3 &p) {
        float t = len > 1e-6f ? Clamp(Dot(p - inA, w), 0.0f, len) : 0.0f;
        return inA + w * t;
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int i = 0; i < n; ++i) {
            Vec3 p0 = point(rings[r], i), p1 = point(rings[r], i + 1);
            Vec3 q0 = point(rings[r + 1], i), q1 = point(rings[r + 1], i + 1);
            Vec3 centroid = (p0 + p1 + q0 + q1) * 0.25f;
            Vec3 out = centroid - closestOnAxis(centroid);
            // At a pole the ring is a point, so one triangle replaces the quad. The cosine of a
            // rounded quarter turn may not be exactly zero, hence a small limit instead of a test
            // for 0.
            if (rings[r].radius < 1e-6f)
                Triangle(p0, q1, q0, inColor, out);
            else if (rings[r + 1].radius < 1e-6f)
                Triangle(p0, p1, q0, inColor, out);
            else
                Quad(p0, p1, q1, q0, inColor, out);
        }
}

void MeshBuilder::Append(const MeshData &inMesh) {
    // Re-emitted through the current transform so normals stay per face.
    for (size_t i = 0; i + 2 < inMesh.indices.size(); i += 3) {
        // Colours are passed on as they are, without another round of jitter. The first corner's
        // normal is the hint, and shared vertices are split up again: three per triangle.
        const Vertex &a = inMesh.vertices[inMesh.indices[i]], &b = inMesh.vertices[inMesh.indices[i + 1]],
                     &c = inMesh.vertices[inMesh.indices[i + 2]];
        EmitTriangle(a.position, b.position, c.position, a.color, a.normal);
    }
}

void MeshBuilder::Reserve(size_t inTriangles, size_t inVertices) {
    mMesh.vertices.reserve(mMesh.vertices.size() + inVertices);
    mMesh.indices.reserve(mMesh.indices.size() + inTriangles * 3);
}

MeshData MeshBuilder::Take() {
    MeshData out = std::move(mMesh);
    // A moved-from vector has no guaranteed content, so the mesh is reset explicitly. The face
    // counter runs on, so the same shapes added again get different shades.
    mMesh = {};
    return out;
}

// ---- models

const ModelPart *Model::Find(std::string_view inName) const {
    // The first match wins. The pointer leads into the parts vector and is no longer valid once
    // that vector reallocates.
    for (const ModelPart &p : parts)
        if (p.name == inName) return &p;
    return nullptr;
}

MeshData Model::Merged() const {
    MeshData out;
    // Pivots are already in model space, so each part moves by its own pivot alone and the parent
    // chain is not followed.
    for (const ModelPart &p : parts) out.Append(p.mesh, Mat4::Translation(p.pivot));
    return out;
}

// ---- ground

MeshData BuildTrack(const TrackDesc &inDesc) {
    // Splits long stretches of the profile first, since each point in pts becomes one column of
    // the front grid and each gap one piece of ground.
    std::vector<Vec2> pts;
    for (size_t i = 0; i < inDesc.profile.size(); ++i) {
        if (i > 0) {
            const Vec2 a = inDesc.profile[i - 1], b = inDesc.profile[i];
            if (b.x <= a.x) continue; // a profile runs left to right; skip points that double back
            // However far apart two points are (any finite profile from data), the pieces stay bounded.
            constexpr float kMaxSplits = 1024.0f;
            // A stretch of length 5 with maxSegment 2 needs ceil(2.5) = 3 pieces, so two points
            // are added between its ends. The floor of 0.25 keeps a zero or negative maxSegment
            // from dividing badly.
            const float want = std::ceil((b - a).Length() / std::max(0.25f, inDesc.maxSegment));
            // The comparison is done in float before the cast, because converting a value too
            // large for int is undefined.
            const int splits = want < kMaxSplits ? std::max(1, int(want)) : int(kMaxSplits);
            for (int s = 1; s < splits; ++s) pts.push_back(a + (b - a) * (float(s) / float(splits)));
        }
        if (pts.empty() || inDesc.profile[i].x > pts.back().x) pts.push_back(inDesc.profile[i]);
    }
    MeshBuilder mb(inDesc.seed);
    if (pts.size() < 2 || inDesc.zFar <= inDesc.zNear) return {};

    const float z0 = inDesc.zNear, z3 = inDesc.zFar;
    // Each lip takes at most 30% of the depth, which leaves at least 40% for the surface lane.
    // With the default depth of 5 and width of 0.45, the lanes meet at z = -2.05 and 2.05.
    const float lip = std::min(inDesc.edgeWidth, (z3 - z0) * 0.3f);
    const float z1 = z0 + lip, z2 = z3 - lip;
    const int n = int(pts.size());
    const int rows = std::max(2, inDesc.sideRows + 2);
    // Per piece: the three lanes (3 quads), the front grid (2 triangles a row gap), the back and the
    // underside (2 quads); the two end caps 2 quads each. A flat quad is 2 triangles on 4 vertices, a
    // grid triangle has 3 of its own. Degenerate faces are skipped, so this is an upper bound.
    const size_t pieces = size_t(n - 1), gridTriangles = 2 * size_t(rows - 1);
    // With 4 side rows there are 6 grid rows and 10 grid triangles per piece, so a piece needs up
    // to 20 triangles on 50 vertices. The caps add 8 triangles on 16 vertices.
    mb.Reserve(pieces * (5 * 2 + gridTriangles) + 4 * 2, pieces * (5 * 4 + gridTriangles * 3) + 4 * 4);

    // Riding surface in three lanes: lip, surface, lip.
    for (int i = 0; i + 1 < n; ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        // The slope turned a quarter to the left: a direction of (2, 1) gives (-1, 2). Its y is
        // positive while x rises, so the surface faces up on any slope.
        const Vec3 up{-(b.y - a.y), b.x - a.x, 0};
        const float zs[4] = {z0, z1, z2, z3};
        for (int lane = 0; lane < 3; ++lane) {
            const Color &c = lane == 1 ? inDesc.surface : inDesc.edge;
            mb.Quad({a.x, a.y, zs[lane]}, {b.x, b.y, zs[lane]}, {b.x, b.y, zs[lane + 1]}, {a.x, a.y, zs[lane + 1]}, c, up);
        }
    }

    // Front face: a grid hanging from the profile; inner points wander so the
    // dirt reads as rock facets. End columns stay flat to meet the end caps.
    std::vector<Vec3> grid(size_t(n) * size_t(rows));
    // The grid is stored column by column, so point r of column i is at i * rows + r. Row 0 is the
    // top edge, row 1 the bottom of the lip, and the last row the floor.
    for (int i = 0; i < n; ++i) {
        const float top = pts[i].y;
        const float below = top - inDesc.edgeDrop;
        // Where the track dips near or under floorY, the floor is pushed down to stay 0.1 below
        // the lip; otherwise the rows would fold upward.
        const float floorY = std::min(inDesc.floorY, below - 0.1f);
        for (int r = 0; r < rows; ++r) {
            Vec3 p{pts[i].x, top, z0};
            if (r >= 1) {
                // With 6 rows, t is 0, 0.25, 0.5, 0.75 and 1, and the curve places the rows at 0,
                // 0.1375, 0.35, 0.6375 and 1 of the way down.
                float t = float(r - 1) / float(rows - 2);
                // Rows get taller toward the floor, where nobody looks closely.
                p.y = Lerp(below, floorY, t * t * 0.6f + t * 0.4f);
            }
            // The top edge, the lip line and the floor row stay put as well, because the riding
            // surface, the caps and the underside are built to their straight positions.
            const bool inner = r >= 2 && r < rows - 1 && i > 0 && i < n - 1;
            if (inner) {
                p.z += (mb.Random(uint32_t(i * 131 + r * 7)) * 2.0f - 1.0f) * inDesc.roughness;
                p.y += (mb.Random(uint32_t(i * 131 + r * 7 + 3)) * 2.0f - 1.0f) * inDesc.roughness;
                // A point moves sideways by at most a quarter of the narrower gap beside it. Two
                // neighbouring columns therefore keep at least half of the gap between them and
                // cannot cross.
                const float dx = std::min(pts[i].x - pts[i - 1].x, pts[i + 1].x - pts[i].x);
                p.x += (mb.Random(uint32_t(i * 131 + r * 7 + 5)) * 2.0f - 1.0f) * dx * 0.25f;
            }
            grid[size_t(i) * rows + r] = p;
        }
    }
    for (int i = 0; i + 1 < n; ++i)
        for (int r = 0; r + 1 < rows; ++r) {
            const Vec3 &a = grid[size_t(i) * rows + r], &b = grid[size_t(i + 1) * rows + r];
            const Vec3 &c = grid[size_t(i + 1) * rows + r + 1], &d = grid[size_t(i) * rows + r + 1];
            // From row 1 down the colour blends to the deep one: with 6 rows the steps are 0, 1/3,
            // 2/3 and 1. The max avoids dividing by zero when there are only 3 rows.
            Color col = r == 0 ? inDesc.edge
                               : Lerp(inDesc.side, inDesc.sideDeep, float(r - 1) / float(std::max(1, rows - 3)));
            // Split along alternating diagonals so the rock facets do not all lean one way.
            if ((i + r) % 2 == 0) {
                // The corners run a, b along the top and c, d back along the bottom. Displaced
                // corners are seldom flat, so the halves are separate triangles, each with its own
                // normal and shade.
                mb.Triangle(a, b, c, col, {0, 0, -1});
                mb.Triangle(a, c, d, col, {0, 0, -1});
            } else {
                mb.Triangle(a, b, d, col, {0, 0, -1});
                mb.Triangle(b, c, d, col, {0, 0, -1});
            }
        }

    // Back face, underside and end caps: plain, rarely seen.
    for (int i = 0; i + 1 < n; ++i) {
        // The floor row of the two columns. It was not displaced, so the back face and the
        // underside share a straight edge with the front.
        const Vec3 &fa = grid[size_t(i) * rows + rows - 1], &fb = grid[size_t(i + 1) * rows + rows - 1];
        mb.Quad({pts[i].x, pts[i].y, z3}, {pts[i + 1].x, pts[i + 1].y, z3}, {fb.x, fb.y, z3}, {fa.x, fa.y, z3},
                inDesc.sideDeep, {0, 0, 1});
        mb.Quad({fa.x, fa.y, z0}, {fb.x, fb.y, z0}, {fb.x, fb.y, z3}, {fa.x, fa.y, z3}, inDesc.underside, {0, -1, 0});
    }
    // At least two columns exist by now, so the two ends are different ones.
    for (int end : {0, n - 1}) {
        const float sx = end == 0 ? -1.0f : 1.0f;
        const Vec3 &f = grid[size_t(end) * rows + rows - 1];
        const Vec2 t = pts[end];
        // The lip band on the caps too, so a gap's edge reads as the same ground.
        const Vec3 &lip0 = grid[size_t(end) * rows + 1];
        mb.Quad({t.x, t.y, z0}, {t.x, t.y, z3}, {t.x, lip0.y, z3}, {t.x, lip0.y, z0}, inDesc.edge, {sx, 0, 0});
        mb.Quad({t.x, lip0.y, z0}, {t.x, lip0.y, z3}, {f.x, f.y, z3}, {f.x, f.y, z0}, inDesc.side, {sx, 0, 0});
    }
    return mb.Take();
}

} // namespace eng
