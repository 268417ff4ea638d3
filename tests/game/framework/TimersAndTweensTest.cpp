// Timers, tweens, menu tweens and the UI fader, driven through scene data and the frame loop.
#include "FrameworkFixture.h"

#include "game/framework/KestTimer.h"
#include "game/framework/KestTweener.h"
#include "game/framework/KestUIFadeOutNIn.h"
#include "game/framework/MenusTweenHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace fwtest;

namespace {

// --- KestTimer --------------------------------------------------------------------------------------

class TimerTest : public FrameworkFixture {
protected:
    // The ids wire the parts together: Container 2 is Box, Count 3 the Label inside it and
    // fillImage 4 the Fill image. The literal is cut at isInverse so the flag can be spliced in as
    // a bare JSON true or false.
    void LoadTimer(bool inInverse) {
        LoadUi(std::string(R"({"id": 2, "name": "Box", "components": [{"type": "RectTransform"}], "children": [
                 {"id": 3, "name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]},
                 {"id": 4, "name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
               {"name": "Timer", "components": [{"type": "KestTimer", "Container": 2, "Count": 3, "fillImage": 4, "isInverse": )") +
               (inInverse ? "true" : "false") + "}]}");
    }
    // ObjAny has to find objects that are switched off too, since these helpers are also called
    // while Box is hidden.
    float Fill() { return ObjAny("Fill")->GetComponent<eng::Image>()->fillAmount; }
    bool BoxShown() { return ObjAny("Box")->activeSelf(); }
};

// Follows one run from start to end: the label counts down the seconds left while the fill shrinks
// from 1 to 0 in proportion to them.
TEST_F(TimerTest, TwentySecondsShowTwentyThenTenAtHalfFillAndHideAtTheEnd) {
    LoadTimer(false);
    EXPECT_FALSE(BoxShown()) << "enabling the timer hides its container";
    Obj("Timer")->SendMessage("StartTimer", 20.0f);
    EXPECT_TRUE(BoxShown());
    Step(1);
    EXPECT_EQ(Label("Label"), "20");
    EXPECT_NEAR(Fill(), 1.0f, 0.01f);
    // With the frame above this makes 600 frames at 60 a second, so 10 of the 20 seconds are gone
    // and the fill is 10 / 20 = 0.5.
    Step(599);  // 10 s after the start
    EXPECT_EQ(Label("Label"), "10");
    EXPECT_NEAR(Fill(), 0.5f, 0.002f);
    // Now 19.9 s in. The container must still be up with a tenth of a second left, and that tenth
    // reads "0", so the seconds left are not rounded up.
    StepSeconds(9.9);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(Label("Label"), "0");
    StepSeconds(0.2);
    EXPECT_FALSE(BoxShown()) << "hidden 20 s after the start";
    // Label and fill are kept here to show that a finished timer stops writing to them, even
    // though frames go on.
    const std::string last = Label("Label");
    const float lastFill = Fill();
    StepSeconds(1.0);
    EXPECT_EQ(Label("Label"), last) << "after the end the label stays as last drawn";
    EXPECT_FLOAT_EQ(Fill(), lastFill);
}

TEST_F(TimerTest, AnInverseTimerCountsUpAndFillsFromZero) {
    LoadTimer(true);
    Obj("Timer")->SendMessage("StartTimer", 20.0f);
    // 300 frames are 5 s, so the label shows the time gone by, 5, and the fill is 5 / 20 = 0.25.
    Step(300);
    EXPECT_EQ(Label("Label"), "5");
    EXPECT_NEAR(Fill(), 0.25f, 0.002f);
}

// The second start comes at 1.5 s, so the first run would have hidden the box at 2.0 s and the new
// one hides it at 3.5 s. The checks fall at 2.5 s, between the two, and at 3.6 s, after both.
TEST_F(TimerTest, RestartingKeepsTheContainerForTheWholeNewRun) {
    LoadTimer(false);
    Obj("Timer")->SendMessage("StartTimer", 2.0f);
    StepSeconds(1.5);
    Obj("Timer")->SendMessage("StartTimer", 2.0f);
    StepSeconds(1.0);
    EXPECT_TRUE(BoxShown()) << "the first run's pending hide must not cut the second run short";
    StepSeconds(1.1);
    EXPECT_FALSE(BoxShown());
}

// --- KestTweener -------------------------------------------------------------------------------------

class TweenTest : public FrameworkFixture {
protected:
    KestTweener *Tween(const char *inName) { return ObjAny(inName)->GetComponent<KestTweener>(); }
    float X(const char *inName) { return ObjAny(inName)->transform()->position().x; }
    // Counts the entries equal to "r:ping", which the Recorder component leaves when its Ping op
    // is invoked.
    int Pings() { return (int)std::count(Heard().begin(), Heard().end(), "r:ping"); }
};

// A tweener listens to KestTweenCall and starts when the raised name equals its ScriptName.
// PlayTweenOnStart doubles as the sign that it has been started, and startTime tells whether a
// later call restarted it.
TEST_F(TweenTest, TwoCallsByNameWithinATenthOfASecondStartOnce) {
    LoadSceneJson(R"({"objects": [{"name": "Slider", "components": [{"type": "KestTweener", "ScriptName": "Slide",
        "tweenBegin": [0, 0, 0], "tweenFinish": [10, 0, 0], "timetoFinishTween": 1, "ease": "Linear"}]}]})");
    Step(3);
    EXPECT_FALSE(Tween("Slider")->PlayTweenOnStart) << "no call yet";
    // One name is shorter and one longer than "Slide", so a containment test in either direction
    // would be caught.
    KestEvents::KestTweenCall.Raise("Slid");
    KestEvents::KestTweenCall.Raise("Slides");
    EXPECT_FALSE(Tween("Slider")->PlayTweenOnStart) << "the name must be equal, not merely contained";

