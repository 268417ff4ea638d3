// The bike's physics step, crashes, checkpoints, respawn and finish, on the shipped bike prefab and a
// small test track (flat ground, a wall, a checkpoint, an obstacle, a fall zone and the finish).
#include "GameFixture.h"

#include "game/framework/Kest.h"
#include "game/framework/KestEvents.h"
#include "game/ride/CameraController.h"
#include "game/ride/GameController.h"
#include "game/ride/InputController.h"
#include "game/ride/bikeController.h"

#include "engine/core/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"

#include <cmath>

using namespace eng;

namespace {

// x from -30 to 300 at y = 0; a wall at x = 60 (placed by tests that want it), checkpoint at 100 with
// its respawn child at (120, 4, 0), an obstacle at 140, a fall zone below x 200..210, finish at 250.
const char *kTrack = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [-6, 3, -9]},
   "components": [{"type": "Camera"}, {"type": "CameraController", "offset": [-6, 2.6, -9.5]}]},
  {"id": 1, "name": "InputController", "components": [{"type": "InputController"}]},
  {"name": "Ground", "components": [{"type": "TrackSegment", "profile": [[-30, 0], [200, 0]]}, {"type": "MeshCollider"}]},
  {"name": "FarGround", "components": [{"type": "TrackSegment", "profile": [[210, 0], [400, 0]]}, {"type": "MeshCollider"}]},
  {"name": "StartSpawnPoint", "tag": "StartSpawnPoint", "transform": {"position": [0, 0.3, 0]}},
  {"name": "Wall", "active": false, "transform": {"position": [60, 2, 0]}, "components": [{"type": "BoxCollider", "size": [1, 4, 6]}]},
  {"name": "CheckPoint_1", "transform": {"position": [100, 2, 0]},
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 5, 6]}],
   "children": [{"name": "RespawnPoint", "transform": {"position": [20, 2, 0]}}]},
  {"name": "Crate", "tag": "Obstacle", "transform": {"position": [140, 0.5, 0]}, "components": [{"type": "BoxCollider", "size": [1, 1, 3]}]},
  {"name": "Crate2", "tag": "Obstacle", "transform": {"position": [143, 0.5, 0]}, "components": [{"type": "BoxCollider", "size": [1, 1, 3]}]},
  {"name": "Pit", "tag": "FallDownCollider", "transform": {"position": [205, -6, 0]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 8]}]},
  {"name": "LevelComplete", "transform": {"position": [250, 2.5, 0]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 6]}]},
  {"name": "GameController", "components": [{"type": "GameController", "Playersblueprint": [null, "prefabs/Bike_1.json"]}]}
]})";

class Bike : public test::GameFixture {
protected:
    void SetUp() override {
        LoadSceneJson(kTrack);
        FindObjectOfType<GameController>()->CallAwake();
        StepPhysics(1);
        player = FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        bike = player->GetComponent<bikeController>();
        rb = player->GetComponent<Rigidbody>();
        in = FindObjectOfType<InputController>();
        ASSERT_TRUE(bike && rb && in);
    }
    /// One frame per physics step: exact step counts.
    void StepPhysics(int inSteps) {
        for (int i = 0; i < inSteps; ++i) engine().RunFrame(0.02);
    }
    void Go() {
        KestEvents::OnGameStart.Raise();
        StepPhysics(1);
    }
    void Axes(float inLean, float inThrottle) {
        in->targetHorizontalAxis = inLean;
        in->targetVerticalAxis = inThrottle;
        StepPhysics(1);  // published at the next frame's update
    }
    float Pitch() const {
        Vec3 f = rb->rotation() * Vec3::Forward();
        return -std::atan2(f.y, f.x) * kRadToDeg;
    }
    void Settle() { StepPhysics(60); }

    GameObject *player = nullptr;
    bikeController *bike = nullptr;
    Rigidbody *rb = nullptr;
    InputController *in = nullptr;
};

} // namespace

TEST_F(Bike, WakesIdleAtTheStartWithTheRiderShownAndTheCountersReset) {
    EXPECT_EQ(bike->playerState, PlayerStates::Idle);
    EXPECT_EQ(Kest::RetryCountLeft, 0);
    EXPECT_TRUE(bike->PlayerObject->activeSelf());
    EXPECT_FALSE(bike->RagdollObject->activeSelf());
    EXPECT_EQ(bike->CurrentCheckPoint.Get(), Find("StartSpawnPoint")->transform());
    EXPECT_NEAR(player->transform()->position().x, 0.0f, 0.1f);
    Go();
    EXPECT_EQ(bike->playerState, PlayerStates::Alive);
}

