/*
 * Steps small physics worlds and compares the contact events they report, and the resulting
 * motion, with values worked out by hand. A typical test builds a scene, calls Step, then reads
 * that step's collision or trigger events before another Step replaces them. Timeline gathers the
 * phases a pair went through and ExpectEnterStayExit judges the resulting text. Where a helper
 * hands back just a body, the collider id is written out from creation order, {1, 1} for the first
 * collider and {2, 1} for the second, so creating another collider earlier changes which one is
 * watched.
 */
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScenes.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace eng;
using namespace eng::physics_test;


namespace {

const char *PhaseName(ContactPhase inPhase) {
    switch (inPhase) {
    case ContactPhase::Enter: return "Enter";
    case ContactPhase::Stay: return "Stay";
    case ContactPhase::Exit: return "Exit";
    }
    return "?";
}

/// Steps and writes what one pair did as a compressed line, e.g. "Enter Stay*12 Exit".
struct Timeline {
    // One entry per event, in the order reported. A pair reported twice in one step therefore
    // shows up as an extra entry.
    std::vector<std::string> phases;
    void Add(ContactPhase inPhase) { phases.push_back(PhaseName(inPhase)); }
    // Run-length encodes the phases: i marks the start of a run and j the first entry past it.
    // Enter, Stay, Stay, Exit becomes "Enter Stay*2 Exit". A run of one gets no count, and no
    // events give an empty string.
    std::string Str() const {
        std::string out;
        for (size_t i = 0; i < phases.size();) {
            size_t j = i;
            while (j < phases.size() && phases[j] == phases[i]) ++j;
            if (!out.empty()) out += ' ';
            out += phases[i];
            if (j - i > 1) out += "*" + std::to_string(j - i);
            i = j;
        }
        return out;
    }
};

// Accepts the pair in either order, since the trigger scenes differ in which collider is created
// first and in which one is the trigger.
bool IsPair(const ContactPair &inPair, ColliderId inA, ColliderId inB) {
    return (inPair.colliderA == inA && inPair.colliderB == inB) || (inPair.colliderA == inB && inPair.colliderB == inA);
}

/// Enter, at least one Stay, Exit, nothing after.
void ExpectEnterStayExit(const std::string &inLine) {
    // The star is written from a run of two upward, so this prefix asks for at least two Stays in
    // a row straight after the first Enter.
    EXPECT_EQ(inLine.rfind("Enter Stay*", 0), 0u) << inLine;
    // The length check comes first because size() - 5 would wrap around on a shorter line and
    // substr would throw. A short or empty line fails the comparison instead.
    EXPECT_EQ(inLine.size() >= 5 ? inLine.substr(inLine.size() - 5) : "", " Exit") << inLine;
}

} // namespace

