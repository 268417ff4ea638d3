#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScenes.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using namespace eng::physics_test;

namespace {

constexpr float kG = 9.81f;

// One wheel under a small body that faces +x and cannot rotate, on a flat track (or a slope).
struct WheelRig {
    PhysicsWorld world;
    BodyId body;
    WheelId wheel;

    WheelRig(float inMass, const WheelDesc &inWheel, uint32_t inConstraints, float inSlopeDegrees = 0.0f) {
        if (inSlopeDegrees == 0.0f) AddTrack(world, FlatProfile(-50, 400));
        else AddTrack(world, SlopeProfile(inSlopeDegrees, 60));
        BodyDesc bd;
        bd.mass = inMass;
        bd.rotation = Quat::Euler(0, 90, 0);
        bd.position = {0, inWheel.radius + inWheel.suspensionDistance * inWheel.suspensionSpring.targetPosition, 0};
        bd.constraints = inConstraints;
        body = world.CreateBody(bd);
        ColliderDesc cd;
        cd.body = body;
        cd.size = {0.2f, 0.2f, 0.2f};
        cd.center = {0, 0.4f, 0};
        world.CreateCollider(cd);
        wheel = world.CreateWheel(body, inWheel);
    }
    WheelSim &Wheel() { return *world.GetWheel(wheel); }
    float Speed() { return world.GetVelocity(body).x; }
};

WheelDesc Wheel(float inRadius = 0.3f, float inMass = 10.0f) {
    WheelDesc d;
    d.radius = inRadius;
    d.mass = inMass;
    d.suspensionDistance = 0.3f;
    d.suspensionSpring = {20000, 2000, 0.5f};
    d.wheelDampingRate = 0.0f;
    return d;
}

constexpr uint32_t kRolling = BodyConstraints::FreezeRotation | BodyConstraints::FreezePositionZ;

} // namespace

TEST(WheelFriction, CurveHasUnityShape) {
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case {
        float slip, value;
    };
    const Case cases[] = {{0, 0},      {0.2f, 0.75f}, {0.4f, 1.0f}, {0.6f, 0.75f}, {0.8f, 0.5f},
                          {2.0f, 0.5f}, {-0.4f, 1.0f}, {-0.2f, 0.75f}};
    for (const Case &k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
    // Rising, then falling, then flat.
    for (float s = 0.01f; s <= 0.4f; s += 0.01f) EXPECT_GT(c.Evaluate(s), c.Evaluate(s - 0.01f)) << s;
    for (float s = 0.41f; s <= 0.8f; s += 0.01f) EXPECT_LT(c.Evaluate(s), c.Evaluate(s - 0.01f)) << s;
    // Zero slope at the extremum: the curve is flat there from both sides.
    EXPECT_NEAR(c.Evaluate(0.399f), c.Evaluate(0.401f), 1e-4f);
    // Stiffness scales; the grip limit holds the peak up to the extremum slip.
    WheelFrictionCurve soft = c;
    soft.stiffness = 0.5f;
    EXPECT_NEAR(soft.Evaluate(0.6f), 0.375f, 1e-5f);
    EXPECT_NEAR(c.GripLimit(0.05f), 1.0f, 1e-6f);
    EXPECT_NEAR(c.GripLimit(0.6f), 0.75f, 1e-5f);
    EXPECT_NEAR(soft.GripLimit(0.0f), 0.5f, 1e-6f);
}

TEST(WheelSuspension, RestsAtTargetMinusLoadOverSpring) {
    struct Case {
        float mass, spring, target, travel;
    };
    const Case cases[] = {{100, 20000, 1.0f, 0.3f}, {100, 20000, 0.5f, 0.3f}, {50, 35000, 0.5f, 0.3f}, {250, 30000, 0.8f, 0.4f}};
    for (const Case &c : cases) {
        WheelDesc wd = Wheel();
        wd.suspensionSpring = {c.spring, 0.6f * 2.0f * std::sqrt(c.spring * c.mass), c.target};
        wd.suspensionDistance = c.travel;
        WheelRig rig(c.mass, wd, kRolling | BodyConstraints::FreezePositionX);
        StepN(rig.world, 200);
        float expected = c.target * c.travel - c.mass * kG / c.spring;
        SCOPED_TRACE(c.mass);
        EXPECT_NEAR(rig.Wheel().GetSuspensionExtension(), expected, 1e-3f);
        // At rest, not jittering, carrying the whole weight.
        EXPECT_LT(std::fabs(rig.world.GetVelocity(rig.body).y), 1e-3f);
        WheelHit hit;
        ASSERT_TRUE(rig.Wheel().GetGroundHit(hit));
        EXPECT_NEAR(hit.force, c.mass * kG, 0.01f * c.mass * kG);
        ExpectVecNear(hit.normal, {0, 1, 0}, 1e-4f);
        // The pose: wheel centre the extension below the wheel top, one radius above the ground.
        Vec3 pos;
        Quat rot;
        rig.Wheel().GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, rig.world.GetPosition(rig.body).y - rig.Wheel().GetSuspensionExtension(), 1e-5f);
        EXPECT_NEAR(pos.y, wd.radius, 2e-3f);
    }
}

