// The physics components on game objects: bodies following transforms and back, contact and trigger
// messages on both sides, collider enable/disable, child bodies, wheels on a body.
#include "GameFixture.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

using namespace eng;

namespace phystest {

// Keeps the messages an object receives as text in arrival order, so a test can compare the whole
// sequence at once. Collisions are logged with the other object's tag, triggers with the other
// collider's name.
class ContactLog : public Behaviour {
    ENG_COMPONENT(ContactLog, Behaviour)
public:
    static void Reflect(TypeBuilder<ContactLog> &) {}
    std::vector<std::string> events;
    void OnCollisionEnter(const Collision &c) override { events.push_back("enter:" + c.gameObject->tag()); }
    void OnCollisionExit(const Collision &c) override { events.push_back("exit:" + c.gameObject->tag()); }
    void OnTriggerEnter(Collider *c) override { events.push_back("trigger:" + c->name()); }
    void OnTriggerExit(Collider *c) override { events.push_back("untrigger:" + c->name()); }
};
ENG_DEFINE_COMPONENT(ContactLog)

} // namespace phystest

using phystest::ContactLog;

namespace {

// The ground's top face is at y = 0 and the zone spans 2.5 to 3.5, so a crate dropped from 6
// passes through the zone and comes to rest with its centre at 0.5. Its only collider sits on a
// child object, which makes the body depend on shapes found below it.
const char *kWorld = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [100, 1, 10]}, {"type": "ContactLog"}]},
  {"name": "Zone", "transform": {"position": [0, 3, 0]},
   "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "ContactLog"}]},
  {"name": "Crate", "tag": "Crate", "transform": {"position": [0, 6, 0]},
   "components": [{"type": "Rigidbody", "mass": 10}, {"type": "ContactLog"}],
   "children": [{"name": "CrateShape", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]}
]})";

class PhysicsComponents : public test::GameFixture {
protected:
    // Registration has to come before a scene is loaded, since kWorld names ContactLog as a
    // component type.
    PhysicsComponents() { TypeRegistry::Add<ContactLog>(); }
    /// A cart on two wheels (radius 0.35 m) on flat ground, settled for two seconds.
    void LoadCart() {
        // The 90 degree turn about y points the cart's local z, along which the wheels are spaced,
        // down world x. Constraint mask 104 holds position z and the rotation about the body's own
        // y and z. The wheel objects start at y = 1.2 - 0.3 = 0.9, so the cart first drops onto
        // its suspension.
        LoadSceneJson(R"({"objects": [
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [200, 1, 10]}]},
      {"name": "Cart", "transform": {"position": [0, 1.2, 0], "rotation": [0, 90, 0]},
       "components": [{"type": "Rigidbody", "mass": 150, "constraints": 104}, {"type": "BoxCollider", "size": [0.4, 0.3, 1.2]}],
       "children": [
         {"name": "Front", "transform": {"position": [0, -0.3, 0.7]}, "components": [{"type": "WheelCollider", "mass": 15, "radius": 0.35,
           "suspensionDistance": 0.2, "suspensionSpring": {"spring": 30000, "damper": 3000, "targetPosition": 0.5}}]},
         {"name": "Rear", "transform": {"position": [0, -0.3, -0.7]}, "components": [{"type": "WheelCollider", "mass": 15, "radius": 0.35,
           "suspensionDistance": 0.2, "suspensionSpring": {"spring": 30000, "damper": 3000, "targetPosition": 0.5}}]}]}]})");
        StepSeconds(2.0);
        // The wheels are handed over through members because ASSERT macros require a function that
        // returns void.
        front = Obj("Front")->GetComponent<WheelCollider>();
        rear = Obj("Rear")->GetComponent<WheelCollider>();
        ASSERT_TRUE(front && rear && front->isGrounded() && rear->isGrounded());
    }
    WheelCollider *front = nullptr, *rear = nullptr;
};

} // namespace

TEST_F(PhysicsComponents, ABodyFallsThroughATriggerAndLandsWithMessagesOnBothSides) {
    LoadSceneJson(kWorld);
    GameObject *crate = Obj("Crate");
    auto *log = crate->GetComponent<ContactLog>();
    StepSeconds(3.0);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << "the child collider carries the body";
    // Comparing the full list also rejects repeats: a crate that bounced off the ground would log
    // a second enter.
    EXPECT_EQ(log->events, (std::vector<std::string>{"trigger:Zone", "untrigger:Zone", "enter:Ground"}));
    // The zone has no Rigidbody and still gets its messages. It sees the child's name, because the
    // collider that entered belongs to CrateShape and not to Crate.
    EXPECT_EQ(Obj("Zone")->GetComponent<ContactLog>()->events, (std::vector<std::string>{"trigger:CrateShape", "untrigger:CrateShape"}));
    EXPECT_EQ(Obj("Ground")->GetComponent<ContactLog>()->events, (std::vector<std::string>{"enter:Crate"}));

    // A disabled collider drops out: the crate gets its exit and falls through.
    Obj("Ground")->GetComponent<BoxCollider>()->SetEnabled(false);
    StepSeconds(0.5);
    EXPECT_EQ(log->events.back(), "exit:Ground");
    EXPECT_LT(crate->transform()->position().y, 0.0f);
}

