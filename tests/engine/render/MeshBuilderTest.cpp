// Procedural meshes: valid indices, faces that face out, sizes that match the
// request, deterministic output.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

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
