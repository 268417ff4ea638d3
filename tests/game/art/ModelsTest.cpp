// The game's models: every prop valid, standing on the ground, sized as asked and deterministic; the
// bike and rider made of the parts the game animates, at their pivots; and the names scene data uses
// for them resolving through the engine's mesh library once registered.
#include "game/art/Characters.h"
#include "game/art/Props.h"
#include "game/art/RegisterArt.h"

#include "engine/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace eng;
using namespace art;

namespace {

// Every triangle's stored normal is unit length and agrees with its winding.
void ExpectConsistentFaces(const MeshData &m, const char *inName) {
    // A failed ASSERT leaves only this helper, not the calling test: the loop below never indexes
    // a mesh that Validate refused, and the caller goes on to its next check.
    std::string error;
    ASSERT_TRUE(m.Validate(&error)) << inName << ": " << error;
    ASSERT_FALSE(m.IsEmpty()) << inName;
    // Bad faces are counted and reported once per mesh, so a model built inside out gives one
    // failure and not one per triangle.
    int bad = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        // The winding rule is counter-clockwise seen from outside: corners (0,0,0), (1,0,0),
        // (0,1,0) give a normal along +z. Swapping two corners turns it to -z, and the dot product
        // below falls to -1.
        const Vec3 geometric = Cross(b.position - a.position, c.position - a.position).Normalized();
        // The first corner's normal is the one compared. A dot product of 0.99 allows about 8
        // degrees between it and the winding's normal, enough for rounding but not for a normal
        // smoothed across a sharp edge.
        if (std::fabs(a.normal.Length() - 1.0f) > 1e-3f || Dot(geometric, a.normal) < 0.99f) ++bad;
    }
    EXPECT_EQ(bad, 0) << inName << ": faces whose normal disagrees with their winding";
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
        // A wheel is centred on its axle, so with radius 0.34 its lowest point is near -0.34 and
        // not 0.
        if (std::string(c.name) != "wheel") {
            EXPECT_NEAR(b.min.y, 0.0f, 0.05f) << c.name << " should stand on the ground";
        }
        // The sizes must match before the bytes are compared, since memcmp reads as many bytes
        // from the second mesh as the first one holds. Comparing bytes is stricter than comparing
        // values: even 0.0 against -0.0 counts as a difference.
        const MeshData again = c.build();
        ASSERT_EQ(again.vertices.size(), m.vertices.size()) << c.name;
        EXPECT_EQ(0, std::memcmp(again.vertices.data(), m.vertices.data(), m.vertices.size() * sizeof(Vertex)))
            << c.name << " is not deterministic";
    }
    // Two seeds may give different vertex counts, so only the length both rocks share is compared
    // and neither buffer is read past its end.
    const MeshData rockA = BuildRock(1.0f, 1), rockB = BuildRock(1.0f, 2);
    EXPECT_NE(0, std::memcmp(rockA.vertices.data(), rockB.vertices.data(),
                             std::min(rockA.vertices.size(), rockB.vertices.size()) * sizeof(Vertex)))
        << "different seeds make different rocks";
}