TEST_F(Bike, WithoutThrottleOnTheGroundItBrakesWithTheGivenTorques) {
    Go();
    Settle();
    float m = rb->mass;
    EXPECT_FLOAT_EQ(bike->FrontWheel()->brakeTorque(), m * 2200.0f);
    EXPECT_FLOAT_EQ(bike->RearWheel()->brakeTorque(), m * 1200.0f);
    EXPECT_FLOAT_EQ(bike->FrontWheel()->motorTorque(), 0.0f);
    // Throttle releases the brakes and drives both wheels; releasing it stops the bike again.
    Axes(0, 1);
    StepPhysics(1);
    EXPECT_FLOAT_EQ(bike->FrontWheel()->brakeTorque(), 0.0f);
    EXPECT_FLOAT_EQ(bike->RearWheel()->motorTorque(), bike->SpeedMultipler * bike->ForwardSpeed);
    EXPECT_FLOAT_EQ(rb->angularDrag, 3.0f);
    StepPhysics(100);
    EXPECT_GT(rb->velocity().x, 5.0f);
    Axes(0, 0);
    StepPhysics(250);
    EXPECT_LT(std::fabs(rb->velocity().x), 0.1f) << "the brakes bring it to a stop on flat ground";
}

TEST_F(Bike, AgainstAWallTheThrottlePushesOnceEveryThreeTenthsOfASecond) {
    ObjAny("Wall")->SetActive(true);
    Go();
    Settle();
    rb->SetPosition({59.2f - 1.2f, rb->position().y, 0});  // nose against the wall
    StepPhysics(2);
    Axes(0, 1);
    // A push resets the stuck timer. Between two pushes, count the steps in which the bike read an
    // x speed below 1 m/s: the timer only runs in those (a bounce off the wall does not count).
    std::vector<int> stuckStepsBetween;
    int stuck = 0;
    float last = bike->stuckTime;
    for (int step = 0; step < 120; ++step) {
        StepPhysics(1);
        if (bike->bikeVelocity.x < 1.0f) ++stuck;
        if (bike->stuckTime < last) {
            stuckStepsBetween.push_back(stuck);
            stuck = 0;
        }
        last = bike->stuckTime;
    }
    ASSERT_GE(stuckStepsBetween.size(), 3u);
    // 0.3 s is 15 steps of 0.02 s; the timer passes 0.3 on the 16th.
    for (size_t i = 1; i < stuckStepsBetween.size(); ++i) EXPECT_EQ(stuckStepsBetween[i], 16) << "push " << i;
    EXPECT_LT(player->transform()->position().x, 59.0f) << "the wall still holds the bike";
}

TEST_F(Bike, ABikeDrivenButHeldInPlaceFourSecondsComesOffAndGoesOnFromTheCheckpoint) {
    // The wall is no obstacle and the pushes cannot shift it: without a way out the player would
    // have to restart the level. Waiting with the throttle shut is not being stuck.
    ObjAny("Wall")->SetActive(true);
    Go();
    Settle();
    rb->SetPosition({59.2f - 1.2f, rb->position().y, 0});
    StepPhysics(2);
    StepPhysics(500);  // ten seconds waiting at the wall
    EXPECT_TRUE(bike->canDetectFall) << "no crash without the throttle";
    Axes(0, 1);
    int crashStep = -1;
    for (int step = 0; step < 300 && crashStep < 0; ++step) {
        StepPhysics(1);
        if (!bike->canDetectFall) crashStep = step;
    }
    ASSERT_GE(crashStep, 0) << "still wedged after six seconds of throttle";
    EXPECT_GE(crashStep, 195) << "four seconds of trying first";
    EXPECT_LE(crashStep, 250) << "the first push may shift it a little first";
    EXPECT_TRUE(bike->wedgedCrash);
    EXPECT_TRUE(bike->RagdollObject->activeSelf()) << "the player sees the rider come off";
    EXPECT_FALSE(bike->PlayerObject->activeSelf());
    const int retries = Kest::RetryCountLeft;
    StepPhysics(110);  // the crash's two seconds
    EXPECT_EQ(Kest::RetryCountLeft, retries + 1) << "it counts as a crash";
    EXPECT_TRUE(bike->canDetectFall);
    EXPECT_FALSE(bike->wedgedCrash);
    EXPECT_NEAR(rb->position().x, 0.0f, 0.5f) << "back at the start, the last checkpoint";
}

