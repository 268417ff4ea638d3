// Rides of the shipped levels fed as a person's keys feed them in a window (PersonKeys: key events
// through the platform layer at a window's frame times), where the faults of the ride were seen: the
// finish and what follows it, the camera over a pit, the soft-lock at the foot of level 8's last
// kicker, the wheel and the rider in a long wheelie on level 1, a tyre meeting the corner of a lip on
// level 7, a bike stood on its nose or tail on levels 22 and 23, and the music of each world.
#include "RideFixture.h"

#include "game/dev/PersonKeys.h"
#include "game/front_end/game_starter.h"
#include "game/framework/KestEvents.h"
#include "game/ride/CameraController.h"
#include "game/ride/RiderPose.h"
#include "game/ride/TrackSegment.h"
#include "game/ride/bikeController.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <cmath>

using namespace eng;

namespace {

class LevelRide : public RideFixture {
protected:
    /// The level with the up arrow held from the start, as a new player rides it.
    void HoldThrottle(int inLevel, uint32_t inSeed = 1) {
        StartLevelWithKeys(inLevel, inSeed, false);
        keys()->Play(KeyScript::Throttle(1.0f, 0.5f, 0));
    }
    GameObject *LevelObject(std::string_view inName) {
        auto *starter = FindObjectOfType<game_starter>();
        if (!starter || !starter->levelRoot) return nullptr;
        for (Transform *t : starter->levelRoot->transform()->children())
            if (t->gameObject()->name() == inName) return t->gameObject();
        return nullptr;
    }
    /// Height of the riding surface under x (the highest ground piece there).
    float Ground(float inX) {
        float best = -1e9f;
        for (TrackSegment *s : FindObjectsOfType<TrackSegment>()) {
            float z = s->transform()->position().z, y;
            if (s->zNear + z <= 0.0f && s->zFar + z >= 0.0f && s->HeightAt(inX - s->transform()->position().x, y))
                best = std::max(best, y + s->transform()->position().y);
        }
        return best;
    }
    float Pitch() {
        Vec3 f = bikeBody()->rotation() * Vec3::Forward();
        return -std::atan2(f.y, f.x) * kRadToDeg;  // nose down positive
    }
};

struct Counter {
    int n = 0;
    void On(const Sender &, const KestEventArgs &) { ++n; }
};

} // namespace

TEST_F(LevelRide, AfterTheFinishTheBikeStopsAndStaysWithItsMotorOffAndBrakesOn) {
    // Level 1 ridden with the throttle held down past the gate: the bike used to stop dead after a
    // second, then drive on with the last throttle's torque off the end of the run-out and fall.
    HoldThrottle(1);
    ASSERT_TRUE(RideToEnd(60.0)) << "bike at x = " << bikeBody()->position().x;
    FramesFor(1.2);
    const Vec3 stopped = bikeBody()->position();
    EXPECT_LT(bikeBody()->velocity().Length(), 0.5f) << "stopped a second after the finish";
    FramesFor(10.0);
    EXPECT_LT((bikeBody()->position() - stopped).Length(), 0.3f) << "still where it stopped, ten seconds on";
    EXPECT_LT(bikeBody()->velocity().Length(), 0.1f);
    EXPECT_GT(bikeBody()->position().y, Ground(bikeBody()->position().x) - 0.2f) << "on the run-out, not off its end";
    EXPECT_EQ(bike()->FrontWheel()->motorTorque(), 0.0f);
    EXPECT_EQ(bike()->RearWheel()->motorTorque(), 0.0f);
    EXPECT_GT(bike()->FrontWheel()->brakeTorque(), 0.0f);
    EXPECT_GT(bike()->RearWheel()->brakeTorque(), 0.0f);
    EXPECT_EQ(bike()->playerState, PlayerStates::GameComplete);
    // The camera saw the bike roll to its stop: it stood where the gate was passed and the bike rolled
    // out of the picture (at 4:3 it left the frame before it stopped).
    auto *cam = FindObjectOfType<CameraController>();
    ASSERT_TRUE(cam && cam->target.Get());
    EXPECT_NEAR(cam->transform()->position().x, cam->target->position().x + cam->offset.x, 0.3f) << "the camera is with the stopped bike";
}

