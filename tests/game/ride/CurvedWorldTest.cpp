// The world's bend and the panels' slide-in, headless: the global shader values follow the curve
// controller (first values, approach, the swings, the camera's roll, flat again when the level goes),
// and a sliding panel's progress, its reveal at 40 %, its frame-counted progress while paused and
// its hold under an advert or the rate-us panel.
#include "GameFixture.h"

#include "game/framework/AdvertOnScreen.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestHelper.h"
#include "game/ride/CurveController.h"
#include "game/ride/curveMove.h"

#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

using namespace eng;

namespace {

// The tests read the bend back from the global shader values rather than from the controller's
// fields, so a bend that is computed but not written out fails them.
float X() { return Shader::GetGlobalFloat("_CurvatureX"); }
float Y() { return Shader::GetGlobalFloat("_CurvatureY"); }
float Dist() { return Shader::GetGlobalFloat("_Dist"); }

/// The camera's roll in degrees, -180..180.
float Roll(const Transform &inCamera) {
    // Angles above 180 are folded to negative ones, 359 becoming -1, so a small roll either way
    // can be compared with a signed bend times 2000.
    float z = inCamera.localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// The camera gets a pitch of 10 and a heading of 34 so that a roll that overwrote the other angles
// would show. The targets differ in size, 0.001 sideways and 0.0015 vertically, so swapped axes
// show too.
std::string CurveScene(bool inCanUpdate, float inTimeToChange = 5.0f) {
    return R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "transform": {"rotation": [10, 34, 0]}, "components": [{"type": "Camera"}]},
      {"name": "Curve", "components": [{"type": "CurveController", "EndX": 0.001, "EndY": 0.0015, "SpeedToChange": 0.5,
        "TimeToChange": )" + std::to_string(inTimeToChange) + R"(, "Distance": 16, "canUpdate": )" + (inCanUpdate ? "true" : "false") + "}]}]}";
}

class CurvedWorld : public test::GameFixture {
protected:
    void SetUp() override {
        // The statics are reset and the generator seeded before a test loads its scene, because
        // the controller draws its random start as it wakes.
        GameStatics::ResetAll();
        KestHelper::Seed(11);
    }
    // Looked up on each call, since loading another scene replaces the controller, or leaves null
    // when the new scene has none.
    CurveController *curve() { return CurveController::Static; }
};

} // namespace

TEST_F(CurvedWorld, WakingWritesTheTargetsAndTheDistanceAndStartsFromASmallRandomBend) {
    LoadSceneJson(CurveScene(true));
    ASSERT_NE(curve(), nullptr);
    // No frame has run yet, so these are the values written at wake: the full targets, although
    // CurveX already holds the small random start.
    EXPECT_FLOAT_EQ(X(), 0.001f);
    EXPECT_FLOAT_EQ(Y(), -0.0015f) << "the vertical target starts downward";
    EXPECT_FLOAT_EQ(Dist(), 16.0f);
    EXPECT_LE(std::fabs(curve()->startX), CurveController::kStartRange);
    EXPECT_LE(std::fabs(curve()->startY), CurveController::kStartRange);
    EXPECT_FLOAT_EQ(curve()->CurveX, curve()->startX);
    EXPECT_EQ(curve()->camTrans.Get(), Obj("Cam")->transform());
    // The roll is 2000 degrees per unit of bend: the sideways target of 0.001 stands for 2
    // degrees.
    EXPECT_NEAR(Roll(*Obj("Cam")->transform()), curve()->startX * 2000.0f, 0.01f);
    EXPECT_NEAR(Obj("Cam")->transform()->localEulerAngles().y, 34.0f, 0.01f) << "the roll keeps the camera's heading";

    // Other seeds, other starts: nothing depends on one lucky draw.
    const float first = curve()->startX;
    // The first start is kept as a plain number above, because this second load replaces the
    // controller it came from.
    KestHelper::Seed(12);
    LoadSceneJson(CurveScene(true));
    EXPECT_NE(curve()->startX, first);
}