TEST(WheelMotor, TorqueAcceleratesAtTorqueOverRadiusUntilTheTyreSlips) {
    const float mass = 100, r = 0.3f, wheelMass = 10;
    {
        WheelRig rig(mass, Wheel(r, wheelMass), kRolling);
        StepN(rig.world, 25);
        rig.Wheel().SetMotorTorque(60);
        float v0 = rig.Speed();
        StepN(rig.world, 50);
        // The spin inertia 0.5 m r^2 adds m / 2 to the mass being accelerated.
        float expected = (60 / r) / (mass + 0.5f * wheelMass);
        EXPECT_NEAR(rig.Speed() - v0, expected * 1.0f, 0.02f * expected);
        // Rolling without slip.
        EXPECT_NEAR(rig.Wheel().GetAngularVelocity() * r, rig.Speed(), 0.01f);
        EXPECT_GT(rig.Wheel().GetRpm(), 0.0f);
        rig.Wheel().SetMotorTorque(-60);
        StepN(rig.world, 150);
        EXPECT_LT(rig.Speed(), -1.0f);
    }
    {
        // 1000 N*m on 0.3 m asks for 3333 N; the tyre holds at most 1.0 * 981 N, then spins.
        WheelRig rig(mass, Wheel(r, wheelMass), kRolling);
        StepN(rig.world, 25);
        rig.Wheel().SetMotorTorque(1000);
        float v0 = rig.Speed();
        StepN(rig.world, 50);
        float a = rig.Speed() - v0;
        EXPECT_LE(a, 1.0f * kG * 1.01f);
        EXPECT_GE(a, 0.5f * kG * 0.99f); // no worse than the asymptote grip
        EXPECT_GT(rig.Wheel().GetAngularVelocity() * r, rig.Speed() + 1.0f);
        WheelHit hit;
        ASSERT_TRUE(rig.Wheel().GetGroundHit(hit));
        EXPECT_GT(hit.forwardSlip, 0.4f);
        ExpectVecNear(hit.forwardDir, {1, 0, 0}, 1e-4f);
    }
}