TEST(TriggerEvents, EnterStayExitOnEitherSideAndNoResponse) {
    struct Scene {
        PhysicsWorld world;
        ColliderId a, b;    // the pair to watch
        BodyId mover;       // the body whose path must be unaffected
        // Called before each step with the step index. It stays empty in the scenes where gravity
        // does the moving.
        std::function<void(PhysicsWorld &, int)> drive;
    };
    struct Case {
        const char *name;
        // Builds the scene; `inWithOther` false builds the control without the passive collider.
        std::function<void(Scene &, bool)> build;
    };
    // The returned function keeps a reference to the world, so it must not outlive the Scene, nor
    // may the Scene be moved. At 0.1 m per step from x = -4, a 1 m box overlaps a 1 m box at the
    // origin from about step 30 to step 50, which leaves time for the Exit within 90 steps.
    auto kinematicSweep = [](PhysicsWorld &w, BodyId inBody) {
        return [&w, inBody](PhysicsWorld &, int inStep) { w.MovePosition(inBody, {-4.0f + 0.1f * inStep, 0, 0}); };
    };
    const Case cases[] = {
        {"static trigger, falling ball",
         [](Scene &s, bool inOther) {
             // The mover is created before the optional collider in these scenes, so it gets the
             // same ids in the control world.
             s.mover = AddSphere(s.world, {0, 3, 0}, 0.4f, 1, 10);
             s.a = ColliderId{1, 1};
             if (inOther) s.b = AddStaticBox(s.world, {0, 0, 0}, {4, 1, 4}, true, 20);
         }},
        {"trigger on a falling body, static solid",
         [](Scene &s, bool inOther) {
             BodyDesc bd;
             bd.position = {0, 3, 0};
             bd.userData = 10;
             s.mover = s.world.CreateBody(bd);
             ColliderDesc cd;
             cd.body = s.mover;
             cd.shape = ColliderShape::Sphere;
             cd.radius = 0.4f;
             cd.isTrigger = true;
             s.a = s.world.CreateCollider(cd);
             if (inOther) s.b = AddStaticBox(s.world, {0, 0, 0}, {4, 1, 4}, false, 20);
         }},
        {"kinematic solid through a static trigger",
         [&](Scene &s, bool inOther) {
             s.mover = AddBox(s.world, {-4, 0, 0}, {1, 1, 1}, 1, BodyMotion::Kinematic, 10);
             s.a = ColliderId{1, 1};
             if (inOther) s.b = AddStaticBox(s.world, {0, 0, 0}, {1, 1, 1}, true, 20);
             s.drive = kinematicSweep(s.world, s.mover);
         }},
        {"kinematic trigger through a static solid",
         [&](Scene &s, bool inOther) {
             BodyDesc bd;
             bd.motion = BodyMotion::Kinematic;
             bd.position = {-4, 0, 0};
             s.mover = s.world.CreateBody(bd);
             ColliderDesc cd;
             cd.body = s.mover;
             cd.isTrigger = true;
             s.a = s.world.CreateCollider(cd);
             if (inOther) s.b = AddStaticBox(s.world, {0, 0, 0}, {1, 1, 1}, false, 20);
             s.drive = kinematicSweep(s.world, s.mover);
         }},
        {"trigger on a body, ball falling through it",
         [](Scene &s, bool inOther) {
             s.mover = AddSphere(s.world, {0, 3, 0}, 0.3f, 1, 10);
             s.a = ColliderId{1, 1};
             if (!inOther) return;
             BodyDesc bd;
             // Without gravity the holder hovers. If it fell too, ball and trigger would
             // accelerate alike and keep their 3 m distance, and they would never meet.
             bd.useGravity = false;
             BodyId holder = s.world.CreateBody(bd);
             ColliderDesc cd;
             cd.body = holder;
             cd.size = {3, 1, 3};
             cd.isTrigger = true;
             cd.userData = 20;
             s.b = s.world.CreateCollider(cd);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene s, control;
        c.build(s, true);
        // The control gets the same mover and the same drive but no second collider, so a
        // difference in the mover's path can come only from that collider.
        c.build(control, false);
        Timeline t;
        // 90 steps are 1.8 s. In the first scene the ball falls from 3 m, reaches the trigger at a
        // centre height of 0.9 after about 0.65 s and leaves it at -0.9 after about 0.9 s.
        for (int i = 0; i < 90; ++i) {
            // Both worlds are driven with the same index before they step. Testing s.drive is
            // enough, as the build functions set drive whether or not the second collider is
            // wanted.
            if (s.drive) s.drive(s.world, i), control.drive(control.world, i);
            s.world.Step(kDt);
            control.world.Step(kDt);
            EXPECT_TRUE(s.world.GetCollisionEvents().empty());
            for (const TriggerEvent &e : s.world.GetTriggerEvents()) {
                ASSERT_TRUE(IsPair(e.pair, s.a, s.b));
                // Both sides are described, each with its own user data.
                uint64_t dataA = e.pair.colliderA == s.a ? e.pair.colliderUserDataA : e.pair.colliderUserDataB;
                uint64_t dataB = e.pair.colliderA == s.a ? e.pair.colliderUserDataB : e.pair.colliderUserDataA;
                EXPECT_EQ(dataA, s.world.GetColliderUserData(s.a));
                EXPECT_EQ(dataB, 20u);
                t.Add(e.phase);
            }
        }
        ExpectEnterStayExit(t.Str());
        // No response: the mover went exactly where it would have gone without the other collider.
        BodyId a[] = {s.mover}, b[] = {control.mover};
        // Comparing hashes leaves no tolerance, so even a tiny push from the trigger would show.
        EXPECT_EQ(HashBodies(s.world, a), HashBodies(control.world, b));
    }
}

// Three overlapping static boxes, trigger, solid and trigger, cover both trigger against solid and
// trigger against trigger.
TEST(TriggerEvents, StaticAgainstStaticNeverReports) {
    PhysicsWorld w;
    AddStaticBox(w, {0, 0, 0}, {2, 2, 2}, true);
    AddStaticBox(w, {0.5f, 0, 0}, {2, 2, 2}, false);
    AddStaticBox(w, {0, 0.5f, 0}, {2, 2, 2}, true);
    StepN(w, 5);
    EXPECT_TRUE(w.GetTriggerEvents().empty());
    EXPECT_TRUE(w.GetCollisionEvents().empty());
}

TEST(CollisionEvents, EnterStayExitWithContactDetails) {
    PhysicsWorld w;
    ColliderId ground = AddStaticBox(w, {0, -0.5f, 0}, {10, 1, 10}, false, 1);
    BodyId ball = AddSphere(w, {0, 1.5f, 0}, 0.5f, 2.0f, 2);
    ColliderId ballCollider{2, 1};
    // Confirms the hand-written id before the loop relies on it.
    ASSERT_EQ(w.GetColliderBody(ballCollider), ball);
    Timeline t;
    bool sawEnter = false;
    for (int i = 0; i < 100; ++i) {
        // Lifting the ball to 5 m ends the contact. The remaining 0.4 s let it fall only about 0.8
        // m, so it cannot land again and add a second Enter.
        if (i == 80) w.SetPosition(ball, {0, 5, 0});
        // Taken before Step, because the step resolves the impact and changes the velocity. The
        // Enter event is expected to carry this approach speed, without the 0.196 m/s gravity adds
        // during the step.
        Vec3 before = w.GetVelocity(ball);
        w.Step(kDt);
        EXPECT_TRUE(w.GetTriggerEvents().empty());
        for (const CollisionEvent &e : w.GetCollisionEvents()) {
            // The static ground was made first, so it is A.
            ASSERT_EQ(e.pair.colliderA, ground);
            ASSERT_EQ(e.pair.colliderB, ballCollider);
            // A collider without a body reports the default body id.
            EXPECT_EQ(e.pair.bodyA, BodyId{});
            EXPECT_EQ(e.pair.bodyB, ball);
            EXPECT_EQ(e.pair.colliderUserDataA, 1u);
            EXPECT_EQ(e.pair.bodyUserDataB, 2u);
            t.Add(e.phase);
            auto points = w.GetContactPoints(e);
            if (e.phase == ContactPhase::Exit) {
                EXPECT_TRUE(points.empty());
                continue;
            }
            ASSERT_FALSE(points.empty());
            // From B (ball) toward A (ground): down.
            ExpectVecNear(e.normal, {0, -1, 0}, 1e-3f);
            // Mid-way between the surfaces: a little below the top while the impact still
            // penetrates, on it once settled.
            for (const ContactPoint &p : points) {
                // The ball drops 1 m and lands after about 0.45 s, near step 23. From step 40 on
                // it counts as settled and the tight limit applies.
                EXPECT_NEAR(p.point.y, 0.0f, i < 40 ? 0.06f : 0.005f);
                // A small positive separation is accepted, so a point may be reported while the
                // surfaces are still slightly apart.
                EXPECT_LE(p.separation, 0.01f);
            }
            if (e.phase == ContactPhase::Enter) {
                sawEnter = true;
                // Ground minus ball velocity at impact: up; the ground pushed itself down.
                EXPECT_NEAR(e.relativeVelocity.y, -before.y, 1e-4f);
                // A 1 m drop gives about 4.4 m/s, so the limit leaves ample room. Stopping 2 kg at
                // that speed takes about 8.9 N*s, well past the 1 asked for below.
                EXPECT_GT(e.relativeVelocity.y, 3.0f);
                EXPECT_LT(e.impulse.y, -1.0f);
            } else if (i >= 40) {
                // Resting: the ground carries the ball's weight, m * g * dt per step.
                EXPECT_NEAR(e.impulse.y, -2.0f * 9.81f * kDt, 0.01f);
            }
        }
    }
    EXPECT_TRUE(sawEnter);
    ExpectEnterStayExit(t.Str());
}

TEST(CollisionEvents, KinematicAgainstStaticReportsNothing) {
    PhysicsWorld w;
    AddStaticBox(w, {0, 0, 0}, {4, 1, 4});
    // The box reaches 0.5 m deep into the slab, whose top is at y = 0.5, and stays above it for
    // the whole sweep. The silence is therefore not due to a missing overlap.
    BodyId k = AddBox(w, {0, 0.5f, 0}, {1, 1, 1}, 1, BodyMotion::Kinematic);
    for (int i = 0; i < 20; ++i) {
        w.MovePosition(k, {0.05f * i, 0.5f, 0});
        w.Step(kDt);
        EXPECT_TRUE(w.GetCollisionEvents().empty());
    }
}

TEST(CollisionEvents, DisabledColliderExitsNextStepThenPassesThrough) {
    PhysicsWorld w;
    ColliderId ground = AddStaticBox(w, {0, -0.5f, 0}, {10, 1, 10}, false, 5);
    BodyId ball = AddSphere(w, {0, 0.6f, 0}, 0.5f);
    StepN(w, 50);
    ASSERT_EQ(w.GetCollisionEvents().size(), 1u);
    ASSERT_EQ(w.GetCollisionEvents()[0].phase, ContactPhase::Stay);
    w.SetColliderEnabled(ground, false);
    EXPECT_FALSE(w.IsColliderEnabled(ground));
    // Disabling takes effect on the events in the next step, which still has to report the end of
    // the contact with the collider's user data.
    w.Step(kDt);
    ASSERT_EQ(w.GetCollisionEvents().size(), 1u);
    const CollisionEvent &e = w.GetCollisionEvents()[0];
    EXPECT_EQ(e.phase, ContactPhase::Exit);
    EXPECT_EQ(e.pair.colliderA, ground);
    EXPECT_EQ(e.pair.colliderUserDataA, 5u);
    StepN(w, 30);
    EXPECT_TRUE(w.GetCollisionEvents().empty());
    EXPECT_LT(w.GetPosition(ball).y, -0.5f);
    RayHit hit;
    // The ball is still falling along this ray and may be hit. The check therefore rejects a hit
    // on the disabled ground, not a hit as such.
    EXPECT_FALSE(w.RayCast({0, 5, 0}, {0, -1, 0}, 20, {}, hit) && hit.collider == ground);
}

TEST(CollisionEvents, DestroyedBodyExitsNextStepWithItsUserData) {
    PhysicsWorld w;
    AddStaticBox(w, {0, -0.5f, 0}, {10, 1, 10});
    // This ball stays in place to show that destroying the other one leaves its contact in Stay.
    BodyId keep = AddSphere(w, {-2, 0.5f, 0}, 0.5f, 1, 7);
    BodyId gone = AddSphere(w, {2, 0.5f, 0}, 0.5f, 1, 9);
    StepN(w, 20);
    ASSERT_EQ(w.GetCollisionEvents().size(), 2u);
    w.DestroyBody(gone);
    w.Step(kDt);
    int exits = 0, stays = 0;
    for (const CollisionEvent &e : w.GetCollisionEvents()) {
        if (e.phase == ContactPhase::Exit) {
            ++exits;
            EXPECT_EQ(e.pair.bodyB, gone);
            // The ids are already dead when the Exit arrives, so a listener has to use the user
            // data carried in the event instead of looking the body up.
            EXPECT_FALSE(w.IsValid(e.pair.bodyB));
            EXPECT_FALSE(w.IsValid(e.pair.colliderB));
            EXPECT_EQ(e.pair.bodyUserDataB, 9u);
        } else {
            ++stays;
            EXPECT_EQ(e.pair.bodyB, keep);
        }
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(stays, 1);
}

TEST(CollisionEvents, OrderIsSortedAndStepsDoNotAllocateOnceWarm) {
    auto build = [](PhysicsWorld &w) {
        AddTrack(w, FlatProfile(-20, 20), 5.0f);
        // The balls are 2.5 m apart in x with a diameter of 1 m, so they start clear of each
        // other, and their rising heights make them land at different times.
        for (int i = 0; i < 6; ++i) AddSphere(w, {-6.0f + 2.5f * i, 0.5f + 0.3f * i, 0.3f * i}, 0.5f);
        AddStaticBox(w, {8, 0.5f, 0}, {1, 1, 1}, true);
        AddBox(w, {8, 3, 0}, {0.5f, 0.5f, 0.5f});
    };
    PhysicsWorld w1, w2;
    build(w1);
    build(w2);
    StepN(w1, 100);
    StepN(w2, 100);
    auto events = w1.GetCollisionEvents();
    // Six balls and the small box resting on the track make seven pairs. The box also sits inside
    // the trigger, which keeps trigger events coming during the allocation check.
    ASSERT_GE(events.size(), 7u);
    for (size_t i = 1; i < events.size(); ++i) {
        const ContactPair &p = events[i - 1].pair, &q = events[i].pair;
        // Strictly ascending by A, then B, which also rules out the same pair being listed twice.
        EXPECT_TRUE(p.colliderA < q.colliderA || (p.colliderA == q.colliderA && p.colliderB < q.colliderB));
    }
    for (const CollisionEvent &e : events) EXPECT_TRUE(e.pair.colliderA < e.pair.colliderB);
    auto other = w2.GetCollisionEvents();
    ASSERT_EQ(events.size(), other.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].pair.colliderA, other[i].pair.colliderA);
        EXPECT_EQ(events[i].pair.colliderB, other[i].pair.colliderB);
    }

    // An array that grew or was replaced would normally sit at another address, so this pointer is
    // compared again after 200 more steps.
    const CollisionEvent *storage = w1.GetCollisionEvents().data();
    {
        // Event arrays must not allocate once warmed up.
        eng::test::AllocationCounter counter;
        StepN(w1, 200);
        EXPECT_EQ(counter.Count(), 0u);
    }
    EXPECT_EQ(w1.GetCollisionEvents().data(), storage);
}

TEST(CollisionLayers, MatrixFiltersPairsEvenAfterTheyTouch) {
    PhysicsWorld w;
    ColliderDesc ground;
    ground.position = {0, -0.5f, 0};
    ground.size = {20, 1, 20};
    ground.layer = 2;
    w.CreateCollider(ground);
    BodyId onLayer1 = AddSphere(w, {-2, 0.6f, 0}, 0.5f);
    // The ball's collider is the second one made, after the ground. Its layer is set here, before
    // the first step.
    w.SetColliderLayer(ColliderId{2, 1}, 1);
    BodyId onLayer0 = AddSphere(w, {2, 0.6f, 0}, 0.5f);
    StepN(w, 30);
    EXPECT_NEAR(w.GetPosition(onLayer1).y, 0.5f, 0.02f);
    EXPECT_TRUE(w.GetLayerCollision(1, 2));
    // The layers are passed in the opposite order from the queries around it, so this also checks
    // that the matrix is symmetric. The ball is already resting, so an existing contact has to be
    // dropped.
    w.SetLayerCollision(2, 1, false);
    EXPECT_FALSE(w.GetLayerCollision(1, 2));
    StepN(w, 30);
    EXPECT_LT(w.GetPosition(onLayer1).y, -0.5f);
    EXPECT_NEAR(w.GetPosition(onLayer0).y, 0.5f, 0.02f);
    for (const CollisionEvent &e : w.GetCollisionEvents()) EXPECT_NE(e.pair.bodyB, onLayer1);
}

TEST(CollisionLayers, PartsOfOneBodyAreFilteredByTheirOwnLayer) {
    PhysicsWorld w;
    w.SetLayerCollision(1, 2, false);
    ColliderDesc ground;
    ground.position = {0, -0.5f, 0};
    ground.size = {20, 1, 20};
    ground.layer = 2;
    w.CreateCollider(ground);
    BodyDesc bd;
    bd.position = {0, 0.6f, 0};
    BodyId b = w.CreateBody(bd);
    ColliderDesc low;
    low.body = b;
    low.size = {1, 0.2f, 1};
    low.layer = 1; // ignores the ground
    w.CreateCollider(low);
    // Copies the body and size too, so the second part differs only in position and layer.
    ColliderDesc high = low;
    high.position = {0, 1.0f, 0};
    high.layer = 0;
    w.CreateCollider(high);
    // The high part's underside is 1.0 - 0.1 = 0.9 m above the body's origin, so the body comes to
    // rest at y = -0.9. The 1.5 m fall takes about 0.55 s of the 1.6 s simulated.
    StepN(w, 80);
    // The low part sank into the ground; the high part rests on it.
    EXPECT_NEAR(w.GetPosition(b).y, -0.9f, 0.03f);
}

TEST(CollisionMaterials, FrictionAndBouncinessAverageTheTwoColliders) {
    auto slide = [](float inFriction) {
        PhysicsWorld w;
        ColliderDesc g;
        g.position = {0, -0.5f, 0};
        g.size = {100, 1, 10};
        g.friction = inFriction;
        w.CreateCollider(g);
        BodyId box = AddBox(w, {0, 0.2f, 0}, {1, 0.4f, 1}); // flat, so it slides rather than tips
        // Both colliders get the same value, so their average is that value too.
        w.SetColliderFriction(ColliderId{2, 1}, inFriction);
        w.SetVelocity(box, {5, 0, 0});
        StepN(w, 50);
        return w.GetVelocity(box).x;
    };
    EXPECT_NEAR(slide(0.0f), 5.0f, 0.05f);
    // With friction 1 the box slows at 9.81 m/s^2 and stops from 5 m/s after about 0.5 s, half the
    // simulated time.
    EXPECT_NEAR(slide(1.0f), 0.0f, 0.01f);
    // mu = 0.2: decelerates at about 2 m/s^2, 2 m/s lost in 1 s.
    EXPECT_NEAR(slide(0.2f), 3.0f, 0.3f);

    auto bounce = [](float inBounciness) {
        PhysicsWorld w;
        ColliderDesc g;
        g.position = {0, -0.5f, 0};
        g.size = {10, 1, 10};
        g.bounciness = inBounciness;
        w.CreateCollider(g);
        BodyId ball = AddSphere(w, {0, 2.5f, 0}, 0.5f);
        w.SetColliderBounciness(ColliderId{2, 1}, inBounciness);
        float peak = 0.0f;
        bool landed = false;
        for (int i = 0; i < 120; ++i) {
            w.Step(kDt);
            float y = w.GetPosition(ball).y;
            // Heights count only once the ball has come near its resting height of 0.5. Otherwise
            // the start at 2.5 m would be the peak even without any bounce.
            if (y < 0.6f) landed = true;
            if (landed) peak = std::max(peak, y);
        }
        return peak;
    };
    EXPECT_GT(bounce(1.0f), 2.0f);
    EXPECT_LT(bounce(0.0f), 0.62f);
}

TEST(KinematicBodies, MovePositionPushesDynamicBodiesAndReportsVelocity) {
    PhysicsWorld w{PhysicsWorldDesc{{0, 0, 0}}};
    BodyId pusher = AddBox(w, {-3, 0, 0}, {1, 1, 1}, 1, BodyMotion::Kinematic);
    BodyId ball = AddSphere(w, {0, 0, 0}, 0.5f);
    // The gap is 2 m, so the pusher reaches the ball after about 50 steps of 0.04 m and pushes it
    // for the last ten. Its speed is 0.04 / 0.02 = 2 m/s and it ends at -3 + 60 * 0.04 = -0.6.
    for (int i = 1; i <= 60; ++i) {
        w.MovePosition(pusher, {-3.0f + 0.04f * i, 0, 0});
        w.Step(kDt);
    }
    ExpectVecNear(w.GetVelocity(pusher), {2, 0, 0}, 1e-3f);
    EXPECT_NEAR(w.GetPosition(pusher).x, -0.6f, 1e-4f);
    EXPECT_GT(w.GetVelocity(ball).x, 1.5f);
    // A teleport is not a motion: no velocity from it.
    w.SetPosition(pusher, {10, 0, 0});
    w.Step(kDt);
    ExpectVecNear(w.GetVelocity(pusher), {}, 1e-5f);
}

TEST(TrackMeshes, SomethingSunkIntoATrackComesBackOutOfItsFront) {
    // Centre 0.1 m under the surface: the nearest way out is down, but a track has a front.
    PhysicsWorld w;
    AddTrack(w, FlatProfile(-10, 10));
    // The box spans y = -0.6 to 0.4, so leaving downward would take 0.4 m and leaving through the
    // front takes 0.6 m.
    BodyId box = AddBox(w, {0, -0.1f, 0}, {1, 1, 1});
    StepN(w, 60);
    EXPECT_NEAR(w.GetPosition(box).y, 0.5f, 0.02f);
    // It must also have come to rest, not been thrown out at speed.
    EXPECT_LT(w.GetVelocity(box).Length(), 0.05f);
}

TEST(TriggerEvents, ACollidingColliderTurnedTriggerLetsThingsThrough) {
    struct Case {
        const char *name;
        bool flipTheBodysCollider; // else the static ground's
    };
    // A trigger on either side is enough to turn the pair into an overlap, so both choices must
    // give the same result.
    for (const Case &c : {Case{"static ground", false}, Case{"the body's own collider", true}}) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        ColliderId ground = AddStaticBox(w, {0, -0.5f, 0}, {10, 1, 10});
        BodyId box = AddBox(w, {0, 0.5f, 0}, {1, 1, 1});
        ColliderId boxCollider{2, 1};
        StepN(w, 20);
        ASSERT_EQ(w.GetCollisionEvents().size(), 1u);
        w.SetColliderTrigger(c.flipTheBodysCollider ? boxCollider : ground, true);
        EXPECT_TRUE(w.IsColliderTrigger(c.flipTheBodysCollider ? boxCollider : ground));
        // One step has to deliver both the Exit of the old contact and the Enter of the new
        // overlap.
        w.Step(kDt);
        // The collision ends and an overlap begins.
        ASSERT_EQ(w.GetCollisionEvents().size(), 1u);
        EXPECT_EQ(w.GetCollisionEvents()[0].phase, ContactPhase::Exit);
        ASSERT_EQ(w.GetTriggerEvents().size(), 1u);
        EXPECT_EQ(w.GetTriggerEvents()[0].phase, ContactPhase::Enter);
        StepN(w, 40);
        EXPECT_LT(w.GetPosition(box).y, -1.5f);
        // A body whose only collider is a trigger keeps its mass and inertia.
        EXPECT_EQ(w.GetMass(box), 1.0f);
    }
}
