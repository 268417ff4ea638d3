// The main menu's level selection as shipped: 24 level buttons of a mission opened by the chosen
// mode's unlocked count, the newest one marked, the mission row's locks, and the strip sliding the
// newest level into view in exactly `frames` frame updates.
#include "AllocationCounter.h"
#include "FrontEndFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/LevelSelectionScroll.h"
#include "game/front_end/level_selection_locking.h"
#include "game/front_end/main_menu_1.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

namespace {

// Opens the shipped menu straight on its level selection and reads tiles, strip and captions from
// there. Every OpenWith loads the scene again, so pointers taken before it must be looked up anew.
class LevelSelection : public FrontEndFixture {
protected:
    /// The menu opened on its level selection with `inUnlocked` levels of the chosen mode open.
    void OpenWith(int inUnlocked, int inMission = 0) {
        Prefs::SetInt(Keys::language_selected, 1);
        // The count is stored per mode, so the key is built from the mode that is chosen at this
        // moment.
        Prefs::SetInt(Keys::ModeLevelsUnlocked(game_data::Instance()->ModeNo), inUnlocked);
        // These statics have to be set before OpenMenu, because the menu's behaviours read them as
        // the scene starts.
        main_menu_1::mission_no = inMission;
        main_menu_1::coming_from_inner_scene = true;
        OpenMenu();
    }
    // Adds up booleans over the 24 tiles. LevelOpen also checks that each tile shows exactly one
    // of its two sides, so a count carries that check along.
    int OpenCount() {
        int n = 0;
        for (int i = 1; i <= 24; ++i) n += LevelOpen(i);
        return n;
    }
    RectTransform *strip() { return At("MenuCanvas/LevelSelection/LevelView/Levels")->GetComponent<RectTransform>(); }
};

TEST(LevelSelectionCounts, ACountOpensTheLevelsOfItsMission) {
    // Within a mission the levels of the earlier ones are taken off: 25 in mission 1 is 25 - 24 =
    // 1, and 3 in mission 1 stops at 0. A count past the mission's end comes back whole, as 25 in
    // mission 0 or 49 in mission 1, so a result may exceed 24.
    struct Case {
        int unlocked, mission, open;
    } cases[] = {{1, 0, 1}, {5, 0, 5}, {23, 0, 23}, {24, 0, 24}, {25, 0, 25}, {25, 1, 1}, {24, 1, 0}, {49, 1, 49}, {49, 2, 1}, {3, 1, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(level_selection_locking::OpenInMission(c.unlocked, c.mission, 24), c.open) << c.unlocked << " in mission " << c.mission;
    // With no levels a mission there is nothing to open, whatever the unlocked count.
    EXPECT_EQ(level_selection_locking::OpenInMission(5, 0, 0), 0) << "no levels a mission";
}

TEST_F(LevelSelection, OnlyTheUnlockedLevelsOpenAndTheNewestIsMarked) {
    OpenWith(5);
    ASSERT_TRUE(Shown("LevelSelection"));
    EXPECT_EQ(OpenCount(), 5);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(LevelOpen(i)) << i;
    auto *newest = LevelTile(5)->GetComponent<Animator>();
    auto *older = LevelTile(4)->GetComponent<Animator>();
    // The mark is an animator that runs on the newest tile alone; the older open tiles have theirs
    // switched off.
    EXPECT_TRUE(newest->enabled());
    EXPECT_EQ(newest->GetFloat("unlocked"), 1.0f);
    EXPECT_FALSE(older->enabled());
    // The glow is switched on by the animator, so it needs frames to run before it can be seen.
    Step(2);
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection/LevelView/Levels/Level_5/Unlocked/Glow"));
    EXPECT_FALSE(Shown("MenuCanvas/LevelSelection/LevelView/Levels/Level_4/Unlocked/Glow"));
}

TEST_F(LevelSelection, CountsBeyondAMissionOpenItAllAndTheNextMissionFromItsStart) {
    OpenWith(25);
    // The count returned for this mission is 25, but there are 24 tiles to open.
    EXPECT_EQ(OpenCount(), 24) << "25 unlocked open every level of mission 1";
    OpenWith(25, 1);
    EXPECT_EQ(OpenCount(), 1) << "and level 1 of mission 2";
}

TEST_F(LevelSelection, ALockedLevelDoesNothingWhenPressed) {
    OpenWith(2);
    TapAt("MenuCanvas/LevelSelection/LevelView/Levels/Level_3/Locked");
    // Ten frames give a load that was started by mistake the time to bring up its panel.
    Step(10);
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Shown("LoadingPanel"));
}

TEST_F(LevelSelection, TheMissionRowOpensAMissionPer24Levels) {
    // One mission is open from the start and one more for each full 24 levels, up to three: 47 /
    // 24 gives 1, so 2 are open, and 200 would give 9 but stays at 3.
    struct Case {
        int unlocked;
        int open;
    } cases[] = {{0, 1}, {23, 1}, {24, 2}, {47, 2}, {48, 3}, {200, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unlocked);
        // A separate count from the chosen mode's, which OpenWith holds at 1, so the row is shown
        // to depend on this key.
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
    // The flag is true while the slide is under way and drops when it has arrived, which the loop
    // below waits for.
    ASSERT_TRUE(scroll->start);
    const float dest = scroll->DestPos.x;
    EXPECT_LT(dest, start.x);
    int frames = 0;
    while (scroll->start && frames < 100) {
        Step(1);
        ++frames;
    }
    // Opening the menu already made the first of the 20 moves, so the loop sees the other 19 and
    // the update that stops.
    EXPECT_EQ(frames, 20) << "20 frame updates of movement (the first in the frame the panel opened), then the one that stops";
    EXPECT_FLOAT_EQ(strip()->anchoredPosition.x, dest);
    // Level 8 (column 4) sits in the first column of the view now.
    GameObject *target = At("MenuCanvas/LevelSelection/LevelView/ScrollTarget");
    auto centreX = [](GameObject *g) {
        auto *rt = g->GetComponent<RectTransform>();
        // The layout is brought up to date first, since the strip has just moved and the
        // rectangles are compared within one unit.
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
    // Five frames more than the slide takes, so the strip is at rest when it is measured.
    Step(25);
    // The last column is at the right edge of the view, no gap after it.
    auto *view = At("MenuCanvas/LevelSelection/LevelView")->GetComponent<RectTransform>();
    view->ForceLayout();
    strip()->ForceLayout();
    EXPECT_NEAR(strip()->rect().x + strip()->rect().width, view->rect().x + view->rect().width, 1.0f);

    OpenWith(20);
    // The assignment inside the check is intended: OpenWith loaded the scene again, and the
    // earlier pointer belonged to the old one.
    ASSERT_TRUE(scroll = FindObjectOfType<LevelSelectionScroll>());
    // Three frames into a slide of twenty, so it is still moving when the finger comes down.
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

// A world's caption over the strip reads whole while its world is scrolled partly out on the left: it
// waits at the view's left edge, then leaves with its world's end, never over the next caption.
TEST_F(LevelSelection, AWorldsCaptionStaysAtTheViewsLeftEdgeUntilItsWorldEnds) {
    // Where a caption is expected: Authored moves along with the strip, AtViewLeft holds at the
    // view's left edge, and AtSectionEnd has its right end on the right end of its section.
    enum Where { Authored, AtViewLeft, AtSectionEnd };
    // The turning point is the width of the caption, 250. With 300 of the section left in view it
    // fits and stays at the edge; with 200 left it must start at 200 - 250 = -50, partly out of
    // view.
    struct Case {
        const char *what;
        const char *world;   // the section scrolled against the view's left edge
        float sectionLeft;   // where that section's start is put, from the view's left edge
        Where airport, forest;
    };
    // The sections are 754 wide (four columns less a gap), their captions 250.
    const Case cases[] = {
        {"unscrolled", "AIRPORT", 22, Authored, Authored},
        {"airport's start at the edge", "AIRPORT", 0, AtViewLeft, Authored},
        {"airport's start 100 left of the view", "AIRPORT", -100, AtViewLeft, Authored},
        {"airport's end 300 right of the edge: room for its caption", "AIRPORT", 300 - 754, AtViewLeft, Authored},
        {"airport's end 200 right of the edge: its caption leaves with it", "AIRPORT", 200 - 754, AtSectionEnd, Authored},
        {"airport scrolled out, forest's start 10 right of the edge", "FOREST", 10, AtSectionEnd, Authored},
        {"forest's start 100 left of the view", "FOREST", -100, AtSectionEnd, AtViewLeft},
    };
    // Looks the object up by name on each call, so it stays valid when OpenWith reloads the scene
    // for the next screen size.
    auto rectOf = [&](const std::string &inName) {
        auto *rt = At("MenuCanvas/LevelSelection/LevelView/Levels/" + inName)->GetComponent<RectTransform>();
        return rt->rect();
    };
    struct Screen {
        int width, height;
    };
    // A wide and a narrower shape of screen; the view's left edge is read again for each and not
    // assumed.
    for (const Screen screen : {Screen{1280, 720}, Screen{1024, 768}}) {
        SetScreen(screen.width, screen.height);
        OpenWith(1);
        Step(25);  // level 1 needs no slide
        const float viewLeft = At("MenuCanvas/LevelSelection/LevelView")->GetComponent<RectTransform>()->rect().x;
        // Taken before any scrolling, as the reference for captions that should simply move with
        // the strip.
        const CanvasRect homeAirport = rectOf("WorldAIRPORT"), homeForest = rectOf("WorldFOREST");
        ASSERT_NEAR(homeAirport.x, rectOf("BandAIRPORT").x, 0.01f);
        ASSERT_NEAR(homeForest.x, rectOf("BandFOREST").x, 0.01f);
        for (const Case &c : cases) {
            const std::string band = std::string("Band") + c.world;
            // Moves the strip by the gap between where the section is and where it should be: from
            // 22 to -100 is a shift of -122. The step after it lets the captions follow, and the
            // assertion confirms the section landed there.
            strip()->anchoredPosition.x += viewLeft + c.sectionLeft - rectOf(band).x;
            Step(1);
            ASSERT_NEAR(rectOf(band).x, viewLeft + c.sectionLeft, 0.01f) << c.what;
            // The airport section rests 22 from the view's left edge, so its present offset less
            // 22 is how far the strip has moved from rest.
            const float stripShift = rectOf("BandAIRPORT").x - (viewLeft + 22);
            auto expect = [&](const char *inWorld, Where inWhere, const CanvasRect &inHome) {
                const CanvasRect section = rectOf(std::string("Band") + inWorld), caption = rectOf(std::string("World") + inWorld);
                const float want = inWhere == Authored ? inHome.x + stripShift
                                   : inWhere == AtViewLeft ? viewLeft
                                                           : section.x + section.width - caption.width;
                EXPECT_NEAR(caption.x, want, 0.01f) << inWorld << " caption, " << c.what << " at " << screen.width << "x" << screen.height;
                // Holds in every case, whichever position was expected: a caption may never reach
                // past the end of its own world.
                EXPECT_LE(caption.x + caption.width, section.x + section.width + 0.01f) << inWorld << " caption past its world, " << c.what;
            };
            expect("AIRPORT", c.airport, homeAirport);
            expect("FOREST", c.forest, homeForest);
            EXPECT_LE(rectOf("WorldAIRPORT").x + rectOf("WorldAIRPORT").width, rectOf("WorldFOREST").x) << "captions overlap, " << c.what;
        }
        // Leaving the panel puts the strip and its captions back.
        TapAt("MenuCanvas/LevelSelection/LevelHeader/Back");
        // The last case had left this caption at its section's end, so the return to its first
        // place is a real change.
        EXPECT_NEAR(rectOf("WorldAIRPORT").x, homeAirport.x, 0.01f);
    }
}

TEST_F(LevelSelection, ACaptionFollowsAFingerDraggingTheStripWithoutAllocating) {
    OpenWith(1);
    Step(25);
    auto *view = At("MenuCanvas/LevelSelection/LevelView")->GetComponent<RectTransform>();
    auto *caption = At("MenuCanvas/LevelSelection/LevelView/Levels/WorldAIRPORT")->GetComponent<RectTransform>();
    const Vec2 p = view->canvas()->CanvasToScreen(view->rect().center());
    PointerDown(p);
    Step(1);
    // Starts the drag before the counter exists, so whatever the start of a drag allocates stays
    // out of the frames being counted.
    PointerMove(p - Vec2{20, 0});
    Step(1);
    RectTransform *levels = strip();
    size_t allocations = 0;
    {
        test::AllocationCounter count;
        for (int i = 1; i <= 30; ++i) {
            // Moves from 30 to 320 left of the press point in steps of 10, and the release below
            // happens at the same 320, so it adds no movement of its own.
            PointerMove(p - Vec2{20.0f + 10.0f * i, 0});
            Step(1);
        }
        // Read inside the block, while the counter is alive, and checked after it, so the test
        // macros themselves are not part of the count.
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0u) << "frames of a drag";
    EXPECT_LT(levels->rect().x, view->rect().x - 200.0f) << "the strip was dragged left";
    EXPECT_NEAR(caption->rect().x, view->rect().x, 0.01f) << "the airport's caption at the view's left edge";
    {
        test::AllocationCounter count;
        PointerUp(p - Vec2{320, 0});
        Step(60);  // the strip coasts on and stops
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0u) << "frames of the strip coasting";
}

TEST_F(LevelSelection, ACountAboveOneMissionSlidesToLevelOne) {
    // 30 is past the end of the first mission and has no tile among its 24, so the scroll aims at
    // level 1 and not at a tile that does not exist.
    OpenWith(30);
    auto *scroll = FindObjectOfType<LevelSelectionScroll>();
    EXPECT_EQ(scroll->UnLocked_Level, 1);
}

} // namespace
