// Procedural meshes: valid indices, faces that face out, sizes that match the
// request, deterministic output.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

namespace eng {
namespace {

// Every triangle's stored normal is unit length and agrees with its winding.
void ExpectConsistentFaces(const MeshData &m, const char *inName) {
    std::string error;
    ASSERT_TRUE(m.Validate(&error)) << inName << ": " << error;
    ASSERT_FALSE(m.IsEmpty()) << inName;
    int bad = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        const Vec3 geometric = Cross(b.position - a.position, c.position - a.position).Normalized();
        if (std::fabs(a.normal.Length() - 1.0f) > 1e-3f || Dot(geometric, a.normal) < 0.99f) ++bad;
    }
    EXPECT_EQ(bad, 0) << inName << ": faces whose normal disagrees with their winding";
}

// For a convex solid every face looks away from the interior point.
void ExpectOutward(const MeshData &m, const Vec3 &inInside, const char *inName) {
    int inward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        const Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        if (Dot(a.normal, centroid - inInside) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << inName << ": faces pointing into the solid";
}

TEST(MeshBuilderPrimitives, ConvexSolidsAreClosedOutwardAndSized) {
    struct Case {
        const char *name;
        std::function<void(MeshBuilder &)> build;
        Vec3 inside;
        Bounds expected;
        float tolerance;
    };
    const Case cases[] = {
        {"box", [](MeshBuilder &b) { b.Box({1, 2, 3}, {2, 4, 6}, Color::White()); }, {1, 2, 3}, {{0, 0, 0}, {2, 4, 6}}, 1e-5f},
        {"bevel box", [](MeshBuilder &b) { b.BevelBox({0, 0, 0}, {1, 2, 3}, 0.2f, Color::White()); }, {}, {{-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}}, 1e-5f},
        {"cylinder", [](MeshBuilder &b) { b.Cylinder({0, 0, 0}, 1, 2, 16, Color::White()); }, {0, 1, 0}, {{-1, 0, -1}, {1, 2, 1}}, 0.02f},
        {"cone", [](MeshBuilder &b) { b.Cone({0, 0, 0}, 1, 3, 12, Color::White()); }, {0, 0.5f, 0}, {{-1, 0, -1}, {1, 3, 1}}, 0.04f},
        {"sphere", [](MeshBuilder &b) { b.Sphere({0, 0, 0}, 2, 2, Color::White()); }, {}, {{-2, -2, -2}, {2, 2, 2}}, 0.01f},
        {"capsule", [](MeshBuilder &b) { b.Capsule({0, -1, 0}, {0, 1, 0}, 0.5f, 10, Color::White()); }, {}, {{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}, 0.03f},
        {"slanted tube", [](MeshBuilder &b) { b.Tube({0, 0, 0}, {3, 4, 0}, 0.5f, 8, Color::White()); }, {1.5f, 2, 0}, {{-0.4f, -0.3f, -0.5f}, {3.4f, 4.3f, 0.5f}}, 0.05f},
    };
    for (const Case &c : cases) {
        MeshBuilder b;
        c.build(b);
        const MeshData m = b.Take();
        ExpectConsistentFaces(m, c.name);
        ExpectOutward(m, c.inside, c.name);
        const Bounds got = m.ComputeBounds();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got.min[k], c.expected.min[k], c.tolerance) << c.name << " axis " << k;
            EXPECT_NEAR(got.max[k], c.expected.max[k], c.tolerance) << c.name << " axis " << k;
        }
    }
}

TEST(MeshBuilderPrimitives, TransformsIncludingMirrorsKeepFacesOutward) {
    for (Vec3 scale : {Vec3{1, 1, 1}, Vec3{2, 0.5f, 1}, Vec3{-1, 1, 1}, Vec3{1, -2, -3}}) {
        MeshBuilder b;
        const Vec3 centre{4, 5, 6};
        b.SetTransform(Mat4::TRS(centre, Quat::Euler(20, 30, 40), scale));
        b.BevelBox({}, {1, 1, 1}, 0.1f, Color::White());
        const MeshData m = b.Take();
        ExpectConsistentFaces(m, "transformed bevel box");
        ExpectOutward(m, centre, "transformed bevel box");
    }
}

TEST(MeshBuilderPrimitives, FaceShadingJittersButCanBeTurnedOff) {
    MeshBuilder plain;
    plain.SetShadeJitter(0);
    plain.Box({}, {1, 1, 1}, Color(0.5f, 0.5f, 0.5f));
    for (const Vertex &v : plain.Data().vertices) EXPECT_EQ(v.color, Color32::From(Color(0.5f, 0.5f, 0.5f)));

    MeshBuilder shaded;
    shaded.SetShadeJitter(0.1f);
    shaded.Box({}, {1, 1, 1}, Color(0.5f, 0.5f, 0.5f));
    int distinct = 0;
    const Color32 first = shaded.Data().vertices[0].color;
    for (const Vertex &v : shaded.Data().vertices) distinct += v.color == first ? 0 : 1;
    EXPECT_GT(distinct, 0);
    // Both halves of a quad share their shade, so faces read as flat facets.
    const MeshData &m = shaded.Data();
    ASSERT_EQ(m.TriangleCount(), 12u);
    for (size_t t = 0; t < 12; t += 2)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(m.vertices[m.indices[t * 3 + k]].color, m.vertices[m.indices[(t + 1) * 3]].color) << "quad " << t / 2;
}

// A triangle as drawn: its corners in order, with what the first corner carries.
struct DrawnTriangle {
    Vec3 a, b, c, normal;
    Color32 color;
};
std::vector<DrawnTriangle> Drawn(const MeshData &m) {
    std::vector<DrawnTriangle> out;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        EXPECT_TRUE(a.normal == b.normal && b.normal == c.normal && a.color == b.color && b.color == c.color)
            << "a flat-shaded triangle's corners carry one normal and one shade";
        out.push_back({a.position, b.position, c.position, a.normal, a.color});
    }
    return out;
}