TEST(Props, SizesFollowTheirParameters) {
    EXPECT_NEAR(BuildTrafficCone(1.4f).ComputeBounds().max.y, 1.4f, 1e-4f);
    EXPECT_NEAR(BuildBarrel(Color::White(), 1.2f).ComputeBounds().max.y, 1.2f, 0.05f);
    const Bounds fence = BuildFence(12).ComputeBounds();
    // The range is 12.05 to 12.35, so the mesh has to reach slightly past the length asked for.
    EXPECT_NEAR(fence.max.x - fence.min.x, 12.2f, 0.15f);
    const Bounds gate = BuildFinishGate(6, 4).ComputeBounds();
    // Half of the width 6 is 3, and the outermost geometry lies 0.3 beyond it, which gives -3.3.
    EXPECT_NEAR(gate.min.x, -3.3f, 0.02f) << "posts stand at half the width either side";
    const Bounds ramp = BuildRamp({4, 1.5f, 3}).ComputeBounds();
    EXPECT_NEAR(ramp.max.x, 4.0f, 0.1f);
    EXPECT_NEAR(ramp.max.y, 1.5f, 0.05f);
    const Bounds wheel = BuildWheel(0.5f, 0.2f, Color::White()).ComputeBounds();
    // The radius shows along y here and along z below, so the disc stands in the y-z plane with
    // its axle along x, the axis the wheel is spun about.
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
        // An empty parent marks a part that hangs from nothing, so only a named parent has to
        // exist in the model.
        if (!p->parent.empty()) {
            EXPECT_NE(bike.Find(p->parent), nullptr) << name << " has an unknown parent";
        }
    }
    // These comparisons have no tolerance: each pivot must be the layout's own value, not one
    // worked out again from the mesh. The pointers are not null here, because the ASSERT in the
    // loop would have ended the test.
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
    // Mesh points are relative to the part's pivot, so the axle's height has to be moved into the
    // fork's space first. With a steering head at 0.9 and an axle at 0.3, say, the fork's lowest
    // point would be expected near -0.6.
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
    // Together with the loop above, which finds each of the ten names, an equal count means the
    // rider has no further part that would go unchecked.
    EXPECT_EQ(rider.parts.size(), std::size(names));
    // Each limb's child joint lies at the far end of the limb: the upper arm's
    // mesh reaches the elbow, which is where the forearm pivots.
    for (const char *side : {"L", "R"}) {
        const ModelPart *upper = rider.Find(std::string("upperArm") + side), *fore = rider.Find(std::string("foreArm") + side);
        EXPECT_EQ(fore->parent, upper->name);
        // Both pivots are in the model's space, so their difference is the elbow as the upper
        // arm's mesh sees it.
        const Vec3 elbowLocal = fore->pivot - upper->pivot;
        const Bounds b = upper->mesh.ComputeBounds();
        // The elbow must lie within the upper arm's bounding box on all three axes, with 0.001 of
        // slack for a joint that sits exactly on the box's face.
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(elbowLocal[k], b.min[k] - 1e-3f);
            EXPECT_LE(elbowLocal[k], b.max[k] + 1e-3f);
        }
    }
    // Hands reach the grips and feet the pegs, mirrored left to right.
    const Bounds rightHand = rider.Find("foreArmR")->mesh.ComputeBounds();
    // The grip is moved into the forearm's space as the elbow was above. The distance is taken
    // from the centre of the forearm's box, hence the wide limit of 0.2.
    const Vec3 gripLocal = layout.gripRight - rider.Find("foreArmR")->pivot;
    EXPECT_LT((rightHand.Center() - gripLocal).Length(), 0.2f);
    // Mirroring is across x = 0, so the two hips differ only in the sign of x.
    EXPECT_NEAR(rider.Find("thighL")->pivot.x, -rider.Find("thighR")->pivot.x, 1e-5f);
    EXPECT_LT(rider.Merged().ComputeBounds().min.y, layout.pegRight.y + 0.05f);
}

TEST(Characters, PresetsDifferAndWrap) {
    const CharacterScheme a = CharacterScheme::Preset(0), b = CharacterScheme::Preset(1), c = CharacterScheme::Preset(2);
    EXPECT_NE(a.bodyPrimary, b.bodyPrimary);
    EXPECT_NE(b.bodyPrimary, c.bodyPrimary);
    EXPECT_NE(a.name, c.name);
    // There are three presets, 0 to 2, and numbers outside them wrap: 3 comes back to 0, and -1
    // goes to 2. In C++ -1 % 3 is -1, so a plain remainder would not be enough for negative
    // numbers.
    EXPECT_EQ(CharacterScheme::Preset(3).name, a.name);
    EXPECT_EQ(CharacterScheme::Preset(-1).name, c.name);
}

TEST(Characters, ThePartNamesKnownWithoutBuildingAreThePartsBuilt) {
    for (int scheme = 0; scheme < CharacterScheme::kPresetCount; ++scheme) {
        SCOPED_TRACE(scheme);
        const CharacterScheme s = CharacterScheme::Preset(scheme);
        for (const auto &[kind, model] : {std::pair<std::string_view, Model>{"bike", BuildBike(s)}, {"rider", BuildRider(s)}}) {
            // The begin of one PartNames call is paired with the end of another, so both calls
            // must refer to the same lasting list, not to a fresh copy each time.
            std::vector<std::string_view> built, named(PartNames(kind).begin(), PartNames(kind).end());
            for (const ModelPart &p : model.parts) built.push_back(p.name);
            // Both lists are sorted because only the set of names matters, not the build order.
            // Comparing whole vectors still catches a missing, extra or repeated name.
            std::sort(built.begin(), built.end());
            std::sort(named.begin(), named.end());
            EXPECT_EQ(built, named) << kind;
        }
    }
    // A torso exists, but only on the rider: the look-up must stay within the kind it was asked
    // about.
    EXPECT_FALSE(HasPart("bike", "torso"));
    EXPECT_TRUE(HasPart("rider", "torso"));
}