TEST_F(Bike, TheUnstickingPushIsFifteenThousandNewtonsTimesTheMultiplier) {
    // In the air nothing else pushes along x, so the push shows whole in the velocity. The push only
    // comes while the bike touches something, so the bike is told it does (no contact in the air
    // clears it).
    Go();
    rb->SetPosition({20, 40, 0});
    rb->SetRotation(Quat::Euler(0, 90, 0));
    rb->SetVelocity({0, 0, 0});
    in->VerticalAxis = in->targetVerticalAxis = 1;
    bike->isVechileOnground = true;
    float before = rb->velocity().x;
    for (int step = 0; step < 16; ++step) StepPhysics(1);
    float jump = rb->velocity().x - before;
    EXPECT_NEAR(jump, 15000.0f * bike->SpeedMultipler * 0.02f / rb->mass, 0.05f);
}

TEST_F(Bike, InTheAirTheThrottleNeverPushesTheBikeAlongItsAxis) {
    // Flying nose up with hardly any speed along x, as after a loop over the bars: the throttle held
    // pushed the bike along its own axis every 0.3 s, up and up for good.
    Go();
    rb->SetPosition({20, 40, 0});
    rb->SetRotation(Quat::Euler(-90, 90, 0));
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    in->VerticalAxis = in->targetVerticalAxis = 1;
    ASSERT_FALSE(bike->isVechileOnground);
    StepPhysics(50);  // a second, three pushes' worth
    EXPECT_LT(rb->velocity().y, -9.0f) << "it falls as anything thrown up does";
    EXPECT_LT(rb->position().y, 40.0f);
}

TEST_F(Bike, InTheAirLeaningBackTurnsTwiceAsFastAsLeaningForward) {
    struct Row {
        float lean;
        float expectedDegrees;  // one step: lean, then 2% of the way back toward upright
    };
    const Row rows[] = {{-1.0f, -2.0f * 0.98f}, {1.0f, 1.0f * 0.98f}, {0.0f, 0.0f}};
    Go();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.lean);
        rb->SetPosition({20, 30, 0});
        rb->SetRotation(Quat::Euler(0, 90, 0));
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
        in->horizontalAxis = in->targetHorizontalAxis = r.lean;
        StepPhysics(1);
        // A positive pitch is nose down; Pitch() reads nose down as positive too.
        EXPECT_NEAR(Pitch(), r.expectedDegrees, 0.05f);
    }
}

TEST_F(Bike, LeaningThroughALoopInTheAirKeepsTheBikeInItsPlane) {
    // Thrown into a backward loop off a lip and leaning back the whole way round: past 90 degrees of
    // pitch the bike's Euler angles fold over, and adding the lean to them turned the bike out of the
    // ride plane.
    Go();
    rb->SetPosition({20, 200, 0});
    rb->SetRotation(Quat::Euler(0, 90, 0));
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity(rb->rotation() * Vec3::Right() * -20.0f);
    in->horizontalAxis = in->targetHorizontalAxis = -1;
    float turned = 0, last = Pitch();
    for (int step = 0; step < 300; ++step) {
        StepPhysics(1);
        const Vec3 f = rb->rotation() * Vec3::Forward();
        const Vec3 axle = rb->rotation() * Vec3::Right();
        ASSERT_LT(std::fabs(f.z), 1e-3f) << "out of the plane at step " << step;
        ASSERT_GT(std::fabs(axle.z), 0.999f) << "the axle left the z axis at step " << step;
        float d = Pitch() - last;
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        turned += d;
        last = Pitch();
    }
    EXPECT_LT(turned, -360.0f) << "a full loop back and more";
}