TEST_F(LevelRide, TheFinishFiresOnceWhenFrameAndRiderEnterTheGateInOneStep) {
    Counter completes;
    HoldThrottle(1);
    KestEvents::OnGameComplete.Subscribe(KestDelegate::Bind<&Counter::On>(&completes));
    GameObject *gate = LevelObject("LevelComplete");
    ASSERT_NE(gate, nullptr);
    FramesFor(2.0);
    // Set down inside the gate: the frame's box and the rider's capsule enter it in the same step.
    const float x = gate->transform()->position().x;
    bikeBody()->SetPosition({x, Ground(x) + 0.05f, 0});
    bikeBody()->SetVelocity({10, 0, 0});
    FramesFor(2.0);
    KestEvents::OnGameComplete.Unsubscribe(KestDelegate::Bind<&Counter::On>(&completes));
    EXPECT_EQ(completes.n, 1);
    EXPECT_TRUE(watch()->finished);
}

TEST_F(LevelRide, NothingRespawnsAFinishedRide) {
    // Level 3: the rider hits the crate before the checkpoint, and the crashed bike is carried
    // through the finish before the respawn the crash scheduled is due; then the finished bike drops
    // into the catch-all fall zone. The ride stays finished: no respawn, no crash.
    HoldThrottle(3);
    FramesFor(1.0);
    GameObject *crate = nullptr;
    for (GameObject *o : FindGameObjectsWithTag("Obstacle"))
        if (!crate || o->transform()->position().x < crate->transform()->position().x) crate = o;
    ASSERT_NE(crate, nullptr);
    const Vec3 c = crate->transform()->position();
    bikeBody()->SetPosition({c.x - 3.0f, Ground(c.x - 3.0f) + 0.05f, 0});
    bikeBody()->SetVelocity({12, 0, 0});
    for (int i = 0; i < 120 && bike()->canDetectFall; ++i) Frame();
    ASSERT_FALSE(bike()->canDetectFall) << "the crate crashed the rider";
    FramesFor(0.5);
    GameObject *gate = LevelObject("LevelComplete");
    const float x = gate->transform()->position().x;
    bikeBody()->SetPosition({x, Ground(x) + 0.5f, 0});
    bikeBody()->SetVelocity({0, 0, 0});
    FramesFor(0.3);
    ASSERT_TRUE(watch()->finished);
    FramesFor(3.0);  // past the crash's 2 s
    EXPECT_EQ(watch()->respawns, 0) << "the crash's respawn ran after the finish";
    EXPECT_NEAR(bikeBody()->position().x, x, 3.0f) << "the bike was put back at a checkpoint";
    // The finished bike in a fall zone: ignored.
    GameObject *net = LevelObject("FallZone_Below");
    ASSERT_NE(net, nullptr);
    bikeBody()->SetPosition(net->transform()->position());
    FramesFor(4.0);
    EXPECT_EQ(watch()->respawns, 0);
    EXPECT_EQ(bike()->playerState, PlayerStates::GameComplete);
}

TEST_F(LevelRide, AfterAFallBelowItsStopHeightTheCameraFollowsTheRespawnedRider) {
    // Level 2's bike carried past the far end of the land behind the start (no rider can get there:
    // a bank stops him) falls for metres, the camera following him down past its stop height before
    // the catch-all fall zone takes him. After the respawn it must follow him again, not stop at once
    // where the fall left it (it then watched the start gate for the rest of the ride).
    StartLevelWithKeys(2, 1, false);
    auto *cam = FindObjectOfType<CameraController>();
    ASSERT_NE(cam, nullptr);
    float edge = 1e9f;
    for (TrackSegment *t : FindObjectsOfType<TrackSegment>())
        if (t->GetComponent<MeshCollider>() && !t->profile.empty()) edge = std::min(edge, t->transform()->position().x + t->profile.front().x);
    bikeBody()->SetPosition({edge - 3.0f, 8.0f, 0});
    float lowestCamera = 1e9f;
    while (keys()->now() < 15.0 && watch()->respawns == 0) {
        Frame();
        lowestCamera = std::min(lowestCamera, cam->transform()->position().y);
    }
    ASSERT_EQ(watch()->respawns, 1) << "off the end of the land the bike fell into the catch-all zone";
    EXPECT_LT(lowestCamera, cam->HeightToStop) << "the camera followed the fall below its stop height";
    KeyScript ride;
    ride.events = {{0.2, KeyCode::UpArrow, true}};  // from the first frame after Play
    keys()->Play(ride);
    FramesFor(4.0);
    EXPECT_EQ(cam->followPlayer, followplayerState::Follow);
    ASSERT_NE(cam->target.Get(), nullptr);
    EXPECT_NEAR(cam->transform()->position().x, cam->target->position().x + cam->offset.x, 0.5f) << "the camera is with the rider";
    EXPECT_GT(bikeBody()->position().x, 10.0f) << "riding on with the throttle";
}