TEST(WheelMotor, SpinsFreeInTheAirAndBrakesLockWithoutReversing) {
    PhysicsWorld w{PhysicsWorldDesc{{0, 0, 0}}};
    BodyId b = AddBox(w, {0, 10, 0}, {0.2f, 0.2f, 0.2f}, 50);
    WheelId id = w.CreateWheel(b, Wheel(0.3f, 10));
    WheelSim &wheel = *w.GetWheel(id);
    wheel.SetMotorTorque(9); // inertia 0.45: 20 rad/s^2
    StepN(w, 50);
    EXPECT_FALSE(wheel.IsGrounded());
    EXPECT_NEAR(wheel.GetAngularVelocity(), 20.0f, 1e-3f);
    EXPECT_NEAR(wheel.GetSuspensionExtension(), 0.3f, 1e-6f);
    wheel.SetMotorTorque(0);
    wheel.SetBrakeTorque(4.5f); // 10 rad/s^2: 2 s to stop
    StepN(w, 50);
    EXPECT_NEAR(wheel.GetAngularVelocity(), 10.0f, 1e-3f);
    for (int i = 0; i < 100; ++i) {
        w.Step(kDt);
        ASSERT_GE(wheel.GetAngularVelocity(), 0.0f);
    }
    EXPECT_EQ(wheel.GetAngularVelocity(), 0.0f);
    // The body felt none of it: wheel torques have no reaction on the body in the air.
    ExpectVecNear(w.GetVelocity(b), {}, 1e-6f);
}

