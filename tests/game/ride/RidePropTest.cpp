// The props that move under physics, on the shipped levels: the bike tips a seesaw and sags a bridge
// as it rides over them, the same ride moves them the same way to the bit, a respawn puts them back
// where the level built them, and they sleep (out of the physics world) while the bike is away.
#include "RideFixture.h"

#include "game/ride/RideProp.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

using namespace eng;

namespace {

// Level 13 has two seesaws, level 19 two bridges (content/NOTES.md).
constexpr int kSeesawLevel = 13, kBridgeLevel = 19;

class RideProps : public RideFixture {
protected:
    std::vector<RideProp *> Props(const char *inKind) {
        std::vector<RideProp *> out;
        for (RideProp *p : FindObjectsOfType<RideProp>())
            if (p->gameObject()->name().rfind(inKind, 0) == 0) out.push_back(p);
        std::sort(out.begin(), out.end(), [](RideProp *a, RideProp *b) { return a->rideLine.front().x < b->rideLine.front().x; });
        return out;
    }
    static std::vector<Rigidbody *> Bodies(RideProp *inProp) {
        std::vector<Rigidbody *> out;
        inProp->gameObject()->GetComponentsInChildren(out);
        return out;
    }
    /// Every prop's state folded into one number.
    uint64_t PropsHash() {
        uint64_t h = 1469598103934665603ull;
        for (RideProp *p : Props("")) h = (h ^ p->StateHash()) * 1099511628211ull;
        return h;
    }
    /// Frames until the bike is past `inX` (or the ride ends).
    void RideUntilPast(float inX, int inMostFrames = 60 * 60) {
        for (int i = 0; i < inMostFrames && bikeBody()->position().x < inX && !watch()->finished && !watch()->gameOver; ++i) Step(1);
    }
};

// The plank's slope: its +x axis up (positive) or down.
float Tilt(const Rigidbody *inPlank) { return (inPlank->rotation() * Vec3::Right()).y; }

} // namespace

TEST_F(RideProps, TheBikeTipsTheSeesawAndSagsTheBridge) {
    StartLevel(kSeesawLevel, true);
    std::vector<RideProp *> seesaws = Props("Seesaw");
    ASSERT_EQ(seesaws.size(), 2u) << "one after each of the first two checkpoints";
    Rigidbody *plank = Bodies(seesaws[0]).front();
    const float atRest = Tilt(plank);
    EXPECT_GT(atRest, 0.15f) << "at rest the near end is down, the far end up";
    const float pivotX = seesaws[0]->rideLine[1].x;
    RideUntilPast(pivotX - 1.0f);
    EXPECT_NEAR(Tilt(plank), atRest, 0.02f) << "still at rest while the bike climbs the near half";
    float lowest = atRest;
    for (int i = 0; i < 60 * 10 && bikeBody()->position().x < seesaws[0]->rideLine.back().x + 2.0f; ++i) {
        Step(1);
        lowest = std::min(lowest, Tilt(plank));
    }
    EXPECT_LT(lowest, -0.15f) << "past the hinge the bike's weight brings the far end down";
    EXPECT_EQ(watch()->respawns, 0);

    StartLevel(kBridgeLevel, true);
    std::vector<RideProp *> bridges = Props("Bridge");
    ASSERT_EQ(bridges.size(), 2u);
    std::vector<Rigidbody *> planks = Bodies(bridges[0]);
    ASSERT_GE(planks.size(), 4u);
    Rigidbody *middle = planks[planks.size() / 2];
    const float restY = middle->position().y;
    lowest = restY;
    const float endX = bridges[0]->rideLine.back().x;
    for (int i = 0; i < 60 * 30 && bikeBody()->position().x < endX; ++i) {
        Step(1);
        lowest = std::min(lowest, middle->position().y);
    }
    EXPECT_LT(lowest, restY - 0.05f) << "the bridge gives under the bike";
    EXPECT_EQ(watch()->respawns, 0);
}

TEST_F(RideProps, TheSameRideMovesThePropsTheSameWay) {
    for (int level : {kSeesawLevel, kBridgeLevel}) {
        SCOPED_TRACE("level " + std::to_string(level));
        uint64_t hashes[2] = {};
        for (uint64_t &h : hashes) {
            StartLevel(level, true);
            // Up to the first prop the bike wakes, and on while it rides over it.
            RideProp *first = Props("").front();
            for (int i = 0; i < 60 * 60 && !first->awake(); ++i) Step(1);
            ASSERT_TRUE(first->awake());
            const uint64_t atWake = PropsHash();
            Step(90);
            ASSERT_TRUE(first->awake());
            h = PropsHash();
            EXPECT_NE(h, atWake) << "the prop should have moved";
        }
        EXPECT_EQ(hashes[0], hashes[1]);
    }
}

TEST_F(RideProps, ARespawnPutsThePropsBackAtRest) {
    StartLevel(kSeesawLevel, true);
    RideProp *seesaw = Props("Seesaw").front();
    Rigidbody *plank = Bodies(seesaw).front();
    const Vec3 restPos = plank->position();
    const Quat restRot = plank->rotation();
    RideUntilPast(seesaw->rideLine.back().x);
    ASSERT_GT(Angle(plank->rotation(), restRot), 10.0f) << "the ride should have tipped the seesaw";
    bike()->RespawnAtCheckPoint();
    EXPECT_LT((plank->position() - restPos).Length(), 1e-3f);
    EXPECT_LT(Angle(plank->rotation(), restRot), 0.05f);
    EXPECT_LT(plank->velocity().Length() + plank->angularVelocity().Length(), 1e-6f);
}

TEST_F(RideProps, APropSleepsUntilTheBikeComesNearAndAfterItHasPassed) {
    StartLevel(kBridgeLevel, true);
    RideProp *bridge = Props("Bridge").front();
    Rigidbody *plank = Bodies(bridge).front();
    Step(1);
    EXPECT_FALSE(bridge->awake());
    EXPECT_FALSE(plank->bodyId()) << "asleep, the planks are not in the physics world";
    RideUntilPast(bridge->rideLine.front().x - bridge->wakeDistance + 1.0f);
    EXPECT_TRUE(bridge->awake());
    EXPECT_TRUE(plank->bodyId());
    RideUntilPast(bridge->rideLine.back().x + 10.0f);
    EXPECT_FALSE(bridge->awake());
    EXPECT_FALSE(plank->bodyId());
    EXPECT_EQ(watch()->respawns, 0);
}
