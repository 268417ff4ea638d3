// Rigidbody fields written by code after the body exists (`mass = 3`, not SetMass) reach the body:
// before the next physics step, and before a force that depends on them.
#include "GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class RigidbodyWrites : public test::GameFixture {
protected:
    // The body starts with mass 1 and gravity off, so the tests can tell a field that arrived from
    // one still at its starting value.
    void SetUp() override {
        LoadSceneJson(R"({"objects": [{"name": "Body", "transform": {"position": [0, 5, 0]},
            "components": [{"type": "Rigidbody", "mass": 1, "useGravity": false}]}]})");
        rb = Obj("Body")->GetComponent<Rigidbody>();
        // The body must already exist here, or the tests would only check values used at creation.
        // A failure in SetUp also keeps the test body from running with a null rb.
        ASSERT_TRUE(rb && rb->bodyId());
    }
    PhysicsWorld &world() { return PhysicsSystem::Current()->world(); }
    /// One frame per physics step.
    void StepPhysics(int inSteps) {
        for (int i = 0; i < inSteps; ++i) engine().RunFrame(0.02);
    }
    Rigidbody *rb = nullptr;
};

} // namespace

TEST_F(RigidbodyWrites, EveryBodyFieldReachesTheBodyByTheNextStep) {
    rb->mass = 4.0f;
    rb->drag = 2.0f;
    rb->angularDrag = 0.5f;
    rb->useGravity = true;
    rb->constraints = 104;
    rb->detectCollisions = false;
    StepPhysics(1);
    const BodyId b = rb->bodyId();
    EXPECT_FLOAT_EQ(world().GetMass(b), 4.0f);
    EXPECT_FLOAT_EQ(world().GetLinearDrag(b), 2.0f);
    EXPECT_FLOAT_EQ(world().GetAngularDrag(b), 0.5f);
    EXPECT_TRUE(world().GetUseGravity(b));
    EXPECT_EQ(world().GetConstraints(b), 104u);
    EXPECT_FALSE(world().GetDetectCollisions(b));
    EXPECT_LT(rb->velocity().y, 0.0f) << "gravity, switched on by the field, pulls the body down";

    // Switched only after the gravity check, since a kinematic body would not fall.
    rb->isKinematic = true;
    StepPhysics(1);
    EXPECT_EQ(world().GetMotion(b), BodyMotion::Kinematic);
}

// No frame runs between the write and the read, so AddForce itself has to bring the new mass to
// the body.
TEST_F(RigidbodyWrites, AMassWrittenJustBeforeAnImpulseIsTheMassItMoves) {
    rb->mass = 2.0f;
    rb->AddForce({10, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f) << "10 N s on 2 kg, not on the 1 kg the body was made with";
}

TEST_F(RigidbodyWrites, DragWrittenAsAFieldSlowsTheBody) {
    rb->SetVelocity({10, 0, 0});
    StepPhysics(10);
    // These ten steps are the control: the speed must hold at 10 before drag is set, so the later
    // loss comes from the field.
    const float undamped = rb->velocity().x;
    rb->drag = 5.0f;
    StepPhysics(10);
    EXPECT_FLOAT_EQ(undamped, 10.0f);
    // Drag 5 over 0.2 s leaves roughly exp(-1), about 37 percent of the speed, well below the 0.7
    // bound.
    EXPECT_LT(rb->velocity().x, 0.7f * undamped);
}
