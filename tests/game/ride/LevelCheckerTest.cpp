// The level checker: every shipped level is ridden by the autopilot from its start and from each of
// its checkpoints to the finish, on the axes and again with the autopilot pressing keys as a person
// does in a window. A level it cannot finish fails, and so does a checkpoint whose
// respawn crashes the rider or drops him into a fall zone within 3 s of doing nothing, and a level
// whose three-star time the autopilot does not beat (no star count may be out of reach): the ride
// from the start must earn its three stars, and one of the rides on a person's keys must too.
#include "RideFixture.h"

#include "game/dev/Autopilot.h"
#include "game/front_end/game_starter.h"
#include "game/framework/Kest.h"
#include "game/framework/SaveKeys.h"
#include "game/hud/INGameUI.h"
#include "game/menu_scene/LevelStars.h"
#include "game/ride/bikeController.h"

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace eng;

namespace {

/// Level numbers listed by the ride scene's level starter (1..N).
std::vector<int> ShippedLevels() {
    std::vector<int> out;
    auto text = Content::ReadText("scenes/Airport_1.json");
    if (!text) return out;
    nlohmann::json scene = nlohmann::json::parse(*text, nullptr, false);
    for (const auto &o : scene["objects"])
        for (const auto &c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "game_starter")
                for (size_t i = 1; i < c["Levels"].size(); ++i) out.push_back((int)i);
    return out;
}

class LevelChecker : public RideFixture, public ::testing::WithParamInterface<int> {
protected:
    std::vector<Transform *> Checkpoints() {
        std::vector<Transform *> cps;
        auto *starter = FindObjectOfType<game_starter>();
        if (!starter || !starter->levelRoot) return cps;
        for (Transform *t : starter->levelRoot->transform()->children())
            if (t->gameObject()->name().find("CheckPoint") != std::string::npos && t->childCount() > 0) cps.push_back(t);
        std::sort(cps.begin(), cps.end(), [](Transform *a, Transform *b) { return a->position().x < b->position().x; });
        return cps;
    }
};

} // namespace

TEST_P(LevelChecker, TheAutopilotFinishesFromTheStart) {
    StartLevel(GetParam(), true);
    ASSERT_NE(bike(), nullptr);
    EXPECT_TRUE(RideToEnd(120.0)) << "level " << GetParam() << " not finished; respawns " << watch()->respawns
                                  << ", bike at x = " << bikeBody()->position().x;
    EXPECT_EQ(watch()->respawns, 0) << "the autopilot crashed on level " << GetParam();
    // The stars: the three-star time is there and the autopilot beats it, and the finish saves three.
    auto *stars = FindObjectOfType<LevelStars>();
    ASSERT_NE(stars, nullptr) << "the ride scene has no level stars";
    const size_t n = (size_t)GetParam();
    ASSERT_LT(n, stars->threeStarTimes.size());
    const float three = stars->threeStarTimes[n];
    EXPECT_GT(three, 0.0f) << "level " << GetParam() << " has no three-star time (tools/star_times.sh)";
    EXPECT_LE(INGameUI::currentRaceTime, three) << "the autopilot's " << INGameUI::currentRaceTime << " s miss the three-star time of level "
                                                << GetParam() << " (" << three << " s): re-measure with tools/star_times.sh";
    StepSeconds(0.1);
    EXPECT_EQ(Prefs::GetInt(Keys::Level_(GetParam())), 3);
}

TEST_P(LevelChecker, TheAutopilotFinishesWithAPersonsKeys) {
    // The same rider with his thumb on the keys, as a window delivers them (PersonKeys): presses
    // reach the bike two or three frames after he decides, and the frames take a window's times.
    // Three windows' timings: each must get to the finish, and most without a crash.
    int clean = 0;
    float best = 1e9f;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("frame seed " + std::to_string(seed));
        StartLevelWithKeys(GetParam(), seed, true);
        EXPECT_TRUE(RideToEnd(120.0)) << "level " << GetParam() << " not finished; respawns " << watch()->respawns
                                      << ", bike at x = " << bikeBody()->position().x;
        if (watch()->finished && watch()->respawns == 0) ++clean;
        if (watch()->finished) best = std::min(best, INGameUI::currentRaceTime);
    }
    // A person's hands reach the three-star time too (a rider who takes the jumps at their speed).
    auto *stars = FindObjectOfType<LevelStars>();
    ASSERT_NE(stars, nullptr);
    ASSERT_LT((size_t)GetParam(), stars->threeStarTimes.size());
    EXPECT_LE(best, stars->threeStarTimes[(size_t)GetParam()]) << "no ride on a person's keys earned three stars on level " << GetParam();
    EXPECT_GE(clean, 2) << "the autopilot on the keys crashed in " << 3 - clean << " rides of 3 on level " << GetParam();
}

TEST_P(LevelChecker, EveryCheckpointRespawnsSafelyAndLeadsToTheFinish) {
    // From each checkpoint twice: the autopilot's axes at every step, then its presses of the keys
    // as a window delivers them (a person who respawned there rides on with his thumbs).
    for (const bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "on a person's keys" : "on the axes");
        const auto start = [&] {
            if (keys)
                StartLevelWithKeys(GetParam(), 1, false);
            else
                StartLevel(GetParam(), false);
        };
        start();
        std::vector<Transform *> cps = Checkpoints();
        ASSERT_FALSE(cps.empty()) << "level " << GetParam() << " has no checkpoint";
        for (size_t k = 0; k < cps.size(); ++k) {
            SCOPED_TRACE("checkpoint " + std::to_string(k + 1));
            if (k > 0) start();
            std::vector<Transform *> here = Checkpoints();
            bikeController *b = bike();
            b->CurrentCheckPoint = here[k]->GetChild(0);
            b->RespawnAtCheckPoint();
            int retries = Kest::RetryCountLeft;
            // Three seconds of doing nothing at the respawn point.
            StepSeconds(3.0);
            EXPECT_TRUE(b->canDetectFall) << "the respawn crashed the rider";
            EXPECT_EQ(b->playerState, PlayerStates::Alive) << "the respawn dropped him into a fall zone";
            EXPECT_EQ(Kest::RetryCountLeft, retries);
            EXPECT_LT(bikeBody()->velocity().Length(), 0.5f) << "the bike should stand still where it respawned";
            // Then ride on.
            GameObject::Create("Pilot")->AddComponent<Autopilot>()->pressKeys = keys;
            EXPECT_TRUE(RideToEnd(120.0)) << "not finished from here; bike at x = " << bikeBody()->position().x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelChecker, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int> &info) { return "Level" + std::to_string(info.param); });