TEST_F(Bike, SpeedLimitsCutVelocityToTheCapsAndZeroZ) {
    Go();
    Settle();
    struct Row {
        Vec3 velocity;
        Vec3 expected;
    };
    const float maxV = bike->MaxMoveVel, maxBack = bike->MaxRearMoveVel, maxUp = bike->MaxHeightVelocity;
    const Row rows[] = {
        {{maxV + 5, 0, 1}, {maxV, 0, 0}},
        {{-maxBack - 3, 0, 0}, {-maxBack, 0, 0}},
        {{maxV + 5, maxUp + 4, 0}, {maxV + 5, maxUp, 0}},  // the height cap keeps the x read before
    };
    for (const Row &r : rows) {
        rb->SetPosition({20, 30, 0});
        rb->SetRotation(Quat::Euler(0, 90, 0));
        rb->SetAngularVelocity({0, 0, 0});
        rb->SetVelocity(r.velocity);
        in->horizontalAxis = in->targetHorizontalAxis = 0;
        in->VerticalAxis = in->targetVerticalAxis = 0;
        // Run the bike's step alone, so gravity does not blur the figures.
        bike->FixedUpdate();
        EXPECT_NEAR(rb->velocity().x, r.expected.x, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, r.expected.y, 1e-3f);
        EXPECT_NEAR(rb->velocity().z, r.expected.z, 1e-6f);
    }
}

TEST_F(Bike, FootGoesDownOnceAtAStandstillAndComesUpAboveTwoMetresPerSecond) {
    Go();
    Animator *anim = bike->CharAnimator.Get();
    ASSERT_NE(anim, nullptr);
    StepPhysics(150);  // three seconds standing still
    EXPECT_TRUE(bike->isFootDown);
    EXPECT_EQ(anim->TriggerCount("FootDown"), 1) << "once, not every second";
    Axes(0, 1);
    StepPhysics(60);
    EXPECT_GT(rb->velocity().Length(), 2.0f);
    EXPECT_FALSE(bike->isFootDown);
}

TEST_F(Bike, AnObstacleCrashesOnceAndAFallRightAfterIsIgnored) {
    Go();
    Settle();
    rb->SetPosition({130, 0.3f, 0});
    Axes(0, 1);
    rb->SetVelocity({10, 0, 0});
    StepPhysics(60);
    EXPECT_FALSE(bike->canDetectFall) << "the crate crashed the rider";
    EXPECT_FALSE(bike->PlayerObject->activeSelf());
    EXPECT_TRUE(bike->RagdollObject->activeSelf());
    EXPECT_EQ(rb->constraints, 0);
    EXPECT_FALSE(Find("Crate")->GetComponent<Collider>()->enabled()) << "the obstacle became passable";
    EXPECT_TRUE(bike->IsInvoking("RespawnAtCheckPoint"));
    // The second crate and a fall zone within the two seconds do nothing more.
    bool secondStillSolid = Find("Crate2")->GetComponent<Collider>()->enabled();
    rb->SetPosition({205, -6, 0});
    StepPhysics(5);
    EXPECT_EQ(bike->playerState, PlayerStates::Alive) << "no fall while the guard is down";
    EXPECT_TRUE(Find("Crate2")->GetComponent<Collider>()->enabled() || !secondStillSolid);
    StepPhysics(100);  // respawn after 2 s in all
    EXPECT_TRUE(bike->canDetectFall);
    EXPECT_EQ(Kest::RetryCountLeft, 1);
    EXPECT_TRUE(Find("Crate")->GetComponent<Collider>()->enabled()) << "obstacles are solid again after a respawn";
    EXPECT_EQ(rb->constraints, 104);
}

