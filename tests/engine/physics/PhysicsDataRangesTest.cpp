// Numbers for physics are checked where they are read: a value outside what its field can mean (a
// friction of -4, a mass of 1e30, a pose a kilometre beyond any world) refuses the document with the
// object and field named, and nothing of it reaches the physics world. Values at the edges load.
#include "GameFixture.h"

#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace eng;

namespace {

// Wraps component JSON in a scene with a single object called Thing, the name the error check
// looks for. Both arguments are pasted in unescaped, so they must already be valid JSON; several
// components would need commas between them.
std::string Doc(const std::string &inComponents, const std::string &inTransform = "{}") {
    return R"({"objects": [{"name": "Thing", "transform": )" + inTransform + R"(, "components": [)" + inComponents + "]}]}";
}

class PhysicsDataRanges : public test::GameFixture {};

} // namespace

TEST_F(PhysicsDataRanges, OutOfRangeValuesAreRefusedWithTheirField) {
    // The mention is matched as a substring, so a row can pin the full message or just the field
    // path, with vector elements named by index as in size[1]. Some rows fail before the range
    // check: 5000000000 does not fit a 32-bit integer, and 1e300 is a valid double but overflows a
    // float. 1e30 still fits a float and is refused by range.
    struct Case {
        std::string doc;
        const char *mention;
    } cases[] = {
        {Doc(R"({"type": "BoxCollider", "friction": -4})"), "BoxCollider.friction: -4 is out of range (from 0 to 10)"},
        {Doc(R"({"type": "BoxCollider", "friction": 1e30})"), "BoxCollider.friction"},
        {Doc(R"({"type": "SphereCollider", "bounciness": 2})"), "SphereCollider.bounciness"},
        {Doc(R"({"type": "BoxCollider", "size": [1, -1, 1]})"), "BoxCollider.size[1]: -1 is out of range"},
        {Doc(R"({"type": "Rigidbody", "mass": 1e30})"), "Rigidbody.mass"},
        {Doc(R"({"type": "Rigidbody", "mass": 0})"), "Rigidbody.mass"},
        {Doc(R"({"type": "Rigidbody", "drag": -1})"), "Rigidbody.drag"},
        {Doc(R"({"type": "Rigidbody", "constraints": 4096})"), "Rigidbody.constraints"},
        {Doc(R"({"type": "Rigidbody", "constraints": 5000000000})"), "expected a whole number from -2147483648"},
        {Doc(R"({"type": "WheelCollider", "radius": 0})"), "WheelCollider.radius"},
        {Doc(R"({"type": "WheelCollider", "suspensionSpring": {"spring": -5}})"), "WheelCollider.suspensionSpring.spring"},
        {Doc(R"({"type": "WheelCollider", "forwardFriction": {"stiffness": 1e9}})"), "WheelCollider.forwardFriction.stiffness"},
        {Doc(R"({"type": "Rigidbody"})", R"({"position": [0, 1e9, 0]})"), "transform.position[1]: 1000000000.0 is out of range"},
        {Doc(R"({"type": "Rigidbody"})", R"({"scale": [1, 1, 1e30]})"), "transform.scale[2]"},
        {Doc(R"({"type": "Rigidbody"})", R"({"rotation": [0, 1e38, 0]})"), "transform.rotation[1]"},
        {Doc(R"({"type": "BoxCollider", "friction": 1e300})"), "BoxCollider.friction: expected a finite number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.doc);
        // The text itself must parse; the refusal under test comes from Validate, which returns an
        // error message or nothing.
        auto err = SceneLoader::Validate(nlohmann::json::parse(c.doc), "ranges.json");
        // The lines below dereference err, so the test has to stop here if a document was
        // accepted.
        ASSERT_TRUE(err.has_value());
        // The message begins with the label passed to Validate and the object's name, so an author
        // can find the faulty entry.
        EXPECT_NE(err->find("ranges.json: object 'Thing': "), std::string::npos) << *err;
        EXPECT_NE(err->find(c.mention), std::string::npos) << *err;
    }
    // Checked once after all cases, so a body left behind by any of them would show.
    EXPECT_EQ(PhysicsSystem::Current()->world().GetBodyCount(), 0u) << "nothing reached the physics world";
}

TEST_F(PhysicsDataRanges, ValuesAtTheEdgesLoad) {
    // The documents are temporaries in an initializer list, which the loop keeps alive until it
    // ends. Values such as friction 0 and bounciness 1 show that the bounds themselves are
    // included.
    for (const std::string &doc : {
             Doc(R"({"type": "BoxCollider", "friction": 0, "bounciness": 1, "size": [0, 1e4, 0.5]})"),
             Doc(R"({"type": "Rigidbody", "mass": 100000, "drag": 0, "constraints": 126})", R"({"position": [-1e6, 0, 1e6]})"),
             Doc(R"({"type": "WheelCollider", "radius": 0.001, "suspensionSpring": {"spring": 1e7, "targetPosition": 1}})"),
         }) {
        SCOPED_TRACE(doc);
        auto err = SceneLoader::Validate(nlohmann::json::parse(doc), "edges.json");
        // The message is streamed only when the expectation fails, and then err holds a value, so
        // the dereference is valid.
        EXPECT_FALSE(err.has_value()) << *err;
    }
}
