// The mesh library: the engine's primitives by name, families registered by whoever owns the models,
// one shared mesh per name, and a clear error for a name nobody answers.
#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

int sBuilt = 0;

std::shared_ptr<const MeshData> Post(MeshLibrary::MeshNameArgs &a) {
    ++sBuilt;
    const float height = a.FloatAt(1, 1.0f);
    if (height <= 0 && a.error.empty()) a.error = "a post needs a height";
    if (!a.error.empty()) return nullptr;
    MeshBuilder b;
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
    auto b = MeshLibrary::Get("post:2:#00ff00");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a) << "another builder replaces the family and its cached meshes";
}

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
    for (const char *bad : {"seeded:-3", "seeded:1.5", "seeded:1e20", "seeded:nan"}) {
        EXPECT_EQ(MeshLibrary::Get(bad, &error), nullptr) << bad;
        EXPECT_NE(error.find("is not"), std::string::npos) << error;
    }
    for (const char *bad : {"box:inf:1:1", "sphere:nan", "cylinder:1:-inf"}) {
        EXPECT_EQ(MeshLibrary::Get(bad, &error), nullptr) << bad;
        EXPECT_NE(error.find("is not a number"), std::string::npos) << error;
    }
}

} // namespace
} // namespace eng
