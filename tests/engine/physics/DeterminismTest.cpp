/*
 * Runs the same scripted scene in separate physics worlds and demands identical results, first as
 * a hash of the final body and wheel state, then as a step-by-step log of contact events.
 * BusyScene owns a world together with the handles into it, so both are built and used as a pair.
 * Its inputs depend only on the step index and the torque given at construction, so two scenes
 * stepped through the same indices receive the same calls.
 */
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScenes.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace eng;
using namespace eng::physics_test;

namespace {

// Everything at once: a track with a jump, the bike riding it, a ragdoll, loose boxes, a trigger
// and a kinematic sweeper.
struct BusyScene {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    TestBike bike;
    Ragdoll ragdoll;
    std::vector<BodyId> bodies;
    BodyId sweeper;
    float torque = 180.0f;

    explicit BusyScene(float inTorque = 180.0f) : torque(inTorque) {
        PhysicsWorld &w = *world;
        AddTrack(w, RampJumpProfile());
        bike = AddTestBike(w, {0, 0.5f, 0});
        ragdoll = AddRagdoll(w, {20, 1.3f, 1.5f});
        bodies.push_back(bike.body);
        bodies.insert(bodies.end(), ragdoll.bodies.begin(), ragdoll.bodies.end());
        for (int i = 0; i < 5; ++i) bodies.push_back(AddBox(w, {10.0f + i, 0.5f + 1.1f * i, -1.0f}, {0.5f, 0.5f, 0.5f}));
        AddStaticBox(w, {45, 1, 0}, {2, 2, 4}, true);
        sweeper = AddBox(w, {18, 0.5f, 1.5f}, {0.4f, 0.4f, 3}, 1, BodyMotion::Kinematic);
        bodies.push_back(sweeper);
    }
    void Step(int inStep) {
        PhysicsWorld &w = *world;
        // The throttle repeats every 60 steps: steps 0 to 44 apply the torque, steps 45 to 59
        // coast, and both brakes stay at zero.
        SetBikeTorques(w, bike, inStep % 60 < 45 ? torque : 0.0f, 0, 0);
        // The target is computed from the step index, not accumulated: 18 at step 0, 20 at step
        // 100, where the ragdoll was placed, and 25.98 at step 399.
        w.MovePosition(sweeper, {18.0f + 0.02f * inStep, 0.5f, 1.5f});
        w.Step(kDt);
    }
    uint64_t Hash() const {
        uint64_t h = HashBodies(*world, bodies);
        for (WheelId id : {bike.front, bike.rear}) {
            const WheelSim *wheel = world->GetWheel(id);
            float values[] = {wheel->GetAngularVelocity(), wheel->GetSuspensionExtension(), wheel->GetSpinAngle()};
            for (float v : values) {
                uint32_t bits;
                // Compares bits, not values: 0.0 and -0.0 are equal as floats but hash differently
                // here.
                std::memcpy(&bits, &v, 4);
                // Multiplying after the xor makes the result depend on the order of the values;
                // unsigned overflow simply wraps.
                h = (h ^ bits) * 1099511628211ull;
            }
        }
        return h;
    }
};

} // namespace

TEST(Determinism, SameCallsGiveBitIdenticalStates) {
    constexpr int kSteps = 400;
    BusyScene a, b;
    for (int i = 0; i < kSteps; ++i) {
        a.Step(i);
        b.Step(i);
    }
    // Taken while a still has its world, because Step and Hash dereference that pointer and it is
    // reset below.
    const uint64_t reference = a.Hash();
    EXPECT_EQ(reference, b.Hash());

    // Rebuilt from scratch, after other worlds came and went and the heap moved around.
    a.world.reset();
    std::vector<std::unique_ptr<char[]>> noise;
    // Blocks of 64 to 757 bytes stay allocated while the next scenes are built, so those get a
    // different heap layout.
    for (int i = 0; i < 100; ++i) noise.emplace_back(new char[64 + 7 * i]);
    {
        BusyScene scratch(90.0f);
        for (int i = 0; i < 50; ++i) scratch.Step(i);
    }
    BusyScene c;
    for (int i = 0; i < kSteps; ++i) c.Step(i);
    EXPECT_EQ(reference, c.Hash());

    // The hash does see the simulation: a different throttle changes it.
    BusyScene d(181.0f);
    for (int i = 0; i < kSteps; ++i) d.Step(i);
    EXPECT_NE(reference, d.Hash());
}

TEST(Determinism, ContactEventsRepeatToo) {
    auto record = [] {
        BusyScene s;
        std::vector<uint64_t> log;
        for (int i = 0; i < 300; ++i) {
            s.Step(i);
            // Phase goes in from bit 60, collider A from bit 32 and collider B in the low bits, so
            // phase 1 between colliders 2 and 3 logs 0x1000000200000003.
            for (const CollisionEvent &e : s.world->GetCollisionEvents())
                log.push_back((uint64_t(e.phase) << 60) ^ (uint64_t(e.pair.colliderA.index) << 32) ^ e.pair.colliderB.index);
            for (const TriggerEvent &e : s.world->GetTriggerEvents())
                log.push_back((uint64_t(7) << 60) ^ (uint64_t(e.phase) << 56) ^ e.pair.colliderB.index);
        }
        return log;
    };
    std::vector<uint64_t> first = record();
    // Two empty logs would also compare equal, so the run must first prove that it produced
    // events.
    EXPECT_GT(first.size(), 300u);
    EXPECT_EQ(first, record());
}
