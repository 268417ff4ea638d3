/*
 * Puts joints under gravity, torque or an impulse, steps the world and compares the resulting
 * poses with the limits in the joint description. Loads given as torques are reapplied before
 * every step, so a body is still being pushed against its stop when its angle is measured. Other
 * tests cover breaking under load, refused descriptions, removal along with a body, and a whole
 * ragdoll held together by its joints.
 */
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScenes.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using namespace eng::physics_test;

namespace {

// Angle in degrees of `inQ` about `inAxis` (swing-twist split).
float TwistDegrees(const Quat &inQ, const Vec3 &inAxis) {
    // The axis must have unit length. A 90 degree turn about z has z = w = 0.7071, so atan2 gives
    // 45 degrees and doubling it gives 90.
    Vec3 v{inQ.x, inQ.y, inQ.z};
    float along = Dot(v, inAxis);
    return 2.0f * std::atan2(along, inQ.w) * kRadToDeg;
}

} // namespace

TEST(Joints, FixedJointToTheWorldHoldsAgainstGravity) {
    PhysicsWorld w;
    BodyId b = AddBox(w, {0, 5, 0}, {1, 1, 1}, 10);
    JointDesc jd;
    jd.type = JointType::Fixed;
    jd.body = b;
    // The anchor is an offset in the body's own frame, here the world point (0, 5.5, 0). With no
    // connected body set, the other end of the joint is the world.
    jd.anchor = {0, 0.5f, 0};
    ASSERT_TRUE(w.CreateJoint(jd));
    StepN(w, 100);
    ExpectVecNear(w.GetPosition(b), {0, 5, 0}, 0.01f);
    EXPECT_LT(Angle(w.GetRotation(b), Quat{}), 0.5f);
}

TEST(Joints, HingeTurnsOnlyAboutItsAxisAndStopsAtItsLimits) {
    struct Case {
        float minAngle, maxAngle, torque;
        float expectStop;
    };
    // The sign of the torque picks the stop: with limits -30 and 45, +20 ends at 45 and -20 at
    // -30. The last case starts exactly on its lower limit.
    const Case cases[] = {{-30, 45, 20, 45}, {-30, 45, -20, -30}, {0, 90, 20, 90}};
    for (const Case &c : cases) {
        PhysicsWorld w{PhysicsWorldDesc{{0, 0, 0}}};
        BodyId b = AddBox(w, {0, 0, 0}, {1, 0.2f, 0.2f}, 1);
        JointDesc jd;
        jd.type = JointType::Hinge;
        jd.body = b;
        jd.axis = {0, 0, 1};
        jd.useLimits = true;
        jd.minAngle = c.minAngle;
        jd.maxAngle = c.maxAngle;
        ASSERT_TRUE(w.CreateJoint(jd));
        for (int i = 0; i < 150; ++i) {
            // The x and y parts try to tip the box off its hinge axis; the joint has to absorb
            // them while z turns it.
            w.AddTorque(b, {3, -2, c.torque});
            w.Step(kDt);
            // Checked after every step, so a tilt that later recovers still fails. A z component
            // of 0.998 corresponds to about 3.6 degrees.
            Quat q = w.GetRotation(b);
            // Turning about z only: the z axis stays put.
            ASSERT_NEAR((q * Vec3::Forward()).z, 1.0f, 2e-3f) << i;
        }
        ExpectVecNear(w.GetPosition(b), {}, 0.01f);
        EXPECT_NEAR(TwistDegrees(w.GetRotation(b), {0, 0, 1}), c.expectStop, 3.0f) << c.minAngle << " " << c.maxAngle;
    }
}

TEST(Joints, ConeTwistKeepsAsymmetricTwistAndSwingLimits) {
    struct Case {
        Vec3 torque;
        float expectTwist;
        float maxSwing;
    };
    // Twist about x within [-10, 60]; swing1 20 degrees about the swing axis y, swing2 45 degrees
    // about x cross y = z.
    const Case cases[] = {{{15, 0, 0}, 60, 1}, {{-15, 0, 0}, -10, 1}, {{0, 15, 0}, 0, 20}, {{0, 0, 15}, 0, 45}};
    for (const Case &c : cases) {
        PhysicsWorld w{PhysicsWorldDesc{{0, 0, 0}}};
        BodyId b = AddBox(w, {0, 0, 0}, {1, 0.3f, 0.3f}, 1);
        JointDesc jd;
        jd.type = JointType::ConeTwist;
        jd.body = b;
        // The joint sits at one end of the box, so a swing also moves the centre. That is why the
        // last check rebuilds the anchor point from position and rotation.
        jd.anchor = {-0.5f, 0, 0};
        jd.axis = {1, 0, 0};
        jd.swingAxis = {0, 1, 0};
        jd.lowTwistLimit = -10;
        jd.highTwistLimit = 60;
        jd.swing1Limit = 20;
        jd.swing2Limit = 45;
        ASSERT_TRUE(w.CreateJoint(jd));
        for (int i = 0; i < 150; ++i) {
            w.AddTorque(b, c.torque);
            w.Step(kDt);
        }
        Quat q = w.GetRotation(b);
        // Twisting about x leaves the x axis where it is, so the angle between the turned axis and
        // world x measures swing alone.
        Vec3 axis = q * Vec3::Right();
        // Rounding can push the component just past 1, where acos returns NaN.
        float swing = std::acos(Clamp(axis.x, -1.0f, 1.0f)) * kRadToDeg;
        EXPECT_LE(swing, c.maxSwing + 3.0f);
        // A maxSwing of 1 marks the pure twist cases, which have no swing to reach. For 20 the
        // swing must lie above 15 and at most 23 degrees.
        if (c.maxSwing > 1) {
            EXPECT_GT(swing, c.maxSwing - 5.0f);
        }
        // Zero marks the swing cases, whose twist is not checked.
        if (c.expectTwist != 0) {
            EXPECT_NEAR(TwistDegrees(q, {1, 0, 0}), c.expectTwist, 4.0f);
        }
        // The anchor stays on the world point it started at.
        ExpectVecNear(w.GetPosition(b) + q * Vec3{-0.5f, 0, 0}, {-0.5f, 0, 0}, 0.02f);
    }
}