// Flat faces share their corners: a quad is 4 vertices, not 6, and a cap one per corner. What is drawn
// stays what a vertex per triangle corner drew (MeshBuilder::Append re-emits a mesh that way): the
// same triangles, corners in the same order, the same shade and, to rounding, the same normal.
TEST(MeshBuilderPrimitives, FlatFacesShareTheirCornersAndDrawTheSameTriangles) {
    struct Case {
        const char *name;
        std::function<MeshData()> build;
        size_t vertices;  // 0: not checked
    };
    auto built = [](std::function<void(MeshBuilder &)> inBuild) {
        return [inBuild] {
            MeshBuilder b(5);
            inBuild(b);
            return b.Take();
        };
    };
    const Case cases[] = {
        {"box", built([](MeshBuilder &b) { b.Box({}, {1, 2, 3}, Color::White()); }), 24},
        {"mirrored box", built([](MeshBuilder &b) {
             b.SetTransform(Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {-1, 2, 1}));
             b.Box({}, {1, 2, 3}, Color::White());
         }), 24},
        {"cylinder (12 side quads, two 12-gon caps)",
         built([](MeshBuilder &b) { b.Cylinder({}, 1, 2, 12, Color::White()); }), 12 * 4 + 2 * 12},
        {"bevel box", built([](MeshBuilder &b) { b.BevelBox({}, {1, 2, 3}, 0.2f, Color::White()); }),
         6 * 4 + 12 * 4 + 8 * 3},
        {"capsule", built([](MeshBuilder &b) { b.Capsule({0, -1, 0}, {0, 1, 0}, 0.5f, 10, Color::White()); }), 0},
        // The rock facets of the front are triangles of their own; the lanes, back and underside quads.
        {"track", [] {
             TrackDesc d;
             d.profile = {{-10, 0}, {0, 2}, {4, 2}, {12, -1}};
             return BuildTrack(d);
         }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData shared = c.build();
        MeshBuilder perCorner;
        perCorner.Append(shared);
        const MeshData reference = perCorner.Take();
        ASSERT_EQ(reference.vertices.size(), reference.indices.size());
        if (c.vertices) {
            EXPECT_EQ(shared.vertices.size(), c.vertices);
        }
        EXPECT_LT(shared.vertices.size(), reference.vertices.size() * 5 / 6 + 1);
        const std::vector<DrawnTriangle> got = Drawn(shared), want = Drawn(reference);
        ASSERT_EQ(got.size(), want.size());
        for (size_t t = 0; t < got.size(); ++t) {
            EXPECT_TRUE(got[t].a == want[t].a && got[t].b == want[t].b && got[t].c == want[t].c) << "triangle " << t;
            EXPECT_EQ(got[t].color, want[t].color) << "triangle " << t;
            EXPECT_GT(Dot(got[t].normal, want[t].normal), 1.0f - 1e-5f) << "triangle " << t;
        }
    }
}