TEST(WheelBrake, StopsARollingWheel) {
    struct Case {
        const char *name;
        float brake;
        float minDecel, maxDecel; // m/s^2 over the first second of braking
        bool locks;
    };
    const float mass = 100, r = 0.3f;
    const float rolling = (30 / r) / (mass + 5); // 30 N*m of brake on a rolling wheel
    const Case cases[] = {
        {"locking", 1e5f, 0.5f * kG * 0.98f, 1.0f * kG * 1.01f, true},
        {"the game's front brake", mass * 2200, 0.5f * kG * 0.98f, 1.0f * kG * 1.01f, true},
        {"gentle", 30, rolling * 0.95f, rolling * 1.05f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WheelRig rig(mass, Wheel(r, 10), kRolling);
        rig.world.SetVelocity(rig.body, {8, 0, 0});
        StepN(rig.world, 25); // the tyre spins up to the ground speed
        ASSERT_NEAR(rig.Wheel().GetAngularVelocity() * r, rig.Speed(), 0.05f);
        rig.Wheel().SetBrakeTorque(c.brake);
        float v0 = rig.Speed();
        float x0 = rig.world.GetPosition(rig.body).x;
        StepN(rig.world, 50);
        float decel = v0 - rig.Speed();
        EXPECT_GE(decel, c.minDecel);
        EXPECT_LE(decel, c.maxDecel);
        if (c.locks) {
            EXPECT_EQ(rig.Wheel().GetAngularVelocity(), 0.0f);
        } else {
            EXPECT_NEAR(rig.Wheel().GetAngularVelocity() * r, rig.Speed(), 0.02f);
        }
        for (int i = 0; i < 600; ++i) {
            rig.world.Step(kDt);
            ASSERT_GE(rig.Wheel().GetAngularVelocity(), 0.0f) << "the brake drove the wheel backwards";
        }
        EXPECT_LT(std::fabs(rig.Speed()), 0.01f);
        if (c.locks) {
            EXPECT_LT(rig.world.GetPosition(rig.body).x - x0, v0 * v0 / (2 * 0.5f * kG) + 0.2f);
        }
        // And it stays put.
        float x = rig.world.GetPosition(rig.body).x;
        StepN(rig.world, 100);
        EXPECT_NEAR(rig.world.GetPosition(rig.body).x, x, 1e-3f);
    }
}

TEST(WheelBrake, HoldsTheBikeOnASlopeItCanGripAndNotOnOneItCannot) {
    struct Case {
        float degrees;
        bool holds;
    };
    const Case cases[] = {{10, true}, {25, true}, {55, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        PhysicsWorld w;
        AddTrack(w, SlopeProfile(c.degrees, 60));
        float x = 10, ground = x * std::tan(c.degrees * kDegToRad);
        TestBike bike = AddTestBike(w, {x, ground + 0.5f, 0});
        w.SetRotation(bike.body, Quat::AngleAxis(c.degrees, {0, 0, 1}) * Quat::Euler(0, 90, 0));
        float m = w.GetMass(bike.body);
        SetBikeTorques(w, bike, 0, m * 2200, m * 1200);
        StepN(w, 100);
        Vec3 p0 = w.GetPosition(bike.body);
        StepN(w, 250);
        Vec3 p1 = w.GetPosition(bike.body);
        ASSERT_TRUE(IsFinite(p1));
        if (c.holds) {
            EXPECT_LT((p1 - p0).Length(), 0.01f);
            EXPECT_LT(w.GetVelocity(bike.body).Length(), 1e-3f);
            EXPECT_TRUE(w.GetWheel(bike.front)->IsGrounded() && w.GetWheel(bike.rear)->IsGrounded());
        } else {
            EXPECT_LT(p1.x - p0.x, -1.0f);
        }
    }
}

TEST(WheelTyre, SidewaysGripStopsSideSlip) {
    WheelRig rig(100, Wheel(), BodyConstraints::FreezeRotation);
    StepN(rig.world, 25);
    rig.world.SetVelocity(rig.body, {2, 0, 3});
    // Sliding sideways at a large slip angle: the tyre grips with the sideways asymptote (0.75 g)
    // after the first step, until the side slip is gone.
    StepN(rig.world, 10);
    float lost = 3.0f - rig.world.GetVelocity(rig.body).z;
    EXPECT_GT(lost, 0.75f * kG * 0.2f * 0.95f);
    EXPECT_LT(lost, 1.0f * kG * 0.2f * 1.01f);
    StepN(rig.world, 20);
    EXPECT_NEAR(rig.world.GetVelocity(rig.body).z, 0.0f, 1e-3f);
    // Forward, the tyre only had to spin up (its inertia weighs m / 2 = 5 kg against the body's 100).
    EXPECT_NEAR(rig.Speed(), 2.0f * 100 / 105, 0.01f);
}

TEST(WheelSuspension, RayIgnoresTheOwnBodyAndTriggers) {
    WheelDesc wd = Wheel();
    WheelRig rig(100, wd, kRolling | BodyConstraints::FreezePositionX);
    // A part of the body right under the wheel top, and a trigger the ray passes through.
    ColliderDesc part;
    part.body = rig.body;
    part.size = {0.1f, 0.05f, 0.1f};
    part.center = {0, -0.1f, 0};
    rig.world.CreateCollider(part);
    AddStaticBox(rig.world, {0, 0.3f, 0}, {1, 0.1f, 1}, true);
    StepN(rig.world, 200);
    EXPECT_NEAR(rig.Wheel().GetSuspensionExtension(), 0.15f - 100 * kG / 20000, 1e-3f);
    WheelHit hit;
    ASSERT_TRUE(rig.Wheel().GetGroundHit(hit));
    EXPECT_EQ(hit.collider, (ColliderId{1, 1})); // the track
}

TEST(WheelSuspension, ATiltedWheelStandsOnTheGroundNotInIt) {
    // Up on the back wheel, the suspension points back and down. The tyre still touches the ground
    // with the lowest point of its round: the axle stays a radius above it, wherever along the
    // suspension that is (a ray down the suspension let it sink to radius x cos(tilt)).
    const float tilts[] = {0.0f, 30.0f, 50.0f, 65.0f};
    for (float tilt : tilts) {
        SCOPED_TRACE(tilt);
        WheelDesc wd = Wheel();
        WheelRig rig(100, wd, kRolling | BodyConstraints::FreezePositionX);
        rig.world.SetRotation(rig.body, Quat::Euler(-tilt, 90, 0));
        rig.world.SetPosition(rig.body, {0, wd.radius + 0.3f, 0});
        StepN(rig.world, 200);
        ASSERT_TRUE(rig.Wheel().IsGrounded());
        Vec3 pos;
        Quat rot;
        rig.Wheel().GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, wd.radius, 0.01f) << "axle height above the ground";
        WheelHit hit;
        ASSERT_TRUE(rig.Wheel().GetGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.point.x, pos.x, 0.01f) << "the contact is under the axle, not along the suspension";
    }
}

TEST(WheelSuspension, AWheelPushedIntoTheGroundComesBackOut) {
    // The wheel's top (the axle at full compression) starts under the surface, as a front wheel does
    // when a bike noses into the foot of a ramp: a ray from there finds no ground, and the body sat
    // on its frame with the wheel buried for good. The tyre is found and eases back out.
    WheelDesc wd = Wheel();
    WheelRig rig(100, wd, kRolling | BodyConstraints::FreezePositionX);
    rig.world.SetPosition(rig.body, {0, -0.12f, 0});
    rig.world.SetVelocity(rig.body, {0, 0, 0});
    rig.world.Step(kDt);
    EXPECT_TRUE(rig.Wheel().IsGrounded()) << "the buried tyre still touches the ground";
    float fastest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        rig.world.Step(kDt);
        fastest = std::max(fastest, rig.world.GetVelocity(rig.body).y);
    }
    Vec3 pos;
    Quat rot;
    rig.Wheel().GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, wd.radius, 0.01f) << "back on top of the ground";
    EXPECT_NEAR(rig.Wheel().GetSuspensionExtension(), 0.15f - 100 * kG / 20000, 2e-3f) << "resting as usual";
    EXPECT_LT(fastest, 1.6f) << "eased out, not fired out";
}