TEST_F(CurvedWorld, TheShaderValuesApproachTheTargetsFrameByFrame) {
    LoadSceneJson(CurveScene(true));
    // The wake-up values are the targets themselves, so one frame must pass before the globals
    // show the moving bend.
    Step(1);
    const float start = curve()->startY;
    EXPECT_NE(Y(), -0.0015f) << "every frame writes the current bend, not the target";
    EXPECT_FLOAT_EQ(Y(), curve()->CurveY);
    // The target is -0.0015, so adding 0.0015 to a value gives its remaining gap. From a start of
    // 0 the gap of 0.0015 shrinks to about 0.0009 in one second, which puts Y near -0.0006. The
    // tolerance on the ratio leaves room for the extra frame taken above.
    StepSeconds(1.0);
    const float after1 = Y();
    StepSeconds(2.0);
    const float after3 = Y();
    // The approach at 0.5 per second: the gap shrinks by about e^-0.5 per second.
    EXPECT_NEAR((after1 + 0.0015f) / (start + 0.0015f), std::exp(-0.5f), 0.03f);
    EXPECT_LT(std::fabs(after3 + 0.0015f), std::fabs(after1 + 0.0015f));
    EXPECT_FLOAT_EQ(X(), curve()->CurveX);
    EXPECT_NEAR(Roll(*Obj("Cam")->transform()), curve()->CurveX * 2000.0f, 0.3f) << "the camera rolls with the sideways bend";
}

TEST_F(CurvedWorld, TheVerticalTargetFlipsEveryPeriodAndTheSidewaysOneEveryFourPeriods) {
    LoadSceneJson(CurveScene(true, 5.0f));
    struct At {
        double seconds;
        float targetX, targetY;
    };
    // Just past each flip: y at 5, 10, 15, 20 s; x at 20 s.
    const At table[] = {{4.9, 0.001f, -0.0015f}, {5.1, 0.001f, 0.0015f}, {10.1, 0.001f, -0.0015f},
                        {15.1, 0.001f, 0.0015f}, {19.9, 0.001f, 0.0015f}, {20.1, -0.001f, -0.0015f}};
    double now = 0.0;
    for (const At &a : table) {
        // The table holds absolute times while StepSeconds takes a duration, so each row steps
        // only the difference: 4.9 s, then 0.2 s, then 5 s. Sampling 0.1 s or more away from a
        // flip keeps frame rounding from deciding the result.
        StepSeconds(a.seconds - now);
        now = a.seconds;
        EXPECT_FLOAT_EQ(curve()->TargetX, a.targetX) << "at " << a.seconds << " s";
        EXPECT_FLOAT_EQ(curve()->TargetY, a.targetY) << "at " << a.seconds << " s";
    }
    // And the bend swings with them: the sign of the vertical bend changes over a period.
    float lo = 1, hi = -1;
    // Ten seconds cover two periods, so the bend has time to follow the vertical target to both
    // signs. The limits start at 1 and -1, far outside the bend's size, so the first sample
    // replaces both.
    for (int i = 0; i < 20; ++i) {
        StepSeconds(0.5);
        lo = std::min(lo, Y());
        hi = std::max(hi, Y());
    }
    EXPECT_LT(lo, 0.0f);
    EXPECT_GT(hi, 0.0f);
}

TEST_F(CurvedWorld, WithoutUpdatesTheTargetsWrittenAtWakeStayAndTheCameraKeepsItsFirstRoll) {
    LoadSceneJson(CurveScene(false));
    const float roll = Roll(*Obj("Cam")->transform());
    // Twelve seconds is past two vertical flips at the 5 s period. With updates running, Y would
    // still be on its way to its target, so an exact match shows that nothing moved it.
    StepSeconds(12.0);
    EXPECT_FLOAT_EQ(X(), 0.001f);
    EXPECT_FLOAT_EQ(Y(), -0.0015f);
    EXPECT_NEAR(Roll(*Obj("Cam")->transform()), roll, 1e-3f);
}