    KestEvents::KestTweenCall.Raise("Slide");
    const float firstStart = Tween("Slider")->startTime;
    EXPECT_TRUE(Tween("Slider")->PlayTweenOnStart);
    Step(3);  // 0.05 s
    KestEvents::KestTweenCall.Raise("Slide");
    EXPECT_FLOAT_EQ(Tween("Slider")->startTime, firstStart) << "a second start within 0.1 s is ignored";
    // 0.5 s after the first start a linear run from 0 to 10 stands at 5. Had the call at 0.05 s
    // restarted it, it would be near 4.5, outside the tolerance.
    StepSeconds(0.45);
    EXPECT_NEAR(X("Slider"), 5.0f, 0.2f);
    KestEvents::KestTweenCall.Raise("Slide");
    EXPECT_GT(Tween("Slider")->startTime, firstStart + 0.4f) << "later calls restart it";
}

// One parameter set: repeats counts the runs after the first, so 0 means one run and 2 means
// three.
struct RepeatCase {
    int repeats;
    double firstPingAfter;  // seconds after the start, within a frame or two
};

class TweenCompletion : public TweenTest, public ::testing::WithParamInterface<RepeatCase> {};

// Brackets the callback in time: no ping just before the expected moment, one just after it, and
// still one 3 s later, when all the runs are over.
TEST_P(TweenCompletion, BoundActionRunsOnceWhenTheLastRunBegins) {
    const RepeatCase rc = GetParam();
    // The action's target 5 is the id of the Recorder component, not of the Listener object, which
    // is 1.
    LoadSceneJson(R"({"objects": [
        {"id": 1, "name": "Listener", "components": [{"type": "Recorder", "id": 5}]},
        {"name": "Mover", "components": [{"type": "KestTweener", "PlayTweenOnStart": true, "ease": "Linear",
          "tweenBegin": [0, 0, 0], "tweenFinish": [4, 0, 0], "timetoFinishTween": 0.5,
          "tweenRepeatCount": )" + std::to_string(rc.repeats) + R"(, "BoundAction": [{"target": 5, "op": "Ping"}]}]}]})");
    // Two and a half frames either side, about 0.04 s, because the start and each new run fall on
    // frame boundaries. For a ping due at 0.5 s the checks come at about 0.46 and 0.54 s.
    const double tolerance = 2.5 / 60.0;
    StepSeconds(rc.firstPingAfter - tolerance);
    EXPECT_EQ(Pings(), 0);
    StepSeconds(2 * tolerance);
    EXPECT_EQ(Pings(), 1);
    StepSeconds(3.0);
    EXPECT_EQ(Pings(), 1) << "once, however long the finished tween keeps running";
    EXPECT_FLOAT_EQ(X("Mover"), 4.0f) << "a finished tween holds its finish value";
    // The running counter ends at 0 in both cases, even where tweenRepeatCount was 2.
    EXPECT_EQ(Tween("Mover")->tweenRepeat, 0);
}

// Repeat 0: one run of 0.5 s, the callback at its end. Repeat 2: three runs, the callback as the
// third begins (at 1.0 s), not when it ends.
INSTANTIATE_TEST_SUITE_P(Repeats, TweenCompletion, ::testing::Values(RepeatCase{0, 0.5}, RepeatCase{2, 1.0}));