TEST(WheelSuspension, UpsideDownTheWheelsCarryNothing) {
    // A body on its back: its wheels' suspension points at the sky, and a sweep started from above
    // the wheel can begin below the road. Ground under a wheel only ever carries it from below.
    WheelDesc wd = Wheel();
    WheelRig rig(100, wd, kRolling | BodyConstraints::FreezePositionX);
    rig.world.SetRotation(rig.body, Quat::Euler(180, 90, 0));
    for (float height : {0.55f, 0.65f, 0.8f, 0.95f}) {  // the frame box clear of the road
        SCOPED_TRACE(height);
        rig.world.SetPosition(rig.body, {0, height, 0});
        rig.world.SetVelocity(rig.body, {0, 0, 0});
        rig.world.Step(kDt);
        EXPECT_FALSE(rig.Wheel().IsGrounded());
        EXPECT_LT(rig.world.GetVelocity(rig.body).y, 0.0f) << "nothing pushes it up: it only falls";
    }
}

TEST(WheelPose, SpinFollowsTheDistanceRolled) {
    const float r = 0.3f;
    WheelRig rig(100, Wheel(r, 10), kRolling);
    rig.world.SetVelocity(rig.body, {3, 0, 0});
    StepN(rig.world, 30);
    float angle0 = rig.Wheel().GetSpinAngle();
    float x0 = rig.world.GetPosition(rig.body).x;
    StepN(rig.world, 7);
    float rolled = rig.world.GetPosition(rig.body).x - x0;
    float turned = std::fmod(rig.Wheel().GetSpinAngle() - angle0 + 2 * kPi, 2 * kPi);
    EXPECT_NEAR(turned, std::fmod(rolled / r, 2 * kPi), 0.02f);
    Vec3 pos;
    Quat rot;
    rig.Wheel().GetWorldPose(pos, rot);
    Quat expected = rig.world.GetRotation(rig.body) * Quat::AngleAxis(rig.Wheel().GetSpinAngle() * kRadToDeg, Vec3::Right());
    EXPECT_LT(Angle(rot, expected), 0.01f);
    EXPECT_GT(rig.Wheel().GetAngularVelocity(), 0.0f); // rolling forward is positive spin
}

namespace {

struct Ride {
    bool airborne = false, landed = false;
    int longestAir = 0;
    float maxPitch = 0;
};

float PitchDegrees(const Quat &inQ) {
    Vec3 nose = inQ * Vec3::Forward();
    return std::atan2(nose.y, nose.x) * kRadToDeg;
}

} // namespace