TEST_F(PhysicsComponents, TeleportingTheTransformMovesTheBodyAndKeepsMotionInThePlane) {
    LoadSceneJson(kWorld);
    GameObject *crate = Obj("Crate");
    auto *rb = crate->GetComponent<Rigidbody>();
    rb->SetConstraints(104);
    // Sets motion on frozen axes on purpose: the 2 along z and the spin about the body's y and z
    // must be gone after stepping, while the 3 along x may stay.
    rb->SetVelocity({3, 0, 2});
    rb->SetAngularVelocity({1, 1, 1});
    Step(1);
    EXPECT_FLOAT_EQ(rb->velocity().z, 0.0f) << "position z frozen";
    // Writes the transform and not the Rigidbody, so the following steps must carry the new pose
    // into the simulation instead of overwriting it with the old one.
    crate->transform()->SetPosition({20, 10, 0});
    Step(2);
    // The tolerance leaves room for the 3 m/s along x that the crate keeps during the two steps.
    EXPECT_NEAR(crate->transform()->position().x, 20.0f, 0.2f);
    EXPECT_NEAR(crate->transform()->position().z, 0.0f, 1e-5f);
    // Frozen rotation about the body's own y and z: only pitch about x remains.
    Vec3 w = rb->angularVelocity();
    // Subtracting the part of w along the body's own x leaves what is perpendicular to it, which
    // must vanish. World x would be the wrong reference once the crate has pitched.
    Vec3 ownX = crate->transform()->right();
    EXPECT_NEAR((w - ownX * Dot(w, ownX)).Length(), 0.0f, 1e-4f);
}

TEST_F(PhysicsComponents, AChildBodyShownOnAMovingBodyKeepsItsSpeed) {
    LoadSceneJson(R"({"objects": [
      {"name": "Carrier", "transform": {"position": [0, 50, 0]},
       "components": [{"type": "Rigidbody", "mass": 100, "useGravity": false}, {"type": "BoxCollider"}],
       "children": [{"name": "Passenger", "active": false, "transform": {"position": [0, 2, 0]},
                     "components": [{"type": "Rigidbody", "mass": 1, "useGravity": false}, {"type": "SphereCollider", "radius": 0.2}]}]}]})");
    auto *carrier = Obj("Carrier")->GetComponent<Rigidbody>();
    carrier->SetVelocity({10, 0, 0});
    Step(5);
    // The passenger is activated only now, while its parent already moves at 10 m/s; its body must
    // start with that speed, not at rest.
    ObjAny("Passenger")->SetActive(true);
    auto *p = ObjAny("Passenger")->GetComponent<Rigidbody>();
    EXPECT_NEAR(p->velocity().x, 10.0f, 1e-3f);
    // Physics moves each body on its own: the child's transform is its body's pose, not the parent's.
    carrier->SetVelocity({0, 0, 0});
    StepSeconds(0.5);
    // With the carrier stopped, the passenger coasts about 10 * 0.5 = 5 m ahead. Were its
    // transform still following the parent, the gap would stay near zero.
    EXPECT_GT(ObjAny("Passenger")->transform()->position().x - Obj("Carrier")->transform()->position().x, 3.0f);
}

TEST_F(PhysicsComponents, AWheelOnABodyRestsOnTheGroundAndDrives) {
    LoadCart();
    // Distance is measured from here because the cart may have shifted while settling.
    float x0 = Obj("Cart")->transform()->position().x;
    front->SetMotorTorque(300);
    rear->SetMotorTorque(300);
    StepSeconds(2.0);
    EXPECT_GT(Obj("Cart")->transform()->position().x - x0, 2.0f) << "motor torque drives the cart along +x";
    Vec3 pos;
    Quat rot;
    rear->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.08f) << "the wheel centre sits one radius above the ground";
}

// Fields written by code once the wheels exist (an upgrade's bigger tyre, a tyre without grip) reach
// the simulated wheels, not only the component.
TEST_F(PhysicsComponents, WheelFieldsWrittenAfterTheWheelExistsReachIt) {
    LoadCart();
    // Assigns the public field directly, with no setter call that could notify the simulation.
    for (WheelCollider *w : {front, rear}) w->radius = 0.6f;
    StepSeconds(2.0);
    Vec3 pos;
    Quat rot;
    rear->GetWorldPose(pos, rot);
    // The centre rises from about 0.35 to 0.6 m. That 0.25 m difference is well beyond the
    // tolerance, so a wheel still using the old radius fails.
    EXPECT_NEAR(pos.y, 0.6f, 0.08f) << "the bigger tyre lifts the cart";

    for (WheelCollider *w : {front, rear}) {
        // Only the grip along the rolling direction is removed. The torque equals the one that
        // moves the cart more than 2 m in the driving test, so staying within 0.2 m shows that the
        // new stiffness took effect.
        w->forwardFriction.stiffness = 0.0f;
        w->SetMotorTorque(300);
    }
    // Taken after the tyre change has settled, so movement caused by the lift does not count.
    const float x0 = Obj("Cart")->transform()->position().x;
    StepSeconds(2.0);
    EXPECT_LT(std::abs(Obj("Cart")->transform()->position().x - x0), 0.2f) << "a tyre without grip spins in place";
}