TEST(MeshBuilderPrimitives, AQuadThatIsNotFlatKeepsANormalPerTriangle) {
    MeshBuilder b;
    b.Quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}, Color::White(), {0, 0, -1});
    const MeshData m = b.Take();
    ExpectConsistentFaces(m, "twisted quad");
    ASSERT_EQ(m.TriangleCount(), 2u);
    EXPECT_EQ(m.vertices.size(), 6u);
    EXPECT_LT(Dot(m.vertices[m.indices[0]].normal, m.vertices[m.indices[3]].normal), 0.99f);
}

// A long mesh cut into stretches: every triangle drawn once, as it was, and each piece short enough
// for 16-bit indices and covering its own stretch.
TEST(MeshDataOps, SplitIntoPiecesKeepsEveryTriangleAndCutsAlongTheLongSide) {
    TrackDesc d;
    for (int i = 0; i <= 300; ++i) d.profile.push_back({float(i) * 6.0f - 900.0f, std::sin(float(i) * 0.3f) * 4.0f});
    const MeshData whole = BuildTrack(d);
    ASSERT_GT(whole.TriangleCount(), 3u * 4096);
    std::vector<MeshData> pieces = SplitIntoPieces(MeshData(whole), 4096);
    ASSERT_EQ(pieces.size(), (whole.TriangleCount() + 4095) / 4096);

    auto key = [](const DrawnTriangle &t) {
        return std::make_tuple(t.a.x, t.a.y, t.a.z, t.b.x, t.b.y, t.b.z, t.c.x, t.c.y, t.c.z, t.color.r, t.color.g,
                               t.color.b, t.normal.x, t.normal.y, t.normal.z);
    };
    std::vector<decltype(key(DrawnTriangle{}))> want, got;
    for (const DrawnTriangle &t : Drawn(whole)) want.push_back(key(t));
    float lastCentre = -1e9f;
    for (const MeshData &p : pieces) {
        std::string error;
        ASSERT_TRUE(p.Validate(&error)) << error;
        EXPECT_LE(p.TriangleCount(), 4096u + 4096u / 4) << "pieces take about their share";
        EXPECT_LE(p.vertices.size(), 65536u);
        EXPECT_LE(p.vertices.size(), p.indices.size()) << "a piece holds only what its triangles use";
        const Bounds b = p.ComputeBounds();
        EXPECT_LT(b.max.x - b.min.x, (1800.0f / float(pieces.size())) * 1.5f + 10.0f) << "a stretch, not the whole";
        EXPECT_GT(b.Center().x, lastCentre) << "pieces follow each other along the track";
        lastCentre = b.Center().x;
        for (const DrawnTriangle &t : Drawn(p)) got.push_back(key(t));
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_TRUE(got == want) << "every triangle in exactly one piece, unchanged";

    const MeshData small = BuildTrack(TrackDesc{{{0, 0}, {10, 1}}});
    const std::vector<MeshData> one = SplitIntoPieces(MeshData(small), 4096);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].indices, small.indices);
}