TEST_F(TweenTest, ARepeatingTweenPlaysThreeTimes) {
    LoadSceneJson(R"({"objects": [{"name": "Mover", "components": [{"type": "KestTweener", "PlayTweenOnStart": true,
        "ease": "Linear", "tweenBegin": [0, 0, 0], "tweenFinish": [4, 0, 0], "timetoFinishTween": 0.5, "tweenRepeatCount": 2}]}]})");
    // Sample the middle of each run and the time after the last one.
    std::vector<float> mids;
    // The runs span 0 to 0.5, 0.5 to 1.0 and 1.0 to 1.5 s, so samples at 0.25, 0.75 and 1.25 s
    // each land near 2, halfway to 4. The 0.4 allowed is 0.05 s of travel at 8 units a second,
    // three frames.
    StepSeconds(0.25);
    mids.push_back(X("Mover"));
    StepSeconds(0.5);
    mids.push_back(X("Mover"));
    StepSeconds(0.5);
    mids.push_back(X("Mover"));
    // At 1.75 s a fourth run would be halfway, near 2, so 4 here already rules it out.
    StepSeconds(0.5);
    for (float m : mids) EXPECT_NEAR(m, 2.0f, 0.4f);
    EXPECT_FLOAT_EQ(X("Mover"), 4.0f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(X("Mover"), 4.0f) << "no fourth run";
}

TEST_F(TweenTest, LoopingAndSelfDisablingTweens) {
    LoadSceneJson(R"({"objects": [
        {"name": "Looper", "components": [{"type": "KestTweener", "PlayTweenOnStart": true, "loopTween": true, "ease": "Linear",
          "tweenBegin": [0, 0, 0], "tweenFinish": [4, 0, 0], "timetoFinishTween": 0.5}]},
        {"name": "OneShot", "components": [{"type": "KestTweener", "PlayTweenOnStart": true, "canDisableScript": true,
          "ease": "Linear", "tweenBegin": [0, 0, 0], "tweenFinish": [4, 0, 0], "timetoFinishTween": 0.5}]}]})");
    // Looper's runs begin at about 0, 0.5, 1.0, 1.5 and 2.0 s, which puts it midway through the
    // fifth. A loop renews startTime for each run, whereas OneShot switches its component off
    // after one run and leaves the object at the finish.
    StepSeconds(2.25);
    EXPECT_GT(Tween("Looper")->startTime, 2.0f) << "the fifth run began after two seconds";
    EXPECT_GT(X("Looper"), 0.0f);
    EXPECT_LT(X("Looper"), 4.0f);
    EXPECT_FALSE(Tween("OneShot")->enabled());
    EXPECT_FLOAT_EQ(X("OneShot"), 4.0f);
}

TEST_F(TweenTest, AZeroDurationTweenJumpsToItsFinishByType) {
    // A scale tween's begin and finish come from the object's scale (ScaleAmount x scale to scale).
    LoadSceneJson(R"({"objects": [{"name": "Grower", "transform": {"position": [7, 8, 9], "scale": [3, 3, 3]},
        "components": [{"type": "KestTweener", "selectedType": "Scale", "PlayTweenOnStart": true, "ScaleAmount": 0.5,
        "timetoFinishTween": 0}]}]})");
    // Read before any frame has run, so the begin value, 0.5 x 3 = 1.5, is already derived while
    // the scene loads.
    EXPECT_EQ(Tween("Grower")->tweenBegin, eng::Vec3(1.5f, 1.5f, 1.5f));
    // With a duration of 0 there is nothing to interpolate over; the finish scale must be there
    // within two frames.
    Step(2);
    EXPECT_EQ(ObjAny("Grower")->transform()->localScale(), eng::Vec3(3, 3, 3));
    EXPECT_EQ(ObjAny("Grower")->transform()->position(), eng::Vec3(7, 8, 9)) << "a scale tween never moves its object";
}

