#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScenes.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using namespace eng::physics_test;

namespace {

// A 2 kg ball of radius 0.5 in a world without gravity: inertia 0.4 * 2 * 0.25 = 0.2.
struct FloatingBall {
    PhysicsWorld world{PhysicsWorldDesc{{0, 0, 0}}};
    BodyId body;
    FloatingBall() {
        BodyDesc bd;
        bd.mass = 2.0f;
        bd.angularDrag = 0.0f;
        body = world.CreateBody(bd);
        ColliderDesc cd;
        cd.body = body;
        cd.shape = ColliderShape::Sphere;
        cd.radius = 0.5f;
        world.CreateCollider(cd);
    }
};

} // namespace

TEST(BodyForces, EachModeChangesVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float linearDv;  // for a force of 3 N (or 3 m/s^2, 3 N*s, 3 m/s) on 2 kg over 0.02 s
        float angularDv; // for a torque of 0.4 on inertia 0.2
        bool instant;
    };
    const Case cases[] = {
        {ForceMode::Force, 3.0f / 2.0f * kDt, 0.4f / 0.2f * kDt, false},
        {ForceMode::Acceleration, 3.0f * kDt, 0.4f * kDt, false},
        {ForceMode::Impulse, 3.0f / 2.0f, 0.4f / 0.2f, true},
        {ForceMode::VelocityChange, 3.0f, 0.4f, true},
    };
    for (const Case &c : cases) {
        FloatingBall s;
        ASSERT_NEAR(s.world.GetInertiaTensor(s.body).x, 0.2f, 1e-6f);
        s.world.AddForce(s.body, {3, 0, 0}, c.mode);
        s.world.AddTorque(s.body, {0, 0, 0.4f}, c.mode);
        // Instant modes show before the step, the spread-out ones only after it.
        EXPECT_NEAR(s.world.GetVelocity(s.body).x, c.instant ? c.linearDv : 0.0f, 1e-6f) << int(c.mode);
        EXPECT_NEAR(s.world.GetAngularVelocity(s.body).z, c.instant ? c.angularDv : 0.0f, 1e-6f) << int(c.mode);
        s.world.Step(kDt);
        EXPECT_NEAR(s.world.GetVelocity(s.body).x, c.linearDv, 1e-5f) << int(c.mode);
        EXPECT_NEAR(s.world.GetAngularVelocity(s.body).z, c.angularDv, 1e-5f) << int(c.mode);
        // One step only: spread-out forces do not carry over.
        s.world.Step(kDt);
        EXPECT_NEAR(s.world.GetVelocity(s.body).x, c.linearDv, 1e-5f) << int(c.mode);
    }
}