TEST(WheelBike, RidesATrackOverARampJumpsLandsAndBrakesToAStop) {
    for (float mass : {150.0f, 200.0f, 250.0f}) {
        SCOPED_TRACE(mass);
        PhysicsWorld w;
        AddTrack(w, RampJumpProfile());
        TestBikeParams params;
        params.mass = mass;
        TestBike bike = AddTestBike(w, {0, 0.5f, 0}, params);
        WheelSim &front = *w.GetWheel(bike.front);
        WheelSim &rear = *w.GetWheel(bike.rear);
        StepN(w, 50);
        // Resting on both wheels, not jittering.
        EXPECT_TRUE(front.IsGrounded() && rear.IsGrounded());
        EXPECT_LT(w.GetVelocity(bike.body).Length(), 1e-3f);

        Ride ride;
        int air = 0;
        SetBikeTorques(w, bike, 0.75f * mass, 0, 0);
        const float comZ = w.GetWorldCenterOfMass(bike.body).z;
        for (int step = 0; step < 1500 && w.GetPosition(bike.body).x < 120; ++step) {
            w.Step(kDt);
            Vec3 p = w.GetPosition(bike.body);
            Quat q = w.GetRotation(bike.body);
            ASSERT_TRUE(IsFinite(p) && IsFinite(w.GetVelocity(bike.body)) && IsFinite(w.GetAngularVelocity(bike.body)));
            // The centre of mass stays exactly in the plane; the origin moves with float noise in
            // the rotation (its offset from the centre of mass is turned by it).
            ASSERT_EQ(w.GetWorldCenterOfMass(bike.body).z, comZ);
            ASSERT_NEAR(p.z, 0.0f, 1e-5f);
            ASSERT_NEAR((q * Vec3::Right()).z, -1.0f, 1e-4f); // still pitching about its own x only
            ride.maxPitch = std::max(ride.maxPitch, std::fabs(PitchDegrees(q)));
            bool inAir = !front.IsGrounded() && !rear.IsGrounded();
            air = inAir ? air + 1 : 0;
            ride.longestAir = std::max(ride.longestAir, air);
            if (air > 10 && p.x > 40) ride.airborne = true;
            if (ride.airborne && front.IsGrounded() && rear.IsGrounded()) ride.landed = true;
        }
        EXPECT_TRUE(ride.airborne);
        EXPECT_TRUE(ride.landed);
        EXPECT_GE(w.GetPosition(bike.body).x, 120.0f);
        EXPECT_LT(ride.maxPitch, 45.0f);
        // Climbed the 1.5 m ramp and flew clear of the sheer drop behind it.
        EXPECT_GT(ride.longestAir, 20);

        // Back on the ground, riding level; then the game's brakes stop it.
        float speed = w.GetVelocity(bike.body).x;
        EXPECT_GT(speed, 10.0f);
        EXPECT_TRUE(front.IsGrounded() && rear.IsGrounded());
        SetBikeTorques(w, bike, 0, mass * 2200, mass * 1200);
        float x0 = w.GetPosition(bike.body).x;
        StepN(w, 400);
        EXPECT_LT(std::fabs(w.GetVelocity(bike.body).x), 0.01f);
        // Skidding on both wheels decelerates at 0.5 g to 1 g.
        float distance = w.GetPosition(bike.body).x - x0;
        EXPECT_GT(distance, speed * speed / (2 * 1.0f * kG) * 0.9f);
        EXPECT_LT(distance, speed * speed / (2 * 0.5f * kG) * 1.1f);
        EXPECT_LT(std::fabs(PitchDegrees(w.GetRotation(bike.body))), 5.0f);
        // Standing still for good.
        Vec3 parked = w.GetPosition(bike.body);
        StepN(w, 50);
        ExpectVecNear(w.GetPosition(bike.body), parked, 1e-3f);
    }
}

