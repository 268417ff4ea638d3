/*
 * Exercises the life cycle of physics handles: null ones, ones whose object was destroyed, and
 * ones whose slot has been taken by a new object. A handle carries a slot index and a generation,
 * and the tests require calls through an outdated handle to change nothing and return defaults.
 * The last test covers collider descriptions that must be refused with a null handle and one
 * logged error.
 */
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace eng;
using namespace eng::physics_test;

TEST(PhysicsHandles, NullHandlesAreInvalidEverywhere) {
    PhysicsWorld w;
    EXPECT_FALSE(w.IsValid(BodyId{}));
    EXPECT_FALSE(w.IsValid(ColliderId{}));
    EXPECT_FALSE(w.IsValid(JointId{}));
    EXPECT_FALSE(w.IsValid(WheelId{}));
    EXPECT_EQ(w.GetWheel(WheelId{}), nullptr);
    // A body made in slot 0 must not make the null handle valid.
    BodyId b = w.CreateBody({});
    // Confirms that the body really sits in slot 0; otherwise the check on the null handle below
    // would prove nothing.
    EXPECT_EQ(b.Slot(), 0u);
    EXPECT_FALSE(w.IsValid(BodyId{}));
    EXPECT_TRUE(w.IsValid(b));
}

TEST(PhysicsHandles, DestroyingABodyStalesEverythingOnIt) {
    PhysicsWorld w;
    BodyId a = AddBox(w, {0, 0, 0}, {1, 1, 1});
    BodyId other = AddBox(w, {0, 3, 0}, {1, 1, 1});
    ColliderDesc trig;
    trig.body = a;
    trig.isTrigger = true;
    ColliderId trigger = w.CreateCollider(trig);
    WheelId wheel = w.CreateWheel(a, {});
    JointDesc jd;
    jd.body = a;
    jd.connectedBody = other;
    JointId joint = w.CreateJoint(jd);
    // Everything must be valid beforehand, so that the failures below can only come from
    // destroying the body.
    ASSERT_TRUE(w.IsValid(trigger) && w.IsValid(wheel) && w.IsValid(joint));

    w.DestroyBody(a);
    EXPECT_FALSE(w.IsValid(a));
    EXPECT_FALSE(w.IsValid(trigger));
    EXPECT_FALSE(w.IsValid(wheel));
    EXPECT_EQ(w.GetWheel(wheel), nullptr);
    EXPECT_FALSE(w.IsValid(joint));
    EXPECT_TRUE(w.IsValid(other));
    EXPECT_EQ(w.GetBodyCount(), 1u);
    // The survivor still simulates normally.
    StepN(w, 10);
    EXPECT_LT(w.GetPosition(other).y, 3.0f);
}

TEST(PhysicsHandles, StaleIdsAreNoOpsWithDefaults) {
    PhysicsWorld w;
    // The position is not zero, so reading zero after the destroy shows a default and not data
    // left in the slot.
    BodyId a = AddBox(w, {1, 2, 3}, {1, 1, 1});
    ColliderId c = AddStaticBox(w, {0, -5, 0}, {10, 1, 10}, false, 7);
    w.DestroyBody(a);
    w.DestroyCollider(c);

    // Every body call with the stale id leaves nothing behind and reads defaults.
    w.SetPosition(a, {5, 5, 5});
    w.SetVelocity(a, {1, 0, 0});
    w.AddForce(a, {1, 0, 0}, ForceMode::Impulse);
    w.AddExplosionForce(a, 10, {}, 5);
    w.SetCenterOfMass(a, {1, 0, 0});
    w.SetConstraints(a, BodyConstraints::FreezeAll);
    w.DestroyBody(a);
    EXPECT_EQ(w.GetPosition(a), Vec3{});
    EXPECT_EQ(w.GetVelocity(a), Vec3{});
    EXPECT_EQ(w.GetRotation(a), Quat{});
    EXPECT_EQ(w.GetMass(a), 0.0f);
    EXPECT_EQ(w.GetBodyUserData(a), 0u);
    EXPECT_EQ(w.GetDynamics(a).inverseMass, 0.0f);

    // Enabling is attempted before the state is read, so the false result below shows that the
    // call did not revive the collider.
    w.SetColliderEnabled(c, true);
    w.SetColliderLayer(c, 3);
    w.DestroyCollider(c);
    EXPECT_FALSE(w.IsColliderEnabled(c));
    EXPECT_EQ(w.GetColliderUserData(c), 0u);
    EXPECT_FALSE(w.GetColliderBody(c));

    // Creating something on a destroyed body returns a null handle, which converts to false.
    EXPECT_FALSE(w.CreateWheel(a, {}));
    EXPECT_EQ(w.GetBodyCount(), 0u);
    // Stepping the emptied world would expose a reference to the destroyed body or collider that
    // was left behind.
    StepN(w, 3);
}

TEST(PhysicsHandles, ReusedSlotGetsANewGeneration) {
    PhysicsWorld w;
    BodyId a = w.CreateBody({});
    w.DestroyBody(a);
    BodyId b = w.CreateBody({});
    // The index is the same because the freed slot is used again, so only the generation tells the
    // old handle from the new one.
    EXPECT_EQ(a.index, b.index);
    EXPECT_NE(a.generation, b.generation);
    EXPECT_FALSE(w.IsValid(a));
    EXPECT_TRUE(w.IsValid(b));
    // Calls through the old handle must not reach the new body.
    w.SetPosition(a, {9, 9, 9});
    // The new body is still at the origin; had the write gone by index alone, it would be at (9,
    // 9, 9).
    EXPECT_EQ(w.GetPosition(b), Vec3{});
}

TEST(PhysicsHandles, UnusableCollidersAreRefusedWithALoggedError) {
    PhysicsWorld w;
    BodyId body = w.CreateBody({});
    BodyId stale = w.CreateBody({});
    w.DestroyBody(stale);
    std::vector<Vec3> verts{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // With three vertices the valid indices are 0 to 2, so 3 is one past the end. The last list
    // has two entries, which is not a multiple of three.
    std::vector<uint32_t> good{0, 1, 2}, outOfRange{0, 1, 3}, notTriangles{0, 1};
    Vec3 nan{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    std::vector<Vec3> badVerts{{0, 0, 0}, nan, {0, 0, 1}};

    struct Case {
        const char *name;
        ColliderDesc desc;
    };
    // The description stores spans, not copies, so the vectors above must outlive the case table
    // and the calls that use it.
    auto mesh = [&](std::span<const Vec3> inV, std::span<const uint32_t> inI, BodyId inBody) {
        ColliderDesc d;
        d.shape = ColliderShape::TriangleMesh;
        d.vertices = inV;
        d.indices = inI;
        d.body = inBody;
        return d;
    };
    ColliderDesc onStale;
    onStale.body = stale;
    const Case cases[] = {
        {"mesh on a body", mesh(verts, good, body)},
        {"index out of range", mesh(verts, outOfRange, {})},
        {"indices not triangles", mesh(verts, notTriangles, {})},
        {"no indices", mesh(verts, {}, {})},
        {"non-finite vertex", mesh(badVerts, good, {})},
        {"destroyed body", onStale},
    };
    for (const Case &c : cases) {
        // A fresh capture for each case keeps the counts separate: one refusal must log exactly
        // one error, not zero and not several.
        LogCapture log;
        EXPECT_FALSE(w.CreateCollider(c.desc)) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
    }
    // The same vertices and indices succeed without a body, so the refusals above come from the
    // one thing changed in each case.
    EXPECT_TRUE(w.CreateCollider(mesh(verts, good, {})));
}