TEST_F(CurvedWorld, WhileThePlayerPausesTheBendHoldsStill) {
    LoadSceneJson(CurveScene(true));
    StepSeconds(1.0);
    Time::SetTimeScale(0.0f);
    // Sampled after game time stops and before the first paused frame, so any later difference
    // comes from the pause itself.
    const float y = Y();
    StepSeconds(30.0);
    EXPECT_FLOAT_EQ(Y(), y);
    EXPECT_FLOAT_EQ(curve()->TargetY, -0.0015f) << "no flips while game time stands";
}

TEST_F(CurvedWorld, ASceneWithoutAControllerIsDrawnFlat) {
    LoadSceneJson(CurveScene(true));
    StepSeconds(1.0);
    // The bend must be there first, or the zeros checked after the menu loads would prove nothing.
    ASSERT_NE(Y(), 0.0f);
    LoadSceneJson(R"({"objects": [{"name": "Menu"}]})", "Menu");
    Step(1);
    EXPECT_EQ(curve(), nullptr);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(Y(), 0.0f);
    EXPECT_EQ(Dist(), 0.0f);
}

// --- curveMove ---------------------------------------------------------------------------------------

namespace {

// The curve is a straight line and the speed is 1, so progress equals seconds and the share of the
// way covered. The panel rests at y 50 and starts 400 lower, at -350; at 0.45 s it is near -170.
// The ids 2 and 3 tie next_obj and rate_us_panel to the objects above it.
constexpr const char *kPanel = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": 2, "name": "Buttons", "components": [{"type": "RectTransform"}]},
    {"id": 3, "name": "RateUs", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "anchoredPosition": [100, 50]},
      {"type": "curveMove", "speed": 1, "quickSlideDistance": [0, -400, 0], "next_obj": [2], "rate_us_panel": 3,
       "curve": [[0, 0], [1, 1]]}]}]}]})";

// Panel position and progress are looked up afresh by name. Objects that may be inactive, such as
// the buttons, are fetched through ObjAny instead.
class Slide : public test::GameFixture {
protected:
    void SetUp() override {
        GameStatics::ResetAll();
        LoadSceneJson(kPanel);
    }
    Vec2 At() { return Obj("Panel")->GetComponent<RectTransform>()->anchoredPosition; }
    curveMove *move() { return Obj("Panel")->GetComponent<curveMove>(); }
};

} // namespace

TEST_F(Slide, APanelSlidesInFromItsOffsetAndShowsItsButtonsAtFortyPercent) {
    Step(1);
    // The first frame already moves the panel a little; the tolerance of 10 units is a fortieth of
    // the slide, or 0.025 s of progress.
    EXPECT_NEAR(At().y, 50.0f - 400.0f, 10.0f) << "it starts out of place, by its slide distance";
    EXPECT_FALSE(ObjAny("Buttons")->activeSelf());
    StepSeconds(0.35);
    EXPECT_FALSE(ObjAny("Buttons")->activeSelf()) << "not before 0.4 s";
    // This brings the total to about 0.45 s, just past the reveal at 0.4 s.
    StepSeconds(0.1);
    EXPECT_TRUE(ObjAny("Buttons")->activeSelf());
    EXPECT_GT(At().y, -350.0f);
    StepSeconds(0.6);
    EXPECT_NEAR(At().y, 50.0f, 0.01f) << "at rest after one second";
    EXPECT_FLOAT_EQ(At().x, 100.0f);
    const float progress = move()->incrementStep;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(move()->incrementStep, progress) << "and stops there";
}

TEST_F(Slide, WhilePausedItAdvancesByAFixedStepPerFrame) {
    // Game time stops before the first frame, so all the progress measured here comes from the
    // fixed step.
    Time::SetTimeScale(0.0f);
    Step(1);
    const float p0 = move()->incrementStep;
    Step(10);
    EXPECT_NEAR(move()->incrementStep - p0, 10 * curveMove::kPausedStep, 1e-4f);
    // That makes 51 frames in all, so the panel arrives only if the fixed step is at least about
    // 1/51 of the slide.
    Step(40);
    EXPECT_NEAR(At().y, 50.0f, 0.01f) << "a pause panel arrives without game time";
    EXPECT_TRUE(ObjAny("Buttons")->activeSelf());
}