TEST(BodyForces, ForceAtAPointAlsoSpins) {
    FloatingBall s;
    // 1 N*s along +x applied 0.5 m above the centre: dv = 0.5, dw_z = -(0.5 * 1) / 0.2.
    s.world.AddForceAtPosition(s.body, {1, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
    ExpectVecNear(s.world.GetVelocity(s.body), {0.5f, 0, 0}, 1e-6f);
    ExpectVecNear(s.world.GetAngularVelocity(s.body), {0, 0, -2.5f}, 1e-5f);
    // Through the centre: no spin.
    FloatingBall t;
    t.world.AddForceAtPosition(t.body, {1, 0, 0}, {0, 0, 0}, ForceMode::VelocityChange);
    ExpectVecNear(t.world.GetVelocity(t.body), {1, 0, 0}, 1e-6f);
    ExpectVecNear(t.world.GetAngularVelocity(t.body), {}, 1e-6f);
}

TEST(BodyForces, KinematicBodiesIgnoreForces) {
    PhysicsWorld w;
    BodyId k = AddBox(w, {0, 0, 0}, {1, 1, 1}, 1.0f, BodyMotion::Kinematic);
    w.AddForce(k, {10, 0, 0}, ForceMode::VelocityChange);
    w.AddTorque(k, {0, 10, 0}, ForceMode::VelocityChange);
    w.SetVelocity(k, {3, 0, 0});
    StepN(w, 5);
    EXPECT_EQ(w.GetPosition(k), Vec3{});
    EXPECT_EQ(w.GetVelocity(k), Vec3{});
}

TEST(BodyDrag, VelocityScalesByOneMinusDragTimesDtEachStep) {
    struct Case {
        float linear, angular;
        int steps;
    };
    const Case cases[] = {{0, 0, 20}, {1, 0.5f, 20}, {10, 2, 7}, {49, 20, 3}, {60, 100, 2}};
    for (const Case &c : cases) {
        FloatingBall s;
        s.world.SetLinearDrag(s.body, c.linear);
        s.world.SetAngularDrag(s.body, c.angular);
        s.world.SetVelocity(s.body, {10, 0, 0});
        s.world.SetAngularVelocity(s.body, {0, 5, 0});
        StepN(s.world, c.steps);
        float lin = 10.0f * std::pow(Clamp01(1.0f - c.linear * kDt), float(c.steps));
        float ang = 5.0f * std::pow(Clamp01(1.0f - c.angular * kDt), float(c.steps));
        EXPECT_NEAR(s.world.GetVelocity(s.body).x, lin, 1e-4f * 10) << c.linear;
        EXPECT_NEAR(s.world.GetAngularVelocity(s.body).y, ang, 1e-4f * 5) << c.angular;
    }
}

TEST(BodyDrag, DefaultsFollowTheEngineThisImitates) {
    BodyDesc d;
    EXPECT_EQ(d.linearDrag, 0.0f);
    EXPECT_EQ(d.angularDrag, 0.05f);
    PhysicsWorld w;
    EXPECT_EQ(w.GetGravity(), (Vec3{0, -9.81f, 0}));
    // Free fall with no drag: v = g * t exactly as integrated.
    BodyId b = AddSphere(w, {0, 10, 0}, 0.5f);
    StepN(w, 10);
    EXPECT_NEAR(w.GetVelocity(b).y, -9.81f * 10 * kDt, 1e-4f);
}

namespace {

// Tumbles a box hard (spin, off-centre pushes, a bounce off a slanted track) and checks the
// constraint invariants after every step.
void TumbleAndCheck(uint32_t inMask, const Quat &inStart) {
    SCOPED_TRACE(inMask);
    PhysicsWorld w;
    std::vector<Vec2> ground{{-20, -2}, {0, -3}, {20, -1}};
    AddTrack(w, ground);
    BodyDesc bd;
    bd.mass = 3.0f;
    bd.position = {0.5f, 1.0f, 0.0f};
    bd.rotation = inStart;
    bd.constraints = inMask;
    bd.angularVelocity = {3, 4, 5};
    bd.velocity = {1, 2, 3};
    BodyId b = w.CreateBody(bd);
    ColliderDesc cd;
    cd.body = b;
    cd.size = {0.6f, 0.3f, 1.2f};
    w.CreateCollider(cd);

    const Vec3 p0 = w.GetPosition(b);
    const Quat q0 = w.GetRotation(b);
    uint32_t rotLocks = inMask & BodyConstraints::FreezeRotation;
    int freeAxis = -1;
    if (rotLocks == (BodyConstraints::FreezeRotationY | BodyConstraints::FreezeRotationZ)) freeAxis = 0;
    if (rotLocks == (BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ)) freeAxis = 1;
    if (rotLocks == (BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationY)) freeAxis = 2;
    auto axis = [](const Quat &inQ, int inI) {
        Vec3 e;
        e[inI] = 1;
        return inQ * e;
    };
    float turned = 0.0f;
    for (int i = 0; i < 300; ++i) {
        float s = float(i);
        w.AddForceAtPosition(b, {40 * std::sin(s), 30 * std::cos(1.3f * s), 50 * std::sin(0.7f * s)},
                             w.GetPosition(b) + Vec3{0.3f, 0.1f, 0.5f});
        w.AddTorque(b, {std::cos(s), std::sin(s), 0.5f});
        w.Step(kDt);
        Vec3 p = w.GetPosition(b);
        Quat q = w.GetRotation(b);
        Vec3 wv = w.GetAngularVelocity(b);
        ASSERT_TRUE(IsFinite(p) && IsFinite(wv));
        // Position locks: world axes.
        if (inMask & BodyConstraints::FreezePositionX) { ASSERT_EQ(p.x, p0.x) << i; }
        if (inMask & BodyConstraints::FreezePositionY) { ASSERT_EQ(p.y, p0.y) << i; }
        if (inMask & BodyConstraints::FreezePositionZ) { ASSERT_EQ(p.z, p0.z) << i; }
        // Rotation locks: no spin about a frozen own axis.
        for (int a = 0; a < 3; ++a)
            if (inMask & (BodyConstraints::FreezeRotationX << a)) { ASSERT_NEAR(Dot(wv, axis(q, a)), 0.0f, 1e-4f) << i; }
        if (freeAxis >= 0) ExpectVecNear(axis(q, freeAxis), axis(q0, freeAxis), 2e-3f);
        if (rotLocks == BodyConstraints::FreezeRotation) { ASSERT_LT(Angle(q, q0), 0.01f) << i; }
        turned = std::max(turned, Angle(q, q0));
    }
    // The scenario is violent enough that free degrees of freedom really moved.
    if (rotLocks != BodyConstraints::FreezeRotation) { EXPECT_GT(turned, 30.0f); }
    if (!(inMask & BodyConstraints::FreezePositionY)) { EXPECT_GT(std::fabs(w.GetPosition(b).y - p0.y), 0.5f); }
}

} // namespace

TEST(BodyConstraintsMask, LocksHoldWhileTumbling) {
    const Quat facingX = Quat::Euler(0, 90, 0);
    const Quat odd = Quat::Euler(30, 40, 50);
    TumbleAndCheck(BodyConstraints::RideInPlane, facingX); // 104: the ride
    TumbleAndCheck(112, odd);                               // all rotation
    TumbleAndCheck(BodyConstraints::FreezeAll, odd);        // 126: ragdoll parked
    TumbleAndCheck(BodyConstraints::FreezePosition, odd);   // position only
    // Own axes, not world axes: on a tilted body only its own z may turn.
    TumbleAndCheck(BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationY, odd);
    TumbleAndCheck(BodyConstraints::FreezeRotationX, odd);
}

TEST(BodyConstraintsMask, RideMaskPitchesInThePlaneAboutOwnX) {
    PhysicsWorld w{PhysicsWorldDesc{{0, 0, 0}}};
    BodyDesc bd;
    bd.rotation = Quat::Euler(0, 90, 0);
    bd.constraints = BodyConstraints::RideInPlane;
    bd.angularDrag = 0;
    BodyId b = w.CreateBody(bd);
    ColliderDesc cd;
    cd.body = b;
    w.CreateCollider(cd);
    // A spin about world y, z and x: only the part about the own x axis (= world -z) survives.
    w.SetAngularVelocity(b, {1, 2, 3});
    ExpectVecNear(w.GetAngularVelocity(b), {0, 0, 3}, 1e-5f);
    w.SetVelocity(b, {1, 2, 3});
    ExpectVecNear(w.GetVelocity(b), {1, 2, 0}, 1e-6f);
    StepN(w, 25);
    // 0.5 s at 3 rad/s about +z: nose (own +z = world +x) turns up toward +y.
    Vec3 nose = w.GetRotation(b) * Vec3::Forward();
    ExpectVecNear(nose, {std::cos(1.5f), std::sin(1.5f), 0}, 1e-3f);
    EXPECT_NEAR((w.GetRotation(b) * Vec3::Right()).z, -1.0f, 1e-5f);
}

TEST(BodyExplosion, PushesAwayAndUpWithFalloff) {
    struct Case {
        const char *name;
        Vec3 bodyPos;
        Vec3 centre;
        float radius, upwards;
        Vec3 expectedDv; // 1 kg cube of 1 m, impulse mode, force 10
    };
    const float s = std::sqrt(2.5f * 2.5f + 1.0f);
    const Case cases[] = {
        // Closest point (2.5, 0, 0) at 2.5 m of a 10 m blast: 75 % of the force along +x.
        {"side", {3, 0, 0}, {0, 0, 0}, 10, 0, {7.5f, 0, 0}},
        // The lowered centre tilts the push upward; the falloff still uses the real distance.
        {"upwards", {3, 0, 0}, {0, 0, 0}, 10, 1, Vec3{2.5f, 1, 0} * (7.5f / s)},
        {"outside", {15, 0, 0}, {0, 0, 0}, 10, 0, {0, 0, 0}},
        {"no radius is full force", {50.5f, 0, 0}, {0, 0, 0}, 0, 0, {10, 0, 0}},
        // A crash: the blast at the body's own position with 0.2 up: straight up, full strength.
        {"own centre", {4, 2, 0}, {4, 2, 0}, 20, 0.2f, {0, 10, 0}},
        {"own centre, no direction", {4, 2, 0}, {4, 2, 0}, 20, 0, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        PhysicsWorld w{PhysicsWorldDesc{{0, 0, 0}}};
        BodyId b = AddBox(w, c.bodyPos, {1, 1, 1});
        w.AddExplosionForce(b, 10, c.centre, c.radius, c.upwards, ForceMode::Impulse);
        SCOPED_TRACE(c.name);
        ExpectVecNear(w.GetVelocity(b), c.expectedDv, 1e-4f);
    }
}

TEST(BodyExplosion, ActsAtTheClosestPointSoOffCentreBodiesSpin) {
    PhysicsWorld w{PhysicsWorldDesc{{0, 0, 0}}};
    BodyId b = AddBox(w, {3, 0.8f, 0}, {1, 1, 1});
    w.AddExplosionForce(b, 10, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    // Closest point (2.5, 0.3, 0) is below and behind the centre: the push turns it counter-clockwise.
    EXPECT_GT(w.GetAngularVelocity(b).z, 0.1f);
    // Force mode: spread over the next step, same direction.
    PhysicsWorld w2;
    BodyId b2 = AddBox(w2, {3, 0, 0}, {1, 1, 1});
    w2.SetUseGravity(b2, false);
    w2.AddExplosionForce(b2, 1000, {0, 0, 0}, 20, 0.2f);
    w2.Step(kDt);
    EXPECT_GT(w2.GetVelocity(b2).x, 0.0f);
    EXPECT_GT(w2.GetVelocity(b2).y, 0.0f);
}

TEST(BodyCenterOfMass, AutomaticFromShapesAndInertiaAboutIt) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.mass = 3.0f;
    BodyId b = w.CreateBody(bd);
    ColliderDesc a;
    a.body = b;
    a.size = {1, 1, 1};
    w.CreateCollider(a);
    ColliderDesc big = a;
    big.size = {2, 1, 1}; // twice the volume
    big.position = {3, 0, 0};
    ColliderId bigId = w.CreateCollider(big);
    // Volume-weighted: (0 * 1 + 3 * 2) / 3 = 2.
    ExpectVecNear(w.GetCenterOfMass(b), {2, 0, 0}, 1e-5f);
    // Masses 1 and 2 kg; about y: 1/12 (1+1) + 1*4 + 2/12 (4+1) + 2*1 = 6.9833.
    EXPECT_NEAR(w.GetInertiaTensor(b).y, 1.0f / 6 + 4 + 10.0f / 12 + 2, 1e-4f);
    // Set by hand it stays put; reset, it follows the shapes again.
    w.SetCenterOfMass(b, {1, 1, 0});
    ExpectVecNear(w.GetCenterOfMass(b), {1, 1, 0}, 1e-6f);
    w.ResetCenterOfMass(b);
    ExpectVecNear(w.GetCenterOfMass(b), {2, 0, 0}, 1e-5f);
    // Removing a part moves the automatic centre, the pose stays.
    Vec3 pos = w.GetPosition(b);
    w.SetColliderEnabled(bigId, false);
    ExpectVecNear(w.GetCenterOfMass(b), {0, 0, 0}, 1e-5f);
    ExpectVecNear(w.GetPosition(b), pos, 1e-6f);
}

TEST(BodyCenterOfMass, MovingItKeepsPoseAndMotion) {
    PhysicsWorld w{PhysicsWorldDesc{{0, 0, 0}}};
    BodyId b = AddBox(w, {1, 2, 0}, {2, 1, 1});
    w.SetRotation(b, Quat::Euler(0, 0, 30));
    w.SetVelocity(b, {1, 0, 0});
    w.SetAngularVelocity(b, {0, 0, 2});
    Vec3 originVelocity = w.GetPointVelocity(b, w.GetPosition(b));
    Vec3 tipVelocity = w.GetPointVelocity(b, {2, 2, 0});
    w.SetCenterOfMass(b, {0.8f, 0, 0});
    ExpectVecNear(w.GetPosition(b), {1, 2, 0}, 1e-5f);
    ExpectVecNear(w.GetPointVelocity(b, w.GetPosition(b)), originVelocity, 1e-5f);
    ExpectVecNear(w.GetPointVelocity(b, {2, 2, 0}), tipVelocity, 1e-5f);
    ExpectVecNear(w.GetWorldCenterOfMass(b), Vec3{1, 2, 0} + Quat::Euler(0, 0, 30) * Vec3{0.8f, 0, 0}, 1e-5f);
    // Inertia about the new point: box 2x1x1 of 1 kg about z = 5/12 + 0.64.
    EXPECT_NEAR(w.GetInertiaTensor(b).z, 5.0f / 12 + 0.64f, 1e-4f);
}

TEST(BodyCenterOfMass, SettingTheSameValueEveryStepChangesNothing) {
    // The game sets the centre of mass every step; an unchanged value must not disturb the
    // simulation at all (no contact reset, no re-registration): bit-identical to not setting it.
    auto run = [](bool inSetEveryStep) {
        PhysicsWorld w;
        AddStaticBox(w, {0, -0.5f, 0}, {20, 1, 20});
        BodyId b = AddBox(w, {0, 1, 0}, {1, 0.5f, 2});
        w.SetCenterOfMass(b, {0, -0.1f, 0.3f});
        w.SetVelocity(b, {2, 0, 1});
        for (int i = 0; i < 120; ++i) {
            if (inSetEveryStep) w.SetCenterOfMass(b, {0, -0.1f, 0.3f});
            w.Step(kDt);
        }
        BodyId list[] = {b};
        return HashBodies(w, list);
    };
    EXPECT_EQ(run(false), run(true));
}

TEST(BodyContinuousCollision, FastThinBodyStopsOnATrackInsteadOfTunnelling) {
    auto drop = [](bool inContinuous) {
        PhysicsWorld w;
        AddTrack(w, FlatProfile(-10, 10));
        BodyDesc bd;
        bd.position = {0, 3, 0};
        bd.velocity = {0, -40, 0}; // 0.8 m per step against a 0.1 m thick plate
        bd.continuousCollision = inContinuous;
        BodyId b = w.CreateBody(bd);
        ColliderDesc cd;
        cd.body = b;
        cd.size = {1, 0.1f, 1};
        cd.position = {0, 0.2f, 0}; // off the origin, so the body is a compound with an offset
        w.CreateCollider(cd);
        StepN(w, 30);
        return w.GetPosition(b).y;
    };
    EXPECT_LT(drop(false), -1.0f);
    EXPECT_NEAR(drop(true), -0.15f, 0.05f);
}

TEST(BodySettings, GravityMotionAndCollisionDetectionCanChangeLive) {
    PhysicsWorld w;
    AddStaticBox(w, {0, -0.5f, 0}, {20, 1, 20});
    BodyId b = AddSphere(w, {0, 0.5f, 0}, 0.5f);
    StepN(w, 20);
    ASSERT_NEAR(w.GetPosition(b).y, 0.5f, 0.01f);

    // Sideways gravity drags it along the ground.
    w.SetGravity({3, -9.81f, 0});
    EXPECT_EQ(w.GetGravity(), (Vec3{3, -9.81f, 0}));
    StepN(w, 25);
    EXPECT_GT(w.GetVelocity(b).x, 0.5f);
    w.SetGravity({0, -9.81f, 0});

    // Kinematic: gravity and contacts no longer move it; dynamic again: it falls.
    w.SetPosition(b, {0, 3, 0});
    w.SetMotion(b, BodyMotion::Kinematic);
    EXPECT_EQ(w.GetMotion(b), BodyMotion::Kinematic);
    StepN(w, 25);
    ExpectVecNear(w.GetPosition(b), {0, 3, 0}, 1e-6f);
    w.SetMotion(b, BodyMotion::Dynamic);
    StepN(w, 25);
    EXPECT_LT(w.GetPosition(b).y, 2.0f);

    // Without collision detection it falls through the ground and nothing is reported, yet it
    // still simulates; switched back on below the ground it stays apart from it.
    StepN(w, 100);
    ASSERT_NEAR(w.GetPosition(b).y, 0.5f, 0.01f);
    w.SetDetectCollisions(b, false);
    bool reported = false;
    for (int i = 0; i < 50; ++i) {
        w.Step(kDt);
        for (const CollisionEvent &e : w.GetCollisionEvents()) reported |= e.phase != ContactPhase::Exit;
    }
    EXPECT_FALSE(reported);
    EXPECT_LT(w.GetPosition(b).y, -3.0f);
    EXPECT_NEAR(w.GetVelocity(b).y, -9.81f * 50 * kDt + 0.0f, 0.3f);
    w.SetDetectCollisions(b, true);
    w.SetUseGravity(b, false);
    w.SetVelocity(b, {});
    StepN(w, 10);
    EXPECT_LT(w.GetPosition(b).y, -3.0f);
    EXPECT_FALSE(w.GetUseGravity(b));
}