TEST_F(LevelRide, OverAPitTheCameraStaysWhereTheFallLeftItUntilTheRespawn) {
    // Level 9 with the throttle held flies into its pits. Stopped at the fall, the camera used to go
    // back to following while above its stop height and follow the rider metres down into the pit.
    HoldThrottle(9);
    auto *cam = FindObjectOfType<CameraController>();
    ASSERT_NE(cam, nullptr);
    int falls = 0;
    double stoppedFor = 0, longest = 0;
    Vec3 frozen;
    bool stopped = false;
    while (keys()->now() < 60.0 && !watch()->finished && !watch()->gameOver) {
        const int respawnsBefore = watch()->respawns;
        Frame();
        if (cam->followPlayer == followplayerState::Stop) {
            if (!stopped) {
                ++falls;
                stopped = true;
                stoppedFor = 0;
                frozen = cam->transform()->position();
            }
            stoppedFor += Time::unscaledDeltaTime();
            longest = std::max(longest, stoppedFor);
            ASSERT_EQ(cam->transform()->position(), frozen) << "the camera moved while stopped, fall " << falls;
        } else if (stopped) {
            EXPECT_GT(watch()->respawns, respawnsBefore) << "only the respawn sets the camera following again";
            stopped = false;
        }
    }
    EXPECT_GE(falls, 1) << "the ride had no fall to watch";
    EXPECT_GT(longest, 2.5) << "stopped from the fall to the respawn (3 s later)";
}

TEST_F(LevelRide, HoldingTheThrottleNeverPlantsTheBikeAtTheFootOfLevel8sLastKicker) {
    // In a window, holding only the throttle from the start of level 8 planted the front wheel at the
    // foot of the last kicker, its top under the ground where the suspension could not find the
    // ground again: the bike lay nose down on its frame and crept along, or stayed, in 3 rides of 3.
    // Several windows' frame timings, each to the finish.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("frame seed " + std::to_string(seed));
        HoldThrottle(8, seed);
        double buriedFor = 0, longestBuried = 0, slowSince = keys()->now(), longestSlow = 0;
        float mark = bikeBody()->position().x, buriedAt = 0, slowAt = 0;
        while (keys()->now() < 60.0 && !watch()->finished && !watch()->gameOver) {
            Frame();
            const double dt = Time::unscaledDeltaTime();
            const float x = bikeBody()->position().x;
            const bool alive = bike()->playerState == PlayerStates::Alive && bike()->canDetectFall;
            // Only time on the ground counts: a bike thrown back through the air is not planted.
            const bool onGround = bike()->isVechileOnground || bike()->FrontWheel()->isGrounded() || bike()->RearWheel()->isGrounded();
            // Nose down on the ground with the front wheel carrying nothing: the wheel is in the ground.
            const bool buried = alive && bike()->isVechileOnground && Pitch() > 5.0f && !bike()->FrontWheel()->isGrounded();
            buriedFor = buried ? buriedFor + dt : 0;
            if (buriedFor > longestBuried) {
                longestBuried = buriedFor;
                buriedAt = x;
            }
            if (x > mark + 5.0f || !onGround || !alive) {
                mark = x;
                slowSince = keys()->now();
            } else if (keys()->now() - slowSince > longestSlow) {
                longestSlow = keys()->now() - slowSince;
                slowAt = x;
            }
        }
        EXPECT_TRUE(watch()->finished) << "bike at x = " << bikeBody()->position().x;
        EXPECT_LT(longestBuried, 1.0) << "nose down on the frame, front wheel in the ground, at x = " << buriedAt;
        EXPECT_LT(longestSlow, 5.0) << "less than 5 m forward in " << longestSlow << " s on the ground with the throttle held, at x = " << slowAt;
    }
}

