// The mesh library: the engine's primitives by name, families registered by whoever owns the models,
// one shared mesh per name, and a clear error for a name nobody answers.
#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace eng {
namespace {

// Registers small builder functions with the mesh library and asks for meshes by name, comparing
// the answer, the error text and the number of builds. A name goes through the library to the
// builder of its family, which reads the parts after the colons and reports trouble in a.error.
// The library is reached through static calls, so what one test registers can outlive it; no two
// tests here register the same family name. The counters are zeroed inside the test that reads
// them.
int sBuilt = 0;

// Counts every call, refused ones included, because the counter goes up before any check. The
// height message is written only while a.error is empty, so a part that could not be read keeps
// its own message.
std::shared_ptr<const MeshData> Post(MeshLibrary::MeshNameArgs &a) {
    ++sBuilt;
    const float height = a.FloatAt(1, 1.0f);
    if (height <= 0 && a.error.empty()) a.error = "a post needs a height";
    if (!a.error.empty()) return nullptr;
    MeshBuilder b;
    // The centre sits at half the height, so the post stands on y = 0: height 2 gives centre 1 and
    // top 2. The colour is read after the error check, so "post:1:green" leaves here with both a
    // mesh and an error, and Get must still answer null.
    b.Box({0, height * 0.5f, 0}, {0.1f, height, 0.1f}, a.ColorAt(2, Color::White()));
    return std::make_shared<const MeshData>(b.Take());
}

std::shared_ptr<const MeshData> Stub(MeshLibrary::MeshNameArgs &) {
    MeshBuilder b;
    b.Box({0, 0, 0}, {1, 1, 1}, Color::White());
    return std::make_shared<const MeshData>(b.Take());
}

TEST(MeshLibrary, PrimitivesAreBuiltIn) {
    for (const char *name : {"box:1:2:3", "box:1:1:1:#ff8000", "cylinder:0.5:2", "sphere:0.25"}) {
        std::string error;
        auto m = MeshLibrary::Get(name, &error);
        ASSERT_NE(m, nullptr) << name << ": " << error;
        EXPECT_FALSE(m->IsEmpty()) << name;
    }
    // The box is centred on the origin, so a height of 2 reaches from -1 to 1.
    EXPECT_NEAR(MeshLibrary::Get("box:1:2:3")->ComputeBounds().max.y, 1.0f, 1e-4f);
    std::string error;
    EXPECT_EQ(MeshLibrary::Get("box:1:x:1", &error), nullptr);
    EXPECT_EQ(error, "\"x\" is not a number");
}

TEST(MeshLibrary, ARegisteredFamilyAnswersItsNamesOnceEach) {
    std::string error;
    EXPECT_EQ(MeshLibrary::Get("post:2", &error), nullptr);
    EXPECT_EQ(error, "unknown mesh \"post\"");
    EXPECT_FALSE(MeshLibrary::HasFamily("post"));

    MeshLibrary::RegisterFamily("post", &Post);
    EXPECT_TRUE(MeshLibrary::HasFamily("post"));
    sBuilt = 0;
    auto a = MeshLibrary::Get("post:2:#00ff00");
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->ComputeBounds().max.y, 2.0f, 1e-4f);
    EXPECT_EQ(MeshLibrary::Get("post:2:#00ff00"), a) << "the same mesh, not a copy";
    EXPECT_EQ(sBuilt, 1);
    MeshLibrary::RegisterFamily("post", &Post);
    EXPECT_EQ(MeshLibrary::Get("post:2:#00ff00"), a) << "registering the same builder again keeps the cache";

    EXPECT_EQ(MeshLibrary::Get("post:0", &error), nullptr);
    EXPECT_EQ(error, "a post needs a height");
    EXPECT_EQ(MeshLibrary::Get("post:1:green", &error), nullptr);
    EXPECT_EQ(error, "\"green\" is not a colour #rrggbb");

    MeshLibrary::RegisterFamily("post", &Stub);
    // The first mesh is still held in a, so a new one cannot land on its address and comparing the
    // pointers is meaningful.
    auto b = MeshLibrary::Get("post:2:#00ff00");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a) << "another builder replaces the family and its cached meshes";
}

// Checks the seed before it goes to the builder; the test looks only at whether the number in the
// name was accepted.
std::shared_ptr<const MeshData> Seeded(MeshLibrary::MeshNameArgs &ioArgs) {
    const uint32_t seed = ioArgs.UIntAt(1, 7);
    if (!ioArgs.error.empty()) return nullptr;
    MeshBuilder b(seed);
    b.Box({0, 0, 0}, {1, 1, 1}, Color::White());
    return std::make_shared<const MeshData>(b.Take());
}

TEST(MeshLibrary, NumbersInANameAreCheckedBeforeUse) {
    // Found by fuzzing: a negative seed ("crate:1:-3") was converted to an unsigned int as it stood.
    MeshLibrary::RegisterFamily("seeded", &Seeded);
    std::string error;
    EXPECT_NE(MeshLibrary::Get("seeded:3", &error), nullptr) << error;
    EXPECT_NE(MeshLibrary::Get("seeded:3.0", &error), nullptr) << error;
    // Negative, fractional, above the 32-bit limit of 4294967295, and not a number: none of these
    // has an unsigned value to convert to.
    for (const char *bad : {"seeded:-3", "seeded:1.5", "seeded:1e20", "seeded:nan"}) {
        EXPECT_EQ(MeshLibrary::Get(bad, &error), nullptr) << bad;
        EXPECT_NE(error.find("is not"), std::string::npos) << error;
    }
    // A check such as height <= 0 is false for nan, so a builder would let it through; the number
    // reader has to refuse it.
    for (const char *bad : {"box:inf:1:1", "sphere:nan", "cylinder:1:-inf"}) {
        EXPECT_EQ(MeshLibrary::Get(bad, &error), nullptr) << bad;
        EXPECT_NE(error.find("is not a number"), std::string::npos) << error;
    }
}