TEST(WheelBike, DroppedOnTheGroundLandsAndSettlesWithoutBouncingAway) {
    PhysicsWorld w;
    AddTrack(w, FlatProfile(-20, 20));
    TestBike bike = AddTestBike(w, {0, 2.5f, 0});
    WheelSim &front = *w.GetWheel(bike.front);
    w.Step(kDt);
    EXPECT_FALSE(front.IsGrounded());
    bool touched = false, frameHit = false;
    float highestAfter = -1;
    for (int i = 0; i < 250; ++i) {
        w.Step(kDt);
        ASSERT_TRUE(IsFinite(w.GetPosition(bike.body)));
        for (const CollisionEvent &e : w.GetCollisionEvents()) frameHit |= e.pair.bodyB == bike.body;
        if (front.IsGrounded()) touched = true;
        if (touched) highestAfter = std::max(highestAfter, w.GetPosition(bike.body).y);
    }
    EXPECT_TRUE(touched);
    // Touching at about 0.63 m (wheels fully out); no bounce back up beyond that.
    EXPECT_LT(highestAfter, 0.7f);
    EXPECT_NEAR(w.GetPosition(bike.body).y, 0.32f + 0.15f - 100 * kG / 25000, 0.01f);
    EXPECT_LT(w.GetVelocity(bike.body).Length(), 1e-3f);
    EXPECT_FALSE(frameHit) << "the suspension should take the landing, not the frame";
}

TEST(WheelTyre, ForcesActAtTheApplicationPoint) {
    // Traction at ground level pitches an accelerating bike nose-up; moved up to the height of
    // the centre of mass (0.67 m above the wheel base at rest) it no longer does.
    auto pitchWhileAccelerating = [](float inAppPointDistance) {
        PhysicsWorld w;
        AddTrack(w, FlatProfile(-20, 200));
        TestBike bike = AddTestBike(w, {0, 0.5f, 0});
        for (WheelId id : {bike.front, bike.rear}) {
            WheelDesc d = w.GetWheel(id)->GetDesc();
            d.forceAppPointDistance = inAppPointDistance;
            w.GetWheel(id)->SetDesc(d);
        }
        StepN(w, 50);
        SetBikeTorques(w, bike, 150, 0, 0);
        StepN(w, 50);
        EXPECT_GT(w.GetVelocity(bike.body).x, 3.0f);
        return PitchDegrees(w.GetRotation(bike.body));
    };
    EXPECT_GT(pitchWhileAccelerating(0.0f), 0.5f);
    EXPECT_NEAR(pitchWhileAccelerating(0.67f), 0.0f, 0.1f);
}

