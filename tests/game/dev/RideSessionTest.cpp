// The developer ride session in the shipped ride scene: it builds the level game_data names, R rides
// that level again and Esc goes back to the level screen; a level that does not exist is ridden as
// level 1, and R then rides level 1 again.
#include "GameFixture.h"

#include "game/dev/RideSession.h"
#include "game/framework/game_data.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

class RideSessionKeys : public test::GameFixture {
protected:
    void SetUp() override { ASSERT_TRUE(engine().scenes().LoadBuildOrder()); }
    void PressR() {
        KeyDown("r");
        Step(2);
        KeyUp("r");
    }
};

TEST_F(RideSessionKeys, RRestartsTheLevelAndEscGoesBack) {
    game_data::Instance()->level_no = 3;
    LoadScene("Airport_1");
    Step(2);
    ASSERT_EQ(FindObjectOfType<RideSession>()->level, 3);
    PressR();
    EXPECT_EQ(FindObjectOfType<RideSession>()->level, 3) << "the same level again";
    EXPECT_FALSE(FindObjectOfType<RideSession>()->started) << "a fresh ride waiting for its tap";
    KeyDown("escape");
    Step(2);
    EXPECT_EQ(engine().scenes().GetActiveScene().name, "LevelPicker");
}

TEST_F(RideSessionKeys, AMissingLevelIsRiddenAsLevelOneAndRestartsAsLevelOne) {
    LogCapture log;
    game_data::Instance()->level_no = 99;
    LoadScene("Airport_1");
    Step(2);
    EXPECT_EQ(FindObjectOfType<RideSession>()->level, 1);
    EXPECT_TRUE(log.Contains("level 99 does not exist"));
    PressR();
    EXPECT_EQ(game_data::Instance()->level_no, 1) << "R writes the level it rode";
    EXPECT_EQ(FindObjectOfType<RideSession>()->level, 1);
}

} // namespace
