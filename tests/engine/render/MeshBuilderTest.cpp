// Procedural meshes: valid indices, faces that face out, sizes that match the
// request, deterministic output, and the model parts the game animates.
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
    const auto &v = shaded.Data().vertices;
    for (size_t q = 0; q + 5 < v.size(); q += 6) EXPECT_EQ(v[q].color, v[q + 3].color);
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

TEST(Props, EveryPropIsValidGroundedAndDeterministic) {
    struct Case {
        const char *name;
        std::function<MeshData()> build;
    };
    const Case cases[] = {
        {"ramp", [] { return BuildRamp({}); }},
        {"traffic cone", [] { return BuildTrafficCone(); }},
        {"barrel", [] { return BuildBarrel(); }},
        {"crate", [] { return BuildCrate(); }},
        {"pine", [] { return BuildPineTree(); }},
        {"round tree", [] { return BuildRoundTree(); }},
        {"rock", [] { return BuildRock(); }},
        {"fence", [] { return BuildFence(); }},
        {"checkpoint flag", [] { return BuildCheckpointFlag(); }},
        {"checkpoint arch", [] { return BuildCheckpointArch(); }},
        {"finish gate", [] { return BuildFinishGate(); }},
        {"wheel", [] { return BuildWheel(0.34f, 0.13f, Color::White()); }},
    };
    for (const Case &c : cases) {
        const MeshData m = c.build();
        ExpectConsistentFaces(m, c.name);
        const Bounds b = m.ComputeBounds();
        if (std::string(c.name) != "wheel") {
            EXPECT_NEAR(b.min.y, 0.0f, 0.05f) << c.name << " should stand on the ground";
        }
        const MeshData again = c.build();
        ASSERT_EQ(again.vertices.size(), m.vertices.size()) << c.name;
        EXPECT_EQ(0, std::memcmp(again.vertices.data(), m.vertices.data(), m.vertices.size() * sizeof(Vertex)))
            << c.name << " is not deterministic";
    }
    const MeshData rockA = BuildRock(1.0f, 1), rockB = BuildRock(1.0f, 2);
    EXPECT_NE(0, std::memcmp(rockA.vertices.data(), rockB.vertices.data(),
                             std::min(rockA.vertices.size(), rockB.vertices.size()) * sizeof(Vertex)))
        << "different seeds make different rocks";
}

TEST(Props, SizesFollowTheirParameters) {
    EXPECT_NEAR(BuildTrafficCone(1.4f).ComputeBounds().max.y, 1.4f, 1e-4f);
    EXPECT_NEAR(BuildBarrel(Color::White(), 1.2f).ComputeBounds().max.y, 1.2f, 0.05f);
    const Bounds fence = BuildFence(12).ComputeBounds();
    EXPECT_NEAR(fence.max.x - fence.min.x, 12.2f, 0.15f);
    const Bounds gate = BuildFinishGate(6, 4).ComputeBounds();
    EXPECT_NEAR(gate.min.x, -3.3f, 0.02f) << "posts stand at half the width either side";
    const Bounds ramp = BuildRamp({4, 1.5f, 3}).ComputeBounds();
    EXPECT_NEAR(ramp.max.x, 4.0f, 0.1f);
    EXPECT_NEAR(ramp.max.y, 1.5f, 0.05f);
    const Bounds wheel = BuildWheel(0.5f, 0.2f, Color::White()).ComputeBounds();
    EXPECT_NEAR(wheel.max.y, 0.5f, 0.02f);
    EXPECT_NEAR(wheel.min.z, -0.5f, 0.02f);
}