TEST(Joints, BreakableJointBreaksOnceUnderLoad) {
    PhysicsWorld w;
    BodyId light = AddBox(w, {-2, 5, 0}, {0.5f, 0.5f, 0.5f}, 1);
    BodyId heavy = AddBox(w, {2, 5, 0}, {0.5f, 0.5f, 0.5f}, 100);
    JointDesc jd;
    jd.type = JointType::Fixed;
    jd.anchor = {0, 0.25f, 0};
    jd.breakForce = 100; // more than 1 kg weighs, less than 100 kg
    jd.body = light;
    // The same description serves both joints; only the body changes before the second call, so
    // anchor and break force are equal.
    JointId holdsLight = w.CreateJoint(jd);
    jd.body = heavy;
    JointId holdsHeavy = w.CreateJoint(jd);
    int brokenReports = 0;
    for (int i = 0; i < 50; ++i) {
        w.Step(kDt);
        // The list is read after every step and the reports are added up, so a total of 1 also
        // proves that a broken joint is not listed again on later steps.
        for (JointId j : w.GetBrokenJoints()) {
            EXPECT_EQ(j, holdsHeavy);
            ++brokenReports;
        }
    }
    EXPECT_EQ(brokenReports, 1);
    EXPECT_TRUE(w.IsJointBroken(holdsHeavy));
    EXPECT_FALSE(w.IsJointBroken(holdsLight));
    EXPECT_NEAR(w.GetPosition(light).y, 5.0f, 0.02f);
    EXPECT_LT(w.GetPosition(heavy).y, 2.0f);
}

TEST(Joints, RefusesBadDescriptionsAndDiesWithItsBodies) {
    PhysicsWorld w;
    BodyId a = AddBox(w, {0, 0, 0}, {1, 1, 1});
    BodyId k = AddBox(w, {3, 0, 0}, {1, 1, 1}, 1, BodyMotion::Kinematic);
    JointDesc self;
    self.body = a;
    self.connectedBody = a;
    EXPECT_FALSE(w.CreateJoint(self));
    // A kinematic body does not respond to forces and neither does the world, so no end of this
    // joint could move. Paired with the dynamic body below, the same kinematic body is accepted.
    JointDesc kinematicToWorld;
    kinematicToWorld.body = k;
    EXPECT_FALSE(w.CreateJoint(kinematicToWorld));
    JointDesc ok;
    ok.body = a;
    ok.connectedBody = k;
    JointId j = w.CreateJoint(ok);
    ASSERT_TRUE(w.IsValid(j));
    // Destroys the connected side, not the body the joint was described on; either way the joint
    // must go, and the remaining body then falls.
    w.DestroyBody(k);
    EXPECT_FALSE(w.IsValid(j));
    StepN(w, 5);
    EXPECT_LT(w.GetPosition(a).y, 0.0f);
}

TEST(Joints, RagdollCollapsesOnTheTrackInOnePiece) {
    PhysicsWorld w;
    AddTrack(w, FlatProfile(-20, 20), 5.0f);
    Ragdoll rd = AddRagdoll(w, {0, 1.2f, 0});
    // AddRagdoll adds pelvis, chest and head, then four limb parts per side: 3 + 2 * 4 = 11.
    // Everything but the pelvis has one joint to its parent, giving 10. The indices 0, 1 and 2
    // used below rely on that order.
    ASSERT_EQ(rd.bodies.size(), 11u);
    ASSERT_EQ(rd.joints.size(), 10u);
    for (JointId j : rd.joints) ASSERT_TRUE(w.IsValid(j));
    // Knock it over.
    w.AddForce(rd.bodies[1], {300, 0, 120}, ForceMode::Impulse);
    // Starts above the head's initial height of 1.2 + 0.62 = 1.82 m, so the first sample replaces
    // it.
    float lowestHead = 10;
    for (int i = 0; i < 250; ++i) {
        w.Step(kDt);
        for (BodyId b : rd.bodies) {
            ASSERT_TRUE(IsFinite(w.GetPosition(b)));
            // Thin limbs under a heavy chain may sink a little, never through.
            ASSERT_GT(w.GetPosition(b).y, -0.1f) << "fell through the track";
        }
        lowestHead = std::min(lowestHead, w.GetPosition(rd.bodies[2]).y);
    }
    EXPECT_LT(lowestHead, 0.5f);
    // At rest and still joined: each limb stays next to its parent.
    for (BodyId b : rd.bodies) {
        EXPECT_LT(w.GetVelocity(b).Length(), 0.3f);
        EXPECT_GT(w.GetPosition(b).y, 0.02f);
    }
    // Head and chest start 0.32 m apart, pelvis and chest 0.3 m, so these bounds leave room for
    // bending but not for a separated joint.
    EXPECT_LT((w.GetPosition(rd.bodies[2]) - w.GetPosition(rd.bodies[1])).Length(), 0.45f);
    EXPECT_LT((w.GetPosition(rd.bodies[0]) - w.GetPosition(rd.bodies[1])).Length(), 0.4f);
}