TEST(MeshFamilies, EachPartOfAModelIsThatPartWhicheverWasAskedForFirst) {
    // Asking for one part builds the whole model and keeps its other parts: each must be its own.
    RegisterArt();
    // Scene names count colour schemes from 1 and presets count from 0, so Preset(1) is the scheme
    // written as 2 in names such as "bike:2:frame" below.
    const CharacterScheme s = CharacterScheme::Preset(1);
    for (const auto &[kind, model] : {std::pair<std::string_view, Model>{"bike", BuildBike(s)}, {"rider", BuildRider(s)}}) {
        for (const ModelPart &p : model.parts) {
            const std::string name = std::string(kind) + ":2:" + p.name;
            std::string error;
            auto mesh = MeshLibrary::Get(name, &error);
            ASSERT_NE(mesh, nullptr) << name << ": " << error;
            EXPECT_EQ(mesh->indices, p.mesh.indices) << name;
            // This has to be an ASSERT: the std::equal below takes its length from the first range
            // alone and would run past the end of a shorter second one.
            ASSERT_EQ(mesh->vertices.size(), p.mesh.vertices.size()) << name;
            EXPECT_TRUE(std::equal(mesh->vertices.begin(), mesh->vertices.end(), p.mesh.vertices.begin(),
                                   [](const Vertex &x, const Vertex &y) { return x.position == y.position && x.color == y.color; }))
                << name;
        }
    }
}

TEST(MeshFamilies, SceneNamesOfTheGamesModelsResolveAndBadOnesSayWhy) {
    // Tests in one process share the mesh library and more than one registers the models, so
    // registering them again must do no harm.
    RegisterArt();
    // Parameters follow the name after colons and may be left out where there is a default, as in
    // "cone". A bike or rider always needs its scheme number, but may leave out the part or say
    // "all".
    for (const char *name : {"cone", "barrel:#d9482b", "crate:0.8", "pine:6:11", "roundtree:5", "rock:1.4", "fence:8",
                             "flag", "arch:5", "finish:5:4", "ramp:3:1.2", "wheel:0.34:0.13", "bike:1:frame",
                             "bike:2", "rider:3:torso", "rider:1:all"}) {
        std::string error;
        EXPECT_NE(MeshLibrary::Get(name, &error), nullptr) << name << ": " << error;
    }
    // Two failed look-ups would also compare equal, but the loop above has already shown that this
    // name resolves.
    EXPECT_EQ(MeshLibrary::Get("pine:6:11"), MeshLibrary::Get("pine:6:11")) << "built once and shared";
    const struct {
        const char *name, *error;
    } bad[] = {{"bike", "needs a colour scheme number"},
               {"bike:4:frame", "colour scheme must be 1 to 3"},
               {"rider:1:tail", "no part \"tail\""},
               {"pine:tall", "\"tall\" is not a number"},
               {"barrel:red", "\"red\" is not a colour #rrggbb"}};
    for (const auto &c : bad) {
        std::string error;
        EXPECT_EQ(MeshLibrary::Get(c.name, &error), nullptr) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Checking a name (what loading scene data does) answers as building it would, without building.
    for (const char *name : {"bike:3:wheelFront", "rider:2:shinL", "rider:2:all", "weapon:2", "post:3:0.2:9", "plank:4:0.2:3:41:1"}) {
        // Check is asked before Get, so its answer cannot lean on a mesh that Get has just built
        // for the same name.
        std::string error;
        EXPECT_TRUE(MeshLibrary::Check(name, &error)) << name << ": " << error;
        EXPECT_NE(MeshLibrary::Get(name, &error), nullptr) << name << ": " << error;
    }
    for (const auto &c : bad) {
        std::string error;
        EXPECT_FALSE(MeshLibrary::Check(c.name, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // No wording is fixed for these names, only that Check and Get refuse them with the same
    // message. "bike:1:Frame" differs from a real part only by its capital letter, so part names
    // are case-sensitive.
    for (const char *name : {"weapon:7", "weapon", "crate:1:-3", "bike:1:Frame", "rider:x:torso"}) {
        std::string checkError, getError;
        EXPECT_FALSE(MeshLibrary::Check(name, &checkError)) << name;
        EXPECT_EQ(MeshLibrary::Get(name, &getError), nullptr) << name;
        EXPECT_EQ(checkError, getError) << name;
    }
    Vec3 pivot;
    // A scene name carries no layout, so the pivot is the one of a default BikeLayout. An unknown
    // part is reported by the return value.
    ASSERT_TRUE(PartPivot("bike:1:fork", pivot));
    EXPECT_EQ(pivot, BikeLayout{}.steeringHead);
    EXPECT_FALSE(PartPivot("bike:1:tail", pivot));
}

} // namespace