// The finish is the panel's own anchored position and the begin is that position times OutX and
// OutY. X gives 200 x 2 = 400. Y is 0, which would stay 0 under any factor, so 100 stands in for
// it and gives 100 x 1 = 100; the finish keeps the real 0.
TEST_F(TweenTest, AUiPositionTweenSlidesInFromItsScaledAnchoredPosition) {
    LoadUi(R"({"name": "Panel", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0]},
        {"type": "KestTweener", "PlayTweenOnStart": true, "OutX": 2, "OutY": 1, "ease": "Linear", "timetoFinishTween": 1}]})");
    KestTweener *t = Tween("Panel");
    auto *rt = ObjAny("Panel")->GetComponent<eng::RectTransform>();
    EXPECT_EQ(t->rect.Get(), rt) << "a position tween on a UI object moves its rectangle";
    EXPECT_EQ(t->tweenFinish, eng::Vec3(200, 0, 0));
    EXPECT_FLOAT_EQ(t->ZeroY, 100.0f) << "a zero anchored coordinate counts as 100";
    EXPECT_EQ(t->tweenBegin, eng::Vec3(400, 100, 0));
    EXPECT_EQ(rt->anchoredPosition, eng::Vec2(400, 100)) << "placed at the begin value when it starts";
    // Halfway between (400, 100) and (200, 0) is (300, 50).
    StepSeconds(0.5);
    EXPECT_NEAR(rt->anchoredPosition.x, 300.0f, 4.0f);
    EXPECT_NEAR(rt->anchoredPosition.y, 50.0f, 2.0f);
    StepSeconds(0.6);
    EXPECT_EQ(rt->anchoredPosition, eng::Vec2(200, 0));
}

// Drop's begin is its position times the sliders, (4 x 1, 6 x 3) = (4, 18), with z left at 1; the
// position itself is the finish.
TEST_F(TweenTest, SliderPositionsAndScaleAmountsDeriveBeginFromThePose) {
    LoadSceneJson(R"({"objects": [
        {"name": "Drop", "transform": {"position": [4, 6, 1]}, "components": [{"type": "KestTweener", "UseSlidersForPosition": true,
          "OutX": 1, "OutY": 3, "PlayTweenOnStart": true, "ease": "Linear", "timetoFinishTween": 1}]},
        {"name": "Pop", "transform": {"scale": [2, 2, 2]}, "components": [{"type": "KestTweener", "selectedType": "Scale",
          "useScaleAmount": true, "ScaleAmount": 0.5, "PlayTweenOnStart": true, "ease": "Linear", "timetoFinishTween": 1}]}]})");
    EXPECT_EQ(Tween("Drop")->tweenBegin, eng::Vec3(4, 18, 1));
    EXPECT_EQ(Tween("Drop")->tweenFinish, eng::Vec3(4, 6, 1));
    StepSeconds(1.1);
    EXPECT_EQ(ObjAny("Drop")->transform()->position(), eng::Vec3(4, 6, 1));

    // Loading derived 1 -> 2 from the scale; the second enabling derives it again from the pose.
    KestTweener *pop = Tween("Pop");
    // Pop has already grown back to 2 after the 1.1 s above, so deriving from the pose again gives
    // 0.5 x 2 = 1 as begin and 2 as finish.
    pop->SetEnabled(false);
    pop->SetEnabled(true);
    EXPECT_EQ(pop->tweenBegin, eng::Vec3(1, 1, 1));
    EXPECT_EQ(pop->tweenFinish, eng::Vec3(2, 2, 2));
    // Enabling puts the object at its begin scale at once, with no frame in between.
    EXPECT_EQ(ObjAny("Pop")->transform()->localScale(), eng::Vec3(1, 1, 1));
    StepSeconds(1.1);
    EXPECT_EQ(ObjAny("Pop")->transform()->localScale(), eng::Vec3(2, 2, 2));
}

// --- MenusTweenHolder ----------------------------------------------------------------------------------

class MenuTweenTest : public TweenTest {
protected:
    void SetUp() override {
        // Stopped before the scene loads, so a time scale of 1 afterwards can only have come from
        // loading it.
        eng::Time::SetTimeScale(0.0f);
        // The tweens lists refer to the tweener components by id, 11 and 12. The null after 12 is
        // deliberate: it stands for a missing tweener.
        LoadSceneJson(R"({"objects": [
            {"id": 1, "name": "SettingsPanel", "components": [{"type": "KestTweener", "id": 11, "ease": "Linear",
               "tweenBegin": [0, 0, 0], "tweenFinish": [10, 0, 0], "timetoFinishTween": 0.5}]},
            {"id": 2, "name": "StorePanel", "components": [{"type": "KestTweener", "id": 12, "ease": "Linear",
               "tweenBegin": [0, 0, 0], "tweenFinish": [10, 0, 0], "timetoFinishTween": 0.5}]},
            {"name": "Menus", "components": [{"type": "MenusTweenHolder", "MenuTweens": [
               {"MenuName": "MainMenu_Settings", "tweens": [11]}, {"MenuName": "Store", "tweens": [12, null]}]}]}]})");
    }
};

// No frame is stepped: the holder sets the time scale as soon as it is enabled.
TEST_F(MenuTweenTest, EnablingTheHolderRunsTheGameAtNormalSpeed) { EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f); }

