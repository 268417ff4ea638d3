// The main menu's level selection as shipped: 24 level buttons of a mission opened by the chosen
// mode's unlocked count, the newest one marked, the mission row's locks, and the strip sliding the
// newest level into view in exactly `frames` frame updates.
#include "FrontEndFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/LevelSelectionScroll.h"
#include "game/front_end/level_selection_locking.h"
#include "game/front_end/main_menu_1.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

namespace {

class LevelSelection : public FrontEndFixture {
protected:
    /// The menu opened on its level selection with `inUnlocked` levels of the chosen mode open.
    void OpenWith(int inUnlocked, int inMission = 0) {
        Prefs::SetInt(Keys::language_selected, 1);
        Prefs::SetInt(Keys::ModeLevelsUnlocked(game_data::Instance()->ModeNo), inUnlocked);
        main_menu_1::mission_no = inMission;
        main_menu_1::coming_from_inner_scene = true;
        OpenMenu();
    }
    int OpenCount() {
        int n = 0;
        for (int i = 1; i <= 24; ++i) n += LevelOpen(i);
        return n;
    }
    RectTransform *strip() { return At("MenuCanvas/LevelSelection/LevelView/Levels")->GetComponent<RectTransform>(); }
};

TEST(LevelSelectionCounts, ACountOpensTheLevelsOfItsMission) {
    struct Case {
        int unlocked, mission, open;
    } cases[] = {{1, 0, 1}, {5, 0, 5}, {23, 0, 23}, {24, 0, 24}, {25, 0, 25}, {25, 1, 1}, {24, 1, 0}, {49, 1, 49}, {49, 2, 1}, {3, 1, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(level_selection_locking::OpenInMission(c.unlocked, c.mission, 24), c.open) << c.unlocked << " in mission " << c.mission;
    EXPECT_EQ(level_selection_locking::OpenInMission(5, 0, 0), 0) << "no levels a mission";
}

TEST_F(LevelSelection, OnlyTheUnlockedLevelsOpenAndTheNewestIsMarked) {
    OpenWith(5);
    ASSERT_TRUE(Shown("LevelSelection"));
    EXPECT_EQ(OpenCount(), 5);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(LevelOpen(i)) << i;
    auto *newest = LevelTile(5)->GetComponent<Animator>();
    auto *older = LevelTile(4)->GetComponent<Animator>();
    EXPECT_TRUE(newest->enabled());
    EXPECT_EQ(newest->GetFloat("unlocked"), 1.0f);
    EXPECT_FALSE(older->enabled());
    Step(2);
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection/LevelView/Levels/Level_5/Unlocked/Glow"));
    EXPECT_FALSE(Shown("MenuCanvas/LevelSelection/LevelView/Levels/Level_4/Unlocked/Glow"));
}

TEST_F(LevelSelection, CountsBeyondAMissionOpenItAllAndTheNextMissionFromItsStart) {
    OpenWith(25);
    EXPECT_EQ(OpenCount(), 24) << "25 unlocked open every level of mission 1";
    OpenWith(25, 1);
    EXPECT_EQ(OpenCount(), 1) << "and level 1 of mission 2";
}

TEST_F(LevelSelection, ALockedLevelDoesNothingWhenPressed) {
    OpenWith(2);
    TapAt("MenuCanvas/LevelSelection/LevelView/Levels/Level_3/Locked");
    Step(10);
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("LoadingPanel"));
}

TEST_F(LevelSelection, TheMissionRowOpensAMissionPer24Levels) {
    struct Case {
        int unlocked;
        int open;
    } cases[] = {{0, 1}, {23, 1}, {24, 2}, {47, 2}, {48, 3}, {200, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unlocked);
        Prefs::SetInt(Keys::levels_unlocked, c.unlocked);
        OpenWith(1);
        for (int m = 1; m <= 3; ++m) {
            const std::string chip = "MenuCanvas/LevelSelection/MissionRow/Mission" + std::to_string(m);
            EXPECT_EQ(Shown(chip + "/Open"), m <= c.open) << m;
            EXPECT_EQ(Shown(chip + "/Locked"), m > c.open) << m;
        }
    }
}

TEST_F(LevelSelection, TheStripSlidesTheNewestLevelIntoViewInTwentyFrames) {
    OpenWith(1);
    const Vec2 start{0, 0};
    Step(30);
    EXPECT_EQ(strip()->anchoredPosition.x, start.x) << "level 1 is in view already";

    OpenWith(8);
    auto *scroll = FindObjectOfType<LevelSelectionScroll>();
    ASSERT_TRUE(scroll->start);
    const float dest = scroll->DestPos.x;
    EXPECT_LT(dest, start.x);
    int frames = 0;
    while (scroll->start && frames < 100) {
        Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 20) << "20 frame updates of movement (the first in the frame the panel opened), then the one that stops";
    EXPECT_FLOAT_EQ(strip()->anchoredPosition.x, dest);
    // Level 8 (column 4) sits in the first column of the view now.
    GameObject *target = At("MenuCanvas/LevelSelection/LevelView/ScrollTarget");
    auto centreX = [](GameObject *g) {
        auto *rt = g->GetComponent<RectTransform>();
        rt->ForceLayout();
        return rt->rect().center().x;
    };
    EXPECT_NEAR(centreX(LevelTile(8)), centreX(target), 1.0f);
    // Leaving the panel puts the strip back.
    TapAt("MenuCanvas/LevelSelection/LevelHeader/Back");
    EXPECT_EQ(strip()->anchoredPosition.x, start.x);
}

TEST_F(LevelSelection, TheSlideStopsAtTheEndOfTheStripAndForADrag) {
    OpenWith(24);
    auto *scroll = FindObjectOfType<LevelSelectionScroll>();
    Step(25);
    // The last column is at the right edge of the view, no gap after it.
    auto *view = At("MenuCanvas/LevelSelection/LevelView")->GetComponent<RectTransform>();
    view->ForceLayout();
    strip()->ForceLayout();
    EXPECT_NEAR(strip()->rect().x + strip()->rect().width, view->rect().x + view->rect().width, 1.0f);

    OpenWith(20);
    ASSERT_TRUE(scroll = FindObjectOfType<LevelSelectionScroll>());
    Step(3);
    // A finger on the strip, dragging: the slide stops where it is.
    const Vec2 p = engine().input().screenWidth() > 0 ? Vec2{600, 400} : Vec2{};
    PointerDown(p);
    Step(1);
    PointerMove(p + Vec2{60, 0});
    Step(1);
    EXPECT_FALSE(scroll->start);
    PointerUp(p + Vec2{60, 0});
    Step(1);
}

TEST_F(LevelSelection, ACountAboveOneMissionSlidesToLevelOne) {
    OpenWith(30);
    auto *scroll = FindObjectOfType<LevelSelectionScroll>();
    EXPECT_EQ(scroll->UnLocked_Level, 1);
}

} // namespace