TEST_F(Bike, ACheckpointMovesTheRespawnToItsFirstChildFacingPlusX) {
    Go();
    Settle();
    rb->SetPosition({97, 0.3f, 0});
    Axes(0, 1);
    rb->SetVelocity({10, 0, 0});
    StepPhysics(40);
    ASSERT_EQ(bike->CurrentCheckPoint.Get(), Find("CheckPoint_1")->transform()->GetChild(0));
    // A fall zone: the camera stops, the ragdoll comes loose, the respawn is 3 s later.
    rb->SetPosition({205, -5, 0});
    StepPhysics(3);
    EXPECT_EQ(bike->playerState, PlayerStates::none);
    EXPECT_EQ(FindObjectOfType<CameraController>()->followPlayer, followplayerState::Stop);
    EXPECT_EQ(bike->RagdollObject->transform()->parent(), nullptr);
    StepPhysics(155);
    EXPECT_EQ(bike->playerState, PlayerStates::Alive);
    Vec3 p = player->transform()->position();
    EXPECT_NEAR(p.x, 120.0f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_GT(player->transform()->forward().x, 0.99f) << "upright, facing +x";
    EXPECT_EQ(bike->RagdollObject->transform()->parent(), player->transform());
    EXPECT_FALSE(bike->RagdollObject->activeSelf());
    EXPECT_EQ(FindObjectOfType<CameraController>()->followPlayer, followplayerState::Follow);
}

TEST_F(Bike, TheFifthRespawnEndsTheRideOnTheNextStep) {
    Go();
    int ends = 0;
    struct Counter {
        int *n;
        void On(const Sender &, const KestEventArgs &) { ++*n; }
    } counter{&ends};
    KestEvents::OnGameEnd.Subscribe(KestDelegate::Bind<&Counter::On>(&counter));
    for (int i = 0; i < 4; ++i) bike->RespawnAtCheckPoint();
    EXPECT_EQ(Kest::RetryCountLeft, 4);
    StepPhysics(3);
    EXPECT_EQ(ends, 0);
    bike->RespawnAtCheckPoint();
    EXPECT_EQ(Kest::RetryCountLeft, 5);
    EXPECT_EQ(bike->playerState, PlayerStates::Alive) << "the fifth crash still respawns";
    StepPhysics(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(bike->IsGameOver);
    EXPECT_FALSE(bike->enabled());
    EXPECT_NEAR(rb->velocity().Length(), 0.0f, 0.2f);
    StepPhysics(10);
    EXPECT_EQ(ends, 1) << "raised once";
    bike->RespawnAtCheckPoint();
    EXPECT_EQ(Kest::RetryCountLeft, 5) << "no respawn after the game is over";
    KestEvents::OnGameEnd.Unsubscribe(KestDelegate::Bind<&Counter::On>(&counter));
}

TEST_F(Bike, TheFinishFiresOnceEvenWhenCrossedTwice) {
    int completes = 0;
    struct Counter {
        int *n;
        void On(const Sender &, const KestEventArgs &) { ++*n; }
    } counter{&completes};
    KestEvents::OnGameComplete.Subscribe(KestDelegate::Bind<&Counter::On>(&counter));
    Go();
    Settle();
    rb->SetPosition({246, 0.3f, 0});
    rb->SetVelocity({8, 0, 0});
    StepPhysics(50);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(bike->enabled());
    // Back through the gate: the trigger is off now.
    bike->SetEnabled(true);
    rb->SetPosition({246, 0.3f, 0});
    rb->SetVelocity({8, 0, 0});
    StepPhysics(50);
    EXPECT_EQ(completes, 1);
    KestEvents::OnGameComplete.Unsubscribe(KestDelegate::Bind<&Counter::On>(&counter));
}

TEST_F(Bike, AfterTheFinishTheBikeRollsOnForASecondThenStopsDead) {
    Go();
    Settle();
    rb->SetPosition({240, 0.3f, 0});
    rb->SetVelocity({12, 0, 0});
    Axes(0, 1);
    for (int i = 0; i < 200 && bike->enabled(); ++i) StepPhysics(1);
    ASSERT_FALSE(bike->enabled());
    // Rolling on at speed for a second, then a step in which it stops dead.
    int stopStep = -1;
    for (int step = 1; step <= 60 && stopStep < 0; ++step) {
        float before = rb->velocity().Length();
        StepPhysics(1);
        if (before > 3.0f && rb->velocity().Length() < 0.3f) stopStep = step;
    }
    EXPECT_GE(stopStep, 49);
    EXPECT_LE(stopStep, 51);
}

TEST_F(Bike, TheCameraWidensWithHeight) {
    struct Row {
        float height;
        float fov;
    };
    const Row rows[] = {{7.5f, 62.5f}, {-4.0f, 55.0f}, {15.0f, 70.0f}, {30.0f, 70.0f}};
    auto *cam = FindObjectOfType<CameraController>();
    Transform *target = bike->camTarget.Get();
    for (const Row &r : rows) {
        cam->followPlayer = followplayerState::Follow;
        cam->transform()->SetPosition({0, 50, -9});  // above the stop height
        target->SetPosition({10, r.height, 0});
        cam->UpdateCam();
        EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, r.fov) << r.height;
    }
    // Below the stop height the camera stops, and only a respawn restarts it.
    target->SetPosition({10, -10, 0});
    cam->transform()->SetPosition({0, -5, -9});
    cam->UpdateCam();
    EXPECT_EQ(cam->followPlayer, followplayerState::Stop);
    Vec3 frozen = cam->transform()->position();
    cam->UpdateCam();
    EXPECT_EQ(cam->transform()->position(), frozen);
    KestEvents::OnPlayerRespawn.Raise();
    EXPECT_EQ(cam->followPlayer, followplayerState::Follow);
}
