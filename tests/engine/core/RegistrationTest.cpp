// Explicit registration: a type is found by name only after its library's RegisterTypes function ran,
// data naming an unregistered type fails with the reason, and making one stops the program at once.
#include "CoreTestTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace eng;

namespace {

/// Defined like every component, but listed in no RegisterTypes function.
class Unlisted : public Behaviour {
    ENG_COMPONENT(Unlisted, Behaviour)
public:
    static void Reflect(TypeBuilder<Unlisted> &) {}
};

} // namespace

ENG_DEFINE_COMPONENT(Unlisted)

TEST(Registration, OnlyRegisteredTypesAreFoundAndRegisteringAgainIsHarmless) {
    coretest::RegisterCoreTestTypes();
    coretest::RegisterCoreTestTypes();
    EXPECT_EQ(TypeRegistry::Find("Transform"), &Transform::StaticType());
    EXPECT_EQ(TypeRegistry::Find("Probe"), &coretest::Probe::StaticType());
    EXPECT_TRUE(coretest::Probe::StaticType().IsRegistered());
    EXPECT_EQ(TypeRegistry::Find("Unlisted"), nullptr);
    EXPECT_FALSE(Unlisted::StaticType().IsRegistered());
}

TEST(Registration, DataNamingAnUnregisteredTypeFailsWithTheReason) {
    coretest::RegisterCoreTestTypes();
    Engine engine;
    auto err = SceneLoader::Validate(nlohmann::json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Unlisted"}]}]})"),
                                     "scenes/Unlisted.json");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("scenes/Unlisted.json: object 'A': components[0]: unknown component type \"Unlisted\""), std::string::npos)
        << *err;
    EXPECT_NE(err->find("RegisterTypes"), std::string::npos) << *err;
}

TEST(RegistrationDeathTest, MakingAComponentOfAnUnregisteredTypeStopsWithItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    coretest::RegisterCoreTestTypes();
    EXPECT_DEATH(
        {
            Engine engine;
            GameObject::Create("A")->AddComponent<Unlisted>();
        },
        "component type 'Unlisted' is not registered");
}