TEST(MeshDataOps, AppendWithTransformFollowsNormalsThroughNonUniformScale) {
    MeshData slope;
    // A 45-degree face: normal (-1, 1, 0) / sqrt 2.
    slope.vertices = {{{0, 0, 0}, Vec3(-1, 1, 0).Normalized()}, {{1, 1, 0}, Vec3(-1, 1, 0).Normalized()},
                      {{1, 1, 1}, Vec3(-1, 1, 0).Normalized()}};
    slope.indices = {0, 1, 2};
    MeshData out;
    out.Append(slope, Mat4::TRS({}, Quat::Identity(), {2, 1, 1}));
    // Stretching x flattens the slope: the true normal is (-1, 2, 0) / sqrt 5.
    const Vec3 n = out.vertices[0].normal;
    EXPECT_NEAR(n.x, -1.0f / std::sqrt(5.0f), 1e-5f);
    EXPECT_NEAR(n.y, 2.0f / std::sqrt(5.0f), 1e-5f);
    EXPECT_EQ(out.indices, (std::vector<uint32_t>{0, 1, 2}));
    out.Append(slope);
    EXPECT_EQ(out.indices.back(), 5u);
}

TEST(TrackBuilder, ExtrudesTheProfileDownToTheFloor) {
    TrackDesc d;
    d.profile = {{-10, 0}, {0, 2}, {4, 2}, {12, -1}};
    d.zNear = -3;
    d.zFar = 2;
    d.floorY = -6;
    const MeshData m = BuildTrack(d);
    ExpectConsistentFaces(m, "track");
    const Bounds b = m.ComputeBounds();
    EXPECT_FLOAT_EQ(b.min.x, -10);
    EXPECT_FLOAT_EQ(b.max.x, 12);
    EXPECT_NEAR(b.min.y, -6, 1e-4f);
    EXPECT_FLOAT_EQ(b.max.y, 2);
    EXPECT_GE(b.min.z, -3 - d.roughness - 1e-4f) << "rock facets wander at most by the roughness";
    EXPECT_LT(b.min.z, -3.0f);
    EXPECT_FLOAT_EQ(b.max.z, 2);

    // The riding surface: every upward face lies on the profile, in the surface or lip colour.
    int top = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &v = m.vertices[m.indices[i]];
        if (v.normal.y < 0.5f) continue;
        ++top;
        const float x = v.position.x;
        float expectedY = x <= 0 ? 0.2f * (x + 10) : x <= 4 ? 2.0f : 2.0f - 3.0f * (x - 4) / 8.0f;
        EXPECT_NEAR(v.position.y, expectedY, 1e-3f) << "at x " << x;
    }
    EXPECT_GT(top, 0);
}

TEST(TrackBuilder, HoldsNoSpareRoomAfterItIsBuilt) {
    // A level's track is the largest mesh of a ride and stays in memory while it is drawn: room a
    // growing vector doubled into would be kept for nothing (up to as much again as the mesh).
    for (int rows : {0, 4, 9}) {
        SCOPED_TRACE(rows);
        TrackDesc d;
        d.sideRows = rows;
        d.profile = {{-40, 0}, {0, 3}, {7, 3}, {30, -2}, {31, 6}, {90, 1}};
        const MeshData m = BuildTrack(d);
        ASSERT_FALSE(m.IsEmpty());
        EXPECT_EQ(m.vertices.capacity(), m.vertices.size());
        EXPECT_EQ(m.indices.capacity(), m.indices.size());
    }
}

TEST(TrackBuilder, DegenerateProfilesGiveEmptyMeshes) {
    TrackDesc d;
    d.profile = {{0, 0}};
    EXPECT_TRUE(BuildTrack(d).IsEmpty());
    d.profile = {{0, 0}, {0, 1}, {-1, 2}}; // never moves right
    EXPECT_TRUE(BuildTrack(d).IsEmpty());
    d.profile = {{0, 0}, {5, 0}};
    d.zFar = d.zNear;
    EXPECT_TRUE(BuildTrack(d).IsEmpty());
}

TEST(TrackBuilder, PointsFarApartGiveABoundedMesh) {
    // Found by fuzzing: the pieces between two points were counted in an int, which overflowed for
    // points 1e11 m apart, and a kilometre of flat made half a million pieces.
    TrackDesc d;
    for (float far : {1e6f, 1e11f, 3e38f}) {
        SCOPED_TRACE(far);
        d.profile = {{0, 0}, {far, 0}};
        const MeshData m = BuildTrack(d);
        EXPECT_FALSE(m.IsEmpty());
        EXPECT_LT(m.TriangleCount(), 50000u);
    }
}

} // namespace
} // namespace eng