int sCountedBuilds = 0;

// Reads and checks everything first and leaves the building to the function given to Make, so
// Check can run this code for its verdict without a mesh being made. There is no early return:
// Make is reached with an error set too and must not build then. The lambda borrows height and
// color, so it has to run before this function returns.
std::shared_ptr<const MeshData> Counted(MeshLibrary::MeshNameArgs &a) {
    const float height = a.FloatAt(1, 1.0f);
    const Color color = a.ColorAt(2, Color::White());
    if (height <= 0 && a.error.empty()) a.error = "a post needs a height";
    return a.Make([&] {
        ++sCountedBuilds;
        MeshBuilder b;
        b.Box({0, height * 0.5f, 0}, {0.1f, height, 0.1f}, color);
        return b.Take();
    });
}

std::shared_ptr<const MeshData> Refusing(MeshLibrary::MeshNameArgs &a) {
    a.error = "refused";
    return nullptr;
}

int sPairBuilds = 0;

// One build makes both halves of a pair: "pair:left" and "pair:right".
std::shared_ptr<const MeshData> Pair(MeshLibrary::MeshNameArgs &a) {
    const std::string_view side = a.PartAt(1);
    if (side != "left" && side != "right") a.error = "no side \"" + std::string(side) + "\"";
    return a.Make([&] {
        ++sPairBuilds;
        MeshBuilder left, right;
        // Centre -1 and width 1 put the left half at x -1.5 to -0.5 and the right one at 0.5 to
        // 1.5, so the sign of x tells them apart.
        left.Box({-1, 0, 0}, {1, 1, 1}, Color::White());
        right.Box({1, 0, 0}, {1, 1, 1}, Color::White());
        MeshData l = left.Take(), r = right.Take();
        // Copied here because both halves are moved into alsoMade just below.
        MeshData wanted = side == "left" ? l : r;
        a.alsoMade.emplace_back("pair:left", std::make_shared<const MeshData>(std::move(l)));
        a.alsoMade.emplace_back("pair:right", std::make_shared<const MeshData>(std::move(r)));
        return wanted;
    });
}

TEST(MeshLibrary, MeshesAFamilyMadeOnTheWayAreKeptUnderTheirNames) {
    MeshLibrary::RegisterFamily("pair", &Pair);
    sPairBuilds = 0;
    EXPECT_TRUE(MeshLibrary::Check("pair:right"));
    auto left = MeshLibrary::Get("pair:left");
    ASSERT_NE(left, nullptr);
    auto right = MeshLibrary::Get("pair:right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(sPairBuilds, 1) << "the other half came with the first";
    EXPECT_LT(left->ComputeBounds().max.x, 0.0f);
    EXPECT_GT(right->ComputeBounds().min.x, 0.0f) << "each name has its own half";
    EXPECT_TRUE(MeshLibrary::Check("pair:left"));
    EXPECT_FALSE(MeshLibrary::Check("pair:middle"));
    EXPECT_EQ(sPairBuilds, 1);
}

TEST(MeshLibrary, CheckingANameAnswersAsGetWouldAndBuildsNothing) {
    MeshLibrary::RegisterFamily("counted", &Counted);
    sCountedBuilds = 0;
    const char *names[] = {"counted:2", "counted:2:#ff0000", "counted:0", "counted:1:green", "counted:x", "nosuch:1",
                           "box:1:x:1", "box:1:2:3", "sphere:nan", "cylinder:0.5:2:#00ff00"};
    // The verdicts are gathered before the first Get, so no counted mesh exists yet that could
    // answer in the check's place.
    std::vector<bool> verdicts;
    std::vector<std::string> errors;
    for (const char *name : names) {
        std::string error;
        verdicts.push_back(MeshLibrary::Check(name, &error));
        errors.push_back(error);
        EXPECT_TRUE(MeshLibrary::Check(name) == verdicts.back()) << name << ": the verdict is kept";
    }
    EXPECT_EQ(sCountedBuilds, 0) << "checking builds nothing";
    for (size_t i = 0; i < std::size(names); ++i) {
        std::string error;
        const bool built = MeshLibrary::Get(names[i], &error) != nullptr;
        EXPECT_EQ(built, verdicts[i]) << names[i];
        EXPECT_EQ(error, errors[i]) << names[i];
    }
    // Five counted names are in the list; height 0, the colour green and the size x are refused,
    // which leaves two.
    EXPECT_EQ(sCountedBuilds, 2) << "each good name built once, by the first Get";
    EXPECT_TRUE(MeshLibrary::Check("counted:2"));
    EXPECT_EQ(sCountedBuilds, 2);

    // A mesh field in data checks the name; the mesh is made when first asked for.
    MeshRef field{"counted:3"};
    std::string error;
    EXPECT_TRUE(field.Resolve(&error)) << error;
    EXPECT_EQ(sCountedBuilds, 2);
    field.path = "counted:-1";
    EXPECT_FALSE(field.Resolve(&error));
    EXPECT_EQ(error, "a post needs a height");

    // Another builder for the family: what was checked with the old one is asked again.
    MeshLibrary::RegisterFamily("counted", &Refusing);
    EXPECT_FALSE(MeshLibrary::Check("counted:3", &error));
    EXPECT_EQ(error, "refused");
    MeshLibrary::RegisterFamily("counted", &Counted);
}

} // namespace
} // namespace eng