TEST(WheelGround, ALooseBodyTakesTheWheelsLoadAndGrip) {
    // A plank balanced on a hinge at its middle, a wheel's body set down on its right half: the load
    // tips the plank to the right. Static ground under the same wheel stays where it is.
    {
        PhysicsWorld w;
        BodyId plank = AddBox(w, {0, 1, 0}, {4, 0.1f, 2}, 20);
        JointDesc hinge;
        hinge.type = JointType::Hinge;
        hinge.body = plank;
        hinge.axis = {0, 0, 1};
        ASSERT_TRUE(w.CreateJoint(hinge));
        WheelDesc wd = Wheel();
        BodyDesc bd;
        bd.mass = 100;
        bd.rotation = Quat::Euler(0, 90, 0);
        bd.position = {1.2f, 1.05f + wd.radius + wd.suspensionDistance * wd.suspensionSpring.targetPosition, 0};
        bd.constraints = kRolling | BodyConstraints::FreezePositionX;
        BodyId body = w.CreateBody(bd);
        WheelId wheel = w.CreateWheel(body, wd);
        StepN(w, 10);
        ASSERT_TRUE(w.GetWheel(wheel)->IsGrounded());
        // The plank's right end (its +x axis) points down.
        EXPECT_LT((w.GetRotation(plank) * Vec3::Right()).y, -0.05f) << "the load tips the plank to its side";
    }
    // A driven wheel on a loose board lying on ice pushes the board backward as it pulls forward.
    {
        PhysicsWorld w;
        AddTrack(w, FlatProfile(-50, 50), 2.0f, 0.0f);
        BodyDesc boardDesc;
        boardDesc.mass = 50;
        boardDesc.position = {0, 0.05f, 0};
        BodyId board = w.CreateBody(boardDesc);
        ColliderDesc slab;
        slab.body = board;
        slab.size = {6, 0.1f, 2};
        slab.friction = 0.0f;
        w.CreateCollider(slab);
        WheelDesc wd = Wheel();
        BodyDesc bd;
        bd.mass = 100;
        bd.rotation = Quat::Euler(0, 90, 0);
        bd.position = {0, 0.1f + wd.radius + wd.suspensionDistance * wd.suspensionSpring.targetPosition, 0};
        bd.constraints = kRolling;
        BodyId body = w.CreateBody(bd);
        WheelId wheel = w.CreateWheel(body, wd);
        StepN(w, 10);
        w.GetWheel(wheel)->SetMotorTorque(40);
        StepN(w, 25);
        EXPECT_GT(w.GetVelocity(body).x, 0.3f);
        EXPECT_LT(w.GetVelocity(board).x, -0.1f) << "the board is pushed back";
        // The board takes back most of the momentum the wheel gives the bike (the ice takes none; the
        // board rocking under the wheel on the ice leaves some to that contact).
        const float forward = 100 * w.GetVelocity(body).x, back = -50 * w.GetVelocity(board).x;
        EXPECT_GT(back, 0.7f * forward);
        EXPECT_LT(back, 1.05f * forward);
    }
}

TEST(WheelSuspension, ATyreFlownIntoTheCornerOfAStepIsStoppedNotFlungBack) {
    // A bike that comes down short of a landing meets the lip's corner with the front of its tyre,
    // above the axle: the contact's normal is nearly level and points back at the bike, and the
    // suspension is bottomed out far past its top. The push at the suspension's application point
    // turns the bike so much that it hardly moves the contact point; stopping the contact by that
    // push alone took one big enough to throw a 180 kg bike backwards at over 40 m/s (seen on a
    // level: 12 m/s in, 46 m/s back out). Hitting a corner may stop the bike; it never makes it faster.
    const float kStep = 1.0f; // the face of a step at x = 10, its top at y = 1
    std::vector<Vec2> profile = {{-20, 0}, {10, 0}, {10, kStep}, {40, kStep}};
    for (float behind : {0.2f, 0.25f, 0.3f}) {     // the corner this far ahead of the wheel's top
        for (float below : {0.4f, 0.5f, 0.56f}) {  // and the wheel's top this far below the corner
            SCOPED_TRACE("corner " + std::to_string(behind) + " ahead, " + std::to_string(below) + " above");
            PhysicsWorld w;
            AddTrack(w, profile);
            TestBikeParams params;
            params.mass = 180.0f;
            TestBike bike = AddTestBike(w, {10.0f - behind - 0.5f * params.wheelbase, kStep - below, 0}, params);
            const Vec3 in{12.3f, -6.8f, 0};
            w.SetVelocity(bike.body, in);
            float fastest = 0.0f;
            bool touched = false;
            for (int i = 0; i < 10; ++i) {
                w.Step(kDt);
                WheelHit hit;
                if (w.GetWheel(bike.front)->GetGroundHit(hit) && hit.normal.x < -0.5f) touched = true;
                ASSERT_TRUE(IsFinite(w.GetVelocity(bike.body)));
                fastest = std::max(fastest, w.GetVelocity(bike.body).Length());
            }
            EXPECT_TRUE(touched) << "the front tyre should meet the corner";
            EXPECT_LT(fastest, in.Length() + 10 * kDt * kG) << "the corner threw the bike";
            EXPECT_GT(w.GetVelocity(bike.body).x, -3.0f) << "the bike is thrown back from the step";
        }
    }
}
