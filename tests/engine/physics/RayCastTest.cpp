#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScenes.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::physics_test;

namespace {

// A column of things above a track, the ray shot straight down through all of them:
//   y = 6 trigger, y = 4 box body on layer 3, y = 2 a second box body, y = 0 track.
struct Column {
    PhysicsWorld world;
    ColliderId track, trigger, upperBox, lowerBox;
    BodyId upper, lower;
    Column() {
        track = AddTrack(world, FlatProfile(-10, 10), 2.0f, 1.0f, 40);
        trigger = AddStaticBox(world, {0, 6, 0}, {1, 1, 1}, true, 30);
        upper = AddBox(world, {0, 4, 0}, {1, 1, 1}, 1, BodyMotion::Kinematic, 20);
        upperBox = ColliderId{3, 1};
        world.SetColliderLayer(upperBox, 3);
        lower = AddBox(world, {0, 2, 0}, {1, 1, 1}, 1, BodyMotion::Kinematic, 10);
        lowerBox = ColliderId{4, 1};
    }
    bool Down(const RayFilter &inFilter, RayHit &outHit, float inMax = 20.0f) {
        return world.RayCast({0, 10, 0}, {0, -1, 0}, inMax, inFilter, outHit);
    }
};

} // namespace

TEST(RayCast, ClosestHitWithPointNormalDistanceAndOwner) {
    Column c;
    RayHit hit;
    ASSERT_TRUE(c.Down({}, hit));
    // The trigger is skipped by default; the upper box's top is at 4.5.
    EXPECT_EQ(hit.collider, c.upperBox);
    EXPECT_EQ(hit.body, c.upper);
    EXPECT_EQ(hit.colliderUserData, 20u);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    ExpectVecNear(hit.point, {0, 4.5f, 0}, 1e-3f);
    ExpectVecNear(hit.normal, {0, 1, 0}, 1e-4f);
    // Too short to reach it.
    EXPECT_FALSE(c.Down({}, hit, 5.4f));
}

TEST(RayCast, FilterSkipsTriggersLayersAndTheIgnoredBody) {
    struct Case {
        const char *name;
        RayFilter filter;
        int expect; // 0 trigger, 1 upper, 2 lower, 3 track
    };
    Column c;
    RayFilter withTriggers;
    withTriggers.ignoreTriggers = false;
    RayFilter noLayer3;
    noLayer3.layerMask = ~(1u << 3);
    RayFilter ignoreUpper;
    ignoreUpper.ignoreBody = c.upper;
    RayFilter ignoreBoth = noLayer3;
    ignoreBoth.ignoreBody = c.lower;
    RayFilter onlyLayer3;
    onlyLayer3.layerMask = 1u << 3;
    const Case cases[] = {
        {"triggers included", withTriggers, 0}, {"layer mask", noLayer3, 2},   {"ignored body", ignoreUpper, 2},
        {"mask and body", ignoreBoth, 3},       {"only layer 3", onlyLayer3, 1},
    };
    const ColliderId expected[] = {c.trigger, c.upperBox, c.lowerBox, c.track};
    for (const Case &k : cases) {
        RayHit hit;
        ASSERT_TRUE(c.Down(k.filter, hit)) << k.name;
        EXPECT_EQ(hit.collider, expected[k.expect]) << k.name;
    }
}

TEST(RayCast, SeesBodiesWhereTheyAreNowAndSkipsWhatIsNotThere) {
    Column c;
    RayHit hit;
    // Moved away before any step: the ray must use the new position at once.
    c.world.SetPosition(c.upper, {5, 4, 0});
    c.world.SetPosition(c.lower, {5, 2, 0});
    ASSERT_TRUE(c.Down({}, hit));
    EXPECT_EQ(hit.collider, c.track);
    // A falling body is found where the step left it.
    BodyId ball = AddSphere(c.world, {0, 8, 0}, 0.5f);
    StepN(c.world, 10);
    ASSERT_TRUE(c.Down({}, hit));
    EXPECT_EQ(hit.body, ball);
    EXPECT_NEAR(hit.point.y, c.world.GetPosition(ball).y + 0.5f, 2e-3f);
    // Disabled colliders and bodies without collision detection are not there for rays.
    c.world.SetDetectCollisions(ball, false);
    ASSERT_TRUE(c.Down({}, hit));
    EXPECT_EQ(hit.collider, c.track);
    c.world.SetColliderEnabled(c.track, false);
    EXPECT_FALSE(c.Down({}, hit));
}

TEST(RayCast, CompoundPartsAndMeshBackFaces) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.motion = BodyMotion::Kinematic;
    BodyId b = w.CreateBody(bd);
    ColliderDesc left;
    left.body = b;
    left.position = {-1, 0, 0};
    left.userData = 1;
    ColliderId leftId = w.CreateCollider(left);
    ColliderDesc right = left;
    right.position = {1, 0, 0};
    right.shape = ColliderShape::Sphere;
    right.userData = 2;
    ColliderId rightId = w.CreateCollider(right);
    RayHit hit;
    ASSERT_TRUE(w.RayCast({1, 5, 0}, {0, -1, 0}, 10, {}, hit));
    EXPECT_EQ(hit.collider, rightId);
    EXPECT_NEAR(hit.point.y, 0.5f, 2e-3f);
    ASSERT_TRUE(w.RayCast({-1, 5, 0}, {0, -1, 0}, 10, {}, hit));
    EXPECT_EQ(hit.collider, leftId);
    EXPECT_EQ(hit.colliderUserData, 1u);

    // A track is hit from below too, with the normal facing the ray.
    AddTrack(w, FlatProfile(-10, 10, -3.0f));
    ASSERT_TRUE(w.RayCast({5, -6, 0}, {0, 1, 0}, 10, {}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    ExpectVecNear(hit.normal, {0, -1, 0}, 1e-4f);
    // Direction need not be normalised; zero direction or length finds nothing.
    ASSERT_TRUE(w.RayCast({5, 0, 0}, {0, -7, 0}, 10, {}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_FALSE(w.RayCast({5, 0, 0}, {0, 0, 0}, 10, {}, hit));
    EXPECT_FALSE(w.RayCast({5, 0, 0}, {0, -1, 0}, 0, {}, hit));
}

TEST(RayCast, FindsABodyThatBouncedOutOfItsPredictedPath) {
    // The broadphase box built before a step covers where the body was going without contacts;
    // a bounce sends it elsewhere, and rays after the step must still find its surface.
    PhysicsWorld w;
    ColliderDesc g;
    g.position = {0, -0.5f, 0};
    g.size = {10, 1, 10};
    g.bounciness = 1;
    w.CreateCollider(g);
    BodyId ball = AddSphere(w, {0, 3, 0}, 0.25f);
    w.SetColliderBounciness(ColliderId{2, 1}, 1);
    int bounces = 0;
    for (int i = 0; i < 120; ++i) {
        float before = w.GetVelocity(ball).y;
        w.Step(kDt);
        if (before < -1.0f && w.GetVelocity(ball).y > 1.0f) {
            ++bounces;
            // Sideways through the top of the ball, which is now above anything the box covered.
            float y = w.GetPosition(ball).y + 0.2f;
            RayHit hit;
            ASSERT_TRUE(w.RayCast({-5, y, 0}, {1, 0, 0}, 10, {}, hit));
            EXPECT_EQ(hit.body, ball);
            EXPECT_NEAR(hit.point.x, -0.15f, 2e-3f);
        }
    }
    EXPECT_GE(bounces, 1);
}