TEST_F(LevelRide, InALongWheelieTheRearWheelStaysOnTheRoadAndTheRiderSitsUp) {
    // Level 1, the throttle held over the second hill: the bike lands on its back wheel and stands on
    // it. The wheel used to sink into the road as the bike reared up, and the rider lay back with
    // his head by the road.
    HoldThrottle(1);
    auto *pose = bike()->gameObject()->GetComponentInChildren<RiderPose>();
    ASSERT_NE(pose, nullptr);
    const float r = 0.34f;
    int wheelieSteps = 0;
    float lowestAxle = 1e9f, lowestHead = 1e9f, steepest = 0;
    while (keys()->now() < 30.0 && !watch()->finished && !watch()->gameOver) {
        Frame();
        WheelCollider *rear = bike()->RearWheel();
        // Up on the back wheel, short of looping out (past 75 degrees the frame's tail meets the road).
        if (!rear->isGrounded() || bike()->FrontWheel()->isGrounded() || Pitch() > -20.0f || Pitch() < -75.0f) continue;
        ++wheelieSteps;
        Vec3 axle;
        Quat spin;
        rear->GetWorldPose(axle, spin);
        const Vec3 head = pose->head->position();
        lowestAxle = std::min(lowestAxle, axle.y - Ground(axle.x));
        lowestHead = std::min(lowestHead, head.y - Ground(head.x));
        steepest = std::min(steepest, Pitch());
    }
    ASSERT_GE(wheelieSteps, 10) << "no wheelie to look at";
    EXPECT_LT(steepest, -45.0f) << "a long wheelie, well up";
    EXPECT_GT(lowestAxle, 0.8f * r) << "the rear axle sank toward the road (a hard landing squeezes the tyre a little)";
    EXPECT_GT(lowestHead, 1.1f) << "the rider's head came down by the road";
}

TEST_F(LevelRide, ABikeComingDownOnTheCornerOfALipIsNotFlungBack) {
    // Level 7, the autopilot on the keys (frame seed 1): short of the landing after the third kicker
    // the front tyre met the lip's corner above its axle, and in one step the bike went from 12 m/s
    // forward to 46 m/s backwards, turned 55 degrees. Coming up short stops the bike against the lip
    // (and here drops it into the pit); nothing on the course throws it back faster than it rides.
    StartLevelWithKeys(7, 1, true);
    float fastestBack = 0.0f, at = 0.0f;
    while (keys()->now() < 25.0 && !watch()->finished && !watch()->gameOver) {
        Frame();
        if (!bike()->canDetectFall) continue; // a crashed bike tumbles as it will
        const float vx = bikeBody()->velocity().x;
        if (vx < fastestBack) fastestBack = vx, at = bikeBody()->position().x;
    }
    EXPECT_GT(fastestBack, -8.0f) << "thrown backwards at x = " << at;
}

TEST_F(LevelRide, ABikeStoodOnItsNoseOrTailComesOffAndTheRideGoesOn) {
    // The up arrow tapped for 0.15 s of every half second (the difficulty probe's 0.3): on level 22
    // the bike cannot climb the first hill, rolls back and noses over at its foot, and on level 23
    // it loops out after the steps down. Each time it stood on its nose or tail, bouncing within a
    // metre, with the rider on it, for good: the probe called both rides stuck (at 41 s and 108 s).
    // The game takes such a bike off as it does a wedged one, and the rider goes on from the last
    // checkpoint.
    const struct { int level; float share; } rides[] = {{22, 0.3f}, {23, 0.4f}};
    for (const auto &ride : rides) {
        SCOPED_TRACE("level " + std::to_string(ride.level));
        StartLevelWithKeys(ride.level, 1, false);
        keys()->Play(KeyScript::Throttle(ride.share, 0.5f, 130.0));
        while (keys()->now() < 125.0 && !watch()->finished && !watch()->gameOver && !watch()->stuck) Frame();
        EXPECT_FALSE(watch()->stuck) << "stood still for 5 s at x = " << watch()->stuckAt.x << " after " << watch()->stuckTime << " s";
        EXPECT_GE(watch()->wedged, 1) << "the bike was never taken off";
    }
}

TEST_F(LevelRide, TheLevelsWorldChoosesItsMusicInTheOneRideScene) {
    struct Row {
        int level;
        const char *music;
    };
    // Levels 1-8 are the airport, 9-16 the forest, 17-24 the water (content/NOTES.md).
    const Row rows[] = {{1, "AirportLevel"}, {9, "ForestLevel"}, {17, "WaterLevel"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.level);
        StartLevel(row.level, false);
        Step(2);
        auto &audio = static_cast<NullAudioDevice &>(AudioSystem::Current()->device());
        std::vector<std::string> music;
        for (const auto &p : audio.PlayingSounds())
            if (p.clipName.find("Level") != std::string::npos) music.push_back(p.clipName);
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0], row.music);
    }
}