// Menu names match by containment, unlike the tweeners' own ScriptName: both "Settings" and
// "MainMenu" find the record "MainMenu_Settings". Each call swaps the stored begin and finish, so
// the swap lasts and the next call goes the opposite way.
TEST_F(MenuTweenTest, AMenuNameReversesTheTweensOfEveryRecordContainingIt) {
    KestEvents::PlayMenuTween.Raise("Settings");
    EXPECT_EQ(Tween("SettingsPanel")->tweenBegin, eng::Vec3(10, 0, 0)) << "reversed: begin and finish swapped";
    EXPECT_TRUE(Tween("SettingsPanel")->PlayTweenOnStart);
    EXPECT_FALSE(Tween("StorePanel")->PlayTweenOnStart) << "\"Store\" does not contain \"Settings\"";
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(X("SettingsPanel"), 0.0f);
    // The next call plays it back the other way.
    KestEvents::PlayMenuTween.Raise("MainMenu");
    StepSeconds(0.25);
    // The midpoint is 5 in either direction; it is the 10 at the end that shows the tween ran
    // forwards again.
    EXPECT_NEAR(X("SettingsPanel"), 5.0f, 0.4f);
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(X("SettingsPanel"), 10.0f);
    KestEvents::PlayMenuTween.Raise("Store");
    EXPECT_TRUE(Tween("StorePanel")->PlayTweenOnStart) << "a missing tweener in the record is skipped";
}

// --- KestUIFadeOutNIn ----------------------------------------------------------------------------------

class FadeTest : public FrameworkFixture {
protected:
    // The fader's JSON is spliced in beside the Panel's own Image, above two child graphics, so
    // one component has three graphics to fade.
    void LoadPanel(const std::string &inFader) {
        LoadUi(R"({"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}, )" + inFader + R"(], "children": [
                 {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                 {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Go"}]}]})");
    }
    std::vector<float> Alphas() {
        return {ObjAny("Panel")->GetComponent<eng::Image>()->crossFadeAlpha(), ObjAny("Icon")->GetComponent<eng::Image>()->crossFadeAlpha(),
                ObjAny("Caption")->GetComponent<eng::Text>()->crossFadeAlpha()};
    }
    // Checks the panel and both children, since the fade must reach the whole subtree and not just
    // the fader's own graphic.
    void ExpectAll(float inAlpha, float inTolerance, const char *inWhen) {
        for (float a : Alphas()) EXPECT_NEAR(a, inAlpha, inTolerance) << inWhen;
    }
};

// No fadeType is given, so this also covers the default. With Delay 0.5 and TimeDuration 1 the
// fade spans 0.5 to 1.5 s; the checks fall at about 0.03, 0.48, 1.03 and 1.63 s.
TEST_F(FadeTest, FadesInAfterTheDelayFromNearlyInvisible) {
    LoadPanel(R"({"type": "KestUIFadeOutNIn", "TimeDuration": 1, "Delay": 0.5})");
    Step(2);
    ExpectAll(0.01f, 1e-4f, "dropped at once when enabled");
    StepSeconds(0.45);
    ExpectAll(0.01f, 1e-4f, "still waiting for the delay");
    StepSeconds(0.55);
    ExpectAll(0.5f, 0.05f, "halfway through the fade");
    StepSeconds(0.6);
    ExpectAll(1.0f, 1e-4f, "faded in");
}

TEST_F(FadeTest, TheCrossFadeIgnoresTheTimeScale) {
    // SetAlphaToZeroOnEnable is off so that the graphics are not dropped first and the fade out
    // starts from visible ones.
    LoadPanel(R"({"type": "KestUIFadeOutNIn", "fadeType": "FadeOut", "TimeDuration": 1, "SetAlphaToZeroOnEnable": false})");
    eng::Time::SetTimeScale(0.0f);
    Step(1);
    StepSeconds(1.1);
    ExpectAll(0.0f, 1e-4f, "faded out while the game is paused");
}

// TimeStayAt1 counts from the start of the fade in, not from its end: with a 1 s fade and a value
// of 2, full alpha lasts about 1 s. The way out is a drop, as 0.1 s after the 2 s mark a 1 s fade
// would still be near 0.9.
TEST_F(FadeTest, FadeInThenOutHoldsForTimeStayAt1) {
    LoadPanel(R"({"type": "KestUIFadeOutNIn", "fadeType": "Fade0To1to0", "TimeDuration": 1, "TimeStayAt1": 2})");
    StepSeconds(1.5);
    ExpectAll(1.0f, 1e-4f, "in and holding");
    StepSeconds(0.6);
    ExpectAll(0.01f, 1e-3f, "dropped again two seconds after it began");
}

} // namespace
