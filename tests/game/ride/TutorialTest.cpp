// The tutorial: it counts level starts, shows its panel on the first five, and announces the ride
// (OnGameStart) exactly once, in its first frame.
#include "GameFixture.h"

#include "game/framework/GameStatics.h"
#include "game/framework/Kest.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/World.h"

using namespace eng;

namespace {

// The subscribed handler is a plain function with no object behind it, so its count lives at file
// scope and is zeroed before each test and each round.
int gStarts = 0;
void HearStart(const Sender &, const KestEventArgs &) { ++gStarts; }

class TutorialTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameStatics::ResetAll();
        gStarts = 0;
        KestEvents::OnGameStart.Subscribe(KestDelegate::Function<&HearStart>());
    }
    // The event outlives the fixture, so the subscription is taken back by naming the same
    // function.
    void TearDown() override { KestEvents::OnGameStart.Unsubscribe(KestDelegate::Function<&HearStart>()); }
    // The panel starts inactive, so finding it active later means the tutorial showed it.
    // TutorialContainer refers to the panel by its id, 1.
    void Start() {
        LoadSceneJson(R"({"objects": [
          {"id": 1, "name": "Panel", "active": false},
          {"name": "Tutorial", "components": [{"type": "Tutorial", "TutorialContainer": 1}]}]})");
    }
};

TEST_F(TutorialTest, TheFifthStartShowsThePanelAndTheSixthDoesNot) {
    // The stored count is of earlier starts: 4 makes this the fifth, the last to show the panel; 5
    // and 9 are past the limit.
    for (int before : {4, 5, 9}) {
        SCOPED_TRACE(before);
        gStarts = 0;
        Prefs::SetInt(Keys::AlreadyShownCount, before);
        Kest::GameRestart = true;
        Start();
        EXPECT_FALSE(Kest::GameRestart) << "cleared when the tutorial wakes";
        Step(1);
        EXPECT_EQ(Prefs::GetInt(Keys::AlreadyShownCount), before + 1) << "every start counts";
        EXPECT_EQ(ObjAny("Panel")->activeSelf(), before < 5);
        EXPECT_EQ(gStarts, 1) << "announced in the first frame";
        Step(3);
        EXPECT_EQ(gStarts, 1) << "and only then";
        EXPECT_FALSE(ObjAny("Tutorial")->activeSelf()) << "its own handler puts it away";
    }
}

} // namespace