TEST_F(Slide, ItHoldsStillUnderAnAdvertOrTheRateUsPanelAndGoesOnAfter) {
    Step(1);
    StepSeconds(0.2);
    const float p = move()->incrementStep;
    const Vec2 at = At();
    // The advert and the rate-us panel are raised one after the other, with the first cleared
    // before the second, so each has to hold the panel by itself.
    AdvertOnScreen::houseInterstitial = true;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(move()->incrementStep, p);
    EXPECT_EQ(At().y, at.y);
    AdvertOnScreen::houseInterstitial = false;
    ObjAny("RateUs")->SetActive(true);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(move()->incrementStep, p);
    ObjAny("RateUs")->SetActive(false);
    // With the 0.2 s from before the holds this gives 1.2 s of movement, enough for the one-second
    // slide.
    StepSeconds(1.0);
    EXPECT_NEAR(At().y, 50.0f, 0.01f);
}

TEST_F(Slide, ShowingThePanelAgainSlidesItInAgain) {
    StepSeconds(1.5);
    ASSERT_NEAR(At().y, 50.0f, 0.01f);
    Obj("Panel")->SetActive(false);
    Step(1);
    ObjAny("Panel")->SetActive(true);
    Step(1);
    // One frame after it is shown again the panel must be back near -350, and the buttons it had
    // revealed must be hidden until it passes 40 percent again.
    EXPECT_LT(At().y, -300.0f) << "out again, by its slide distance";
    EXPECT_FALSE(ObjAny("Buttons")->activeSelf());
    StepSeconds(1.1);
    EXPECT_NEAR(At().y, 50.0f, 0.01f);
}

// Values from the scene that would hide a panel for good or fold the world are refused where they are
// read, with the object and field named.
class CurveData : public test::GameFixture {};

TEST_F(CurveData, OutOfRangeValuesAreRefusedWithTheirField) {
    // Each case carries one bad value, so the field named in the message can only come from it.
    // For a vector the mention includes the index, [1] being the y part.
    struct Case {
        const char *component;
        const char *mention;
    } cases[] = {
        {R"({"type": "curveMove", "speed": 0})", "curveMove.speed"},
        {R"({"type": "curveMove", "speed": -1})", "curveMove.speed"},
        {R"({"type": "curveMove", "quickSlideDistance": [0, 1e9, 0]})", "curveMove.quickSlideDistance[1]"},
        {R"({"type": "curveMove", "incrementStep": 2})", "curveMove.incrementStep"},
        {R"({"type": "CurveController", "EndX": 5})", "CurveController.EndX"},
        {R"({"type": "CurveController", "EndY": -1e30})", "CurveController.EndY"},
        {R"({"type": "CurveController", "SpeedToChange": -1})", "CurveController.SpeedToChange"},
        {R"({"type": "CurveController", "Distance": 1e9})", "CurveController.Distance"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.component);
        const std::string doc = std::string(R"({"objects": [{"name": "Thing", "components": [{"type": "RectTransform"}, )") +
                                c.component + "]}]}";
        // Validate returns the error text, or an empty optional when the document is accepted; the
        // assertion below must hold before the text is read.
        auto err = SceneLoader::Validate(nlohmann::json::parse(doc), "curve.json");
        ASSERT_TRUE(err.has_value());
        EXPECT_NE(err->find("curve.json: object 'Thing': "), std::string::npos) << *err;
        EXPECT_NE(err->find(c.mention), std::string::npos) << *err;
    }
    // Ordinary values for the same fields have to pass, so the limits cannot be met by refusing
    // everything.
    const std::string shipped = R"({"objects": [{"name": "Thing", "components": [{"type": "RectTransform"},
        {"type": "curveMove", "speed": 1, "quickSlideDistance": [0, 340, 0]},
        {"type": "CurveController", "EndX": 0.0005, "EndY": 0.0015, "SpeedToChange": 0.15, "TimeToChange": 12, "Distance": 16}]}]})";
    auto ok = SceneLoader::Validate(nlohmann::json::parse(shipped), "curve.json");
    // The message after the check is evaluated only when the check fails, so the optional is not
    // dereferenced while empty.
    EXPECT_FALSE(ok.has_value()) << *ok;
}