TEST(Characters, BikeHasTheAnimatedPartsAtTheirPivots) {
    const BikeLayout layout;
    const Model bike = BuildBike(CharacterScheme::Preset(0), layout);
    for (const char *name : {"frame", "tank", "seat", "exhaust", "swingArm", "wheelRear", "fork", "handlebar", "wheelFront"}) {
        const ModelPart *p = bike.Find(name);
        ASSERT_NE(p, nullptr) << name;
        ExpectConsistentFaces(p->mesh, name);
        if (!p->parent.empty()) {
            EXPECT_NE(bike.Find(p->parent), nullptr) << name << " has an unknown parent";
        }
    }
    EXPECT_EQ(bike.Find("wheelFront")->pivot, layout.frontAxle);
    EXPECT_EQ(bike.Find("wheelRear")->pivot, layout.rearAxle);
    EXPECT_EQ(bike.Find("fork")->pivot, layout.steeringHead);
    EXPECT_EQ(bike.Find("swingArm")->pivot, layout.swingArmPivot);
    // A wheel mesh is centred on its own axle, so spinning it about local x keeps it in place.
    const Bounds wheel = bike.Find("wheelFront")->mesh.ComputeBounds();
    EXPECT_NEAR(wheel.Center().y, 0, 0.01f);
    EXPECT_NEAR(wheel.Center().z, 0, 0.01f);
    // The assembled bike stands on its wheels.
    EXPECT_NEAR(bike.Merged().ComputeBounds().min.y, 0.0f, 0.01f);
    // The fork reaches the front axle: its lowest point is near the axle, relative to the pivot.
    const Bounds fork = bike.Find("fork")->mesh.ComputeBounds();
    EXPECT_NEAR(fork.min.y, layout.frontAxle.y - layout.steeringHead.y, 0.08f);
}

TEST(Characters, RiderLimbsChainFromJointToJoint) {
    const BikeLayout layout;
    const Model rider = BuildRider(CharacterScheme::Preset(1), layout);
    const char *names[] = {"torso", "head", "upperArmL", "upperArmR", "foreArmL", "foreArmR",
                           "thighL", "thighR", "shinL", "shinR"};
    for (const char *n : names) {
        const ModelPart *p = rider.Find(n);
        ASSERT_NE(p, nullptr) << n;
        ExpectConsistentFaces(p->mesh, n);
    }
    EXPECT_EQ(rider.parts.size(), std::size(names));
    // Each limb's child joint lies at the far end of the limb: the upper arm's
    // mesh reaches the elbow, which is where the forearm pivots.
    for (const char *side : {"L", "R"}) {
        const ModelPart *upper = rider.Find(std::string("upperArm") + side), *fore = rider.Find(std::string("foreArm") + side);
        EXPECT_EQ(fore->parent, upper->name);
        const Vec3 elbowLocal = fore->pivot - upper->pivot;
        const Bounds b = upper->mesh.ComputeBounds();
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(elbowLocal[k], b.min[k] - 1e-3f);
            EXPECT_LE(elbowLocal[k], b.max[k] + 1e-3f);
        }
    }
    // Hands reach the grips and feet the pegs, mirrored left to right.
    const Bounds rightHand = rider.Find("foreArmR")->mesh.ComputeBounds();
    const Vec3 gripLocal = layout.gripRight - rider.Find("foreArmR")->pivot;
    EXPECT_LT((rightHand.Center() - gripLocal).Length(), 0.2f);
    EXPECT_NEAR(rider.Find("thighL")->pivot.x, -rider.Find("thighR")->pivot.x, 1e-5f);
    EXPECT_LT(rider.Merged().ComputeBounds().min.y, layout.pegRight.y + 0.05f);
}

TEST(Characters, PresetsDifferAndWrap) {
    const CharacterScheme a = CharacterScheme::Preset(0), b = CharacterScheme::Preset(1), c = CharacterScheme::Preset(2);
    EXPECT_NE(a.bodyPrimary, b.bodyPrimary);
    EXPECT_NE(b.bodyPrimary, c.bodyPrimary);
    EXPECT_NE(a.name, c.name);
    EXPECT_EQ(CharacterScheme::Preset(3).name, a.name);
    EXPECT_EQ(CharacterScheme::Preset(-1).name, c.name);
}

} // namespace
} // namespace eng
