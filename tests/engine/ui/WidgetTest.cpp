// UI widgets as data: layout, canvas scaling, hit testing on the topmost target, pointer events,
// multi-touch, sliders, scroll views and cross-fades.
#include "GameFixture.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace eng;

namespace uitest {

/// Records the pointer events it gets.
class PointerLog : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler, public ISubmitHandler {
    ENG_COMPONENT(PointerLog, Behaviour)
public:
    // Nothing to register: the scenes name this component by type alone, and the tests read events
    // directly.
    static void Reflect(TypeBuilder<PointerLog> &) {}
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData &) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData &) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData &) override { events.push_back("click"); }
    void OnSubmit() override { events.push_back("submit"); }
};
ENG_DEFINE_COMPONENT(PointerLog)

/// Counts onClick calls.
class Counter : public Behaviour {
    ENG_COMPONENT(Counter, Behaviour)
public:
    // The name given here is what a callback entry in the scene data uses as its "op", so renaming
    // it breaks the scenes below.
    static void Reflect(TypeBuilder<Counter> &t) { t.Op("Hit", &Counter::Hit); }
    int hits = 0;
    void Hit() { ++hits; }
};
ENG_DEFINE_COMPONENT(Counter)

/// Remembers the object an operation was given.
class ObjectArg : public Behaviour {
    ENG_COMPONENT(ObjectArg, Behaviour)
public:
    static void Reflect(TypeBuilder<ObjectArg> &t) { t.Op("Took", &ObjectArg::Took); }
    std::vector<std::string> took;
    // The argument comes from the "arg" of the callback entry. A null object is logged as
    // "(none)", so a lost argument shows up in the comparison instead of crashing the test.
    void Took(GameObject *inObject) { took.push_back(inObject ? inObject->name() : "(none)"); }
};
ENG_DEFINE_COMPONENT(ObjectArg)

} // namespace uitest

using namespace uitest;

namespace {

// The scene most Widgets tests start from. Sibling order matters: Back fills the canvas and comes
// first, so the others lie on top of it. Clicker and Volume give no anchors and are placed from
// the canvas centre with y upwards, which puts Clicker's centre at (640, 560) on a 1280 x 720
// canvas.
const char *kUi = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "Image"}, {"type": "PointerLog"}]},
    {"name": "Left", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                     "anchoredPosition": [20, 20], "sizeDelta": [200, 100]},
                                    {"type": "Image"}, {"type": "PointerLog"}],
     "children": [{"name": "LeftLabel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "GO"}]}]},
    {"name": "Right", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                      "anchoredPosition": [-20, 20], "sizeDelta": [200, 100]},
                                     {"type": "Image"}, {"type": "PointerLog"}]},
    {"id": 9, "name": "Clicker", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [100, 50]},
                                     {"type": "Image"}, {"type": "Counter"}, {"type": "Button", "onClick": [{"target": 9, "op": "Hit"}]}]},
    {"name": "Volume", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 40]},
                                     {"type": "Image"}, {"type": "Slider", "value": 0.5}]}
  ]}]})";

class Widgets : public test::GameFixture {
protected:
    // The scene data names these components by type, so they must be registered before SetUp loads
    // it; the constructor runs earlier than SetUp.
    Widgets() {
        TypeRegistry::Add<Counter>();
        TypeRegistry::Add<PointerLog>();
        TypeRegistry::Add<ObjectArg>();
    }
    void SetUp() override { LoadSceneJson(kUi); }
    // Callers dereference the result at once, so the name must be that of an object carrying a
    // PointerLog: Back, Left or Right.
    PointerLog *LogOf(const char *inName) { return Obj(inName)->GetComponent<PointerLog>(); }
};

} // namespace

TEST_F(Widgets, LayoutFollowsAnchorsPivotsAndTheCanvasScale) {
    EXPECT_EQ(Obj("Left")->GetComponent<RectTransform>()->rect(), (CanvasRect{20, 20, 200, 100}));
    // Anchor and pivot are both at the right edge: 1280 - 20 puts that edge at 1260, and the width
    // of 200 puts x at 1060.
    EXPECT_EQ(Obj("Right")->GetComponent<RectTransform>()->rect(), (CanvasRect{1060, 20, 200, 100}));
    EXPECT_EQ(Obj("Back")->GetComponent<RectTransform>()->rect(), (CanvasRect{0, 0, 1280, 720}));
    // A 1920 x 1080 screen shows the same layout 1.5 times bigger.
    SetScreen(1920, 1080);
    Canvas *c = Obj("Canvas")->GetComponent<Canvas>();
    // 1920 / 1280 and 1080 / 720 both give 1.5. Rects stay in canvas units, so Right keeps the
    // same numbers as before.
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.5f);
    EXPECT_EQ(Obj("Right")->GetComponent<RectTransform>()->rect(), (CanvasRect{1060, 20, 200, 100}));
    // A wider screen widens the canvas instead of cropping it.
    SetScreen(2560, 1080);
    EXPECT_GT(c->size().x, 1280.0f);
    // Right's 200 width plus its 20 margin make 220, so x + 220 is the canvas edge: the widget
    // follows the edge outwards instead of staying at 1060.
    EXPECT_NEAR(Obj("Right")->GetComponent<RectTransform>()->rect().x + 220.0f, c->size().x, 1e-3f);
}

TEST_F(Widgets, HitsGoToTheTopmostTargetAndTheReleaseToThePressedObject) {
    EXPECT_EQ(EventSystem::RaycastTopmost(ScreenPointOf("Left")), Obj("Left")) << "a later sibling is on top";
    // The screen centre lies between Clicker, which starts at y 535, and Volume, which ends at y
    // 180, so only Back is there.
    EXPECT_EQ(EventSystem::RaycastTopmost({640, 360}), Obj("Back"));
    EXPECT_EQ(EventSystem::RaycastTopmost(ScreenPointOf("LeftLabel")), Obj("Left")) << "labels are not targets";

    // The press is held here, so the log must show "down" alone, and Back, which lies under the
    // same point, must not hear of it.
    PressButton("Left");
    EXPECT_EQ(LogOf("Left")->events, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(LogOf("Back")->events.empty());
    // Released over another widget: the pressed one gets the release, nobody gets a click.
    ReleaseButton("Right");
    EXPECT_EQ(LogOf("Left")->events, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(LogOf("Right")->events.empty());

    // Press and release on the same object is what makes a click, and it arrives after the
    // release.
    Tap("Right");
    EXPECT_EQ(LogOf("Right")->events, (std::vector<std::string>{"down", "up", "click"}));

    // Submit goes to the last pressed (selected) object.
    KeyDown("return");
    Step(1);
    // Selection outlives the release: Right was tapped last, so the key goes there and not to
    // Left, which was pressed earlier.
    EXPECT_EQ(LogOf("Right")->events.back(), "submit");
}

TEST_F(Widgets, TwoFingersHoldTwoButtonsAtOnce) {
    // Touches are queued directly because each needs its own finger id; the id is what ties an end
    // to the press it belongs to.
    auto &in = engine().input();
    in.QueueTouch(1, TouchPhase::Began, ScreenPointOf("Left"));
    Step(1);
    in.QueueTouch(2, TouchPhase::Began, ScreenPointOf("Right"));
    Step(1);
    EXPECT_EQ(LogOf("Left")->events, (std::vector<std::string>{"down"}));
    EXPECT_EQ(LogOf("Right")->events, (std::vector<std::string>{"down"}));
    in.QueueTouch(1, TouchPhase::Ended, ScreenPointOf("Left"));
    Step(1);
    // Finger 1 ended over the object it pressed, so its click comes now, without waiting for
    // finger 2.
    EXPECT_EQ(LogOf("Left")->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(LogOf("Right")->events, (std::vector<std::string>{"down"})) << "the other finger still holds";
    in.QueueTouch(2, TouchPhase::Ended, ScreenPointOf("Right"));
    Step(1);
    EXPECT_EQ(LogOf("Right")->events.back(), "click");
}

TEST_F(Widgets, ButtonClickRunsItsBoundCallbacksOnlyWhenInteractable) {
    Tap("Clicker");
    // The button's target is object id 9, Clicker itself, and "Hit" runs on the Counter it
    // carries.
    EXPECT_EQ(Obj("Clicker")->GetComponent<Counter>()->hits, 1);
    Obj("Clicker")->GetComponent<Button>()->interactable = false;
    Tap("Clicker");
    // Still 1: the second tap did not reach the callback.
    EXPECT_EQ(Obj("Clicker")->GetComponent<Counter>()->hits, 1);
    // An inactive button is neither hit nor clicked: the pointer falls through to what is below.
    Obj("Clicker")->GetComponent<Button>()->interactable = true;
    Obj("Clicker")->SetActive(false);
    // This is the centre of the hidden Clicker, 200 above the canvas centre at y 360. The button
    // is interactable again, so being inactive is the only reason it is passed over.
    EXPECT_EQ(EventSystem::RaycastTopmost({640, 560}), Obj("Back"));
}

TEST_F(Widgets, SliderFollowsThePointerAndClampsValuesFromCode) {
    Slider *s = Obj("Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(s->value(), 0.5f) << "the value field loads from data";
    Vec2 c = ScreenPointOf("Volume");
    // The slider is centred on c and runs 200 to each side, so the pointer is (200 + 100) / 400 =
    // 0.75 of the way along.
    PointerDown({c.x + 100, c.y});  // three quarters along a 400-wide slider
    Step(1);
    PointerUp({c.x + 100, c.y});
    Step(1);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    // The scene sets no range for the slider, and values from code are held to 0..1: 3 becomes 1
    // and -1 becomes 0.
    s->SetValue(3.0f);
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    s->SetValue(-1.0f);
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
}

TEST_F(Widgets, CrossFadeAlphaUsesUnscaledTimeWhenAsked) {
    Image *img = Obj("Back")->GetComponent<Image>();
    // With the time scale at zero, scaled time stands still, so any progress in a fade must come
    // from unscaled time.
    Time::SetTimeScale(0.0f);
    img->CrossFadeAlpha(0.0f, 1.0f, true);
    StepSeconds(0.5);
    // Half of a one second fade from 1 to 0 leaves about 0.5; the tolerance allows for whole
    // frames.
    EXPECT_NEAR(img->crossFadeAlpha(), 0.5f, 0.05f);
    StepSeconds(0.6);
    // 0.5 + 0.6 seconds is past the end of the fade, so the alpha must rest at exactly 0 and not
    // run below it.
    EXPECT_FLOAT_EQ(img->drawnAlpha(), 0.0f);
    img->CrossFadeAlpha(1.0f, 1.0f, false);
    StepSeconds(1.0);
    // The fade back to 1 had a full second of real stepping, yet it has not left 0.
    EXPECT_FLOAT_EQ(img->crossFadeAlpha(), 0.0f) << "a scaled fade waits while the game is paused";
}

TEST(ImmediateGui, ButtonClicksOnReleaseInsideAndScalesByTheMatrix) {
    // Immediate GUI in isolation: the pointer is read through the input state.
    Engine e;
    e.input().SetScreenSize(1280, 720);
    // Runs one GUI frame. The order matters: the event is queued, the engine frame turns it into
    // input state, and only then does the button read that state. The scale is set in every frame
    // before the button is drawn, and clicked is overwritten each time, so it tells about the
    // latest frame only.
    auto frame = [&](bool down, bool up, Vec2 p, bool &clicked) {
        if (down) e.input().QueuePointerButton(0, true, p);
        if (up) e.input().QueuePointerButton(0, false, p);
        e.RunFrames(1);
        GUI::BeginFrame();
        GUI::matrix().scale = {2, 2};
        clicked = GUI::Button({10, 10, 50, 20}, "OK");
    };
    bool clicked = false;
    Vec2 inside{60, 720 - 40};  // (60, 40) from the top: inside the 2x scaled rect (20..120, 20..60)
    frame(true, false, inside, clicked);
    EXPECT_FALSE(clicked);
    frame(false, true, inside, clicked);
    EXPECT_TRUE(clicked);
    // The recorded command holds the rect after scaling: 50 wide times 2.
    EXPECT_EQ(GUI::Commands().back().rect.width, 100.0f);
    // Counted from the top this point is at y 220, well outside the button. The release that
    // follows is the same as the one that clicked before, so only the place of the press differs.
    frame(true, false, {500, 500}, clicked);
    frame(false, true, inside, clicked);
    EXPECT_FALSE(clicked) << "a press outside does not click";
}

class GridLayout : public test::GameFixture {};

// The grid fills the 1280 x 720 canvas. Cells run left to right and then down, two to a row, while
// y counts upwards, so each further row has a smaller y.
TEST_F(GridLayout, ChildrenTakeCellsInOrderAndAHiddenOneLeavesNoGap) {
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Grid", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                        {"type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 20], "padding": [5, 7], "columns": 2}],
         "children": [{"name": "A", "components": [{"type": "RectTransform"}]}, {"name": "B", "components": [{"type": "RectTransform"}]},
                      {"name": "C", "components": [{"type": "RectTransform"}]}, {"name": "D", "components": [{"type": "RectTransform"}]}]}]}]})");
    // The group gets a frame to place its children before the rects are read, here and again after
    // B is hidden.
    Step(1);
    auto rectOf = [this](const char *n) { return ObjAny(n)->GetComponent<RectTransform>()->rect(); };
    // The top padding of 7 and the cell height of 50 come off 720, which gives the first row y
    // 663.
    EXPECT_EQ(rectOf("A"), (CanvasRect{5, 720 - 7 - 50, 100, 50}));
    // One column on is the cell width plus the spacing: 5 + 100 + 10 = 115.
    EXPECT_EQ(rectOf("B"), (CanvasRect{115, 720 - 7 - 50, 100, 50}));
    // One row down is 50 + 20 = 70 lower, so y is 593.
    EXPECT_EQ(rectOf("C"), (CanvasRect{5, 720 - 7 - 50 - 70, 100, 50}));
    ObjAny("B")->SetActive(false);
    Step(1);
    EXPECT_EQ(rectOf("C"), (CanvasRect{115, 720 - 7 - 50, 100, 50})) << "C moves up into B's cell";
    EXPECT_EQ(rectOf("D"), (CanvasRect{5, 720 - 7 - 50 - 70, 100, 50}));
}

namespace {

// A callback may pass an object of its document ("the button that was pressed"); an id of nothing is
// a load error naming the argument.
TEST_F(Widgets, ACallbackPassesAnObjectOfItsDocument) {
    // Ids can name an object or a component: 6 is the ObjectArg that runs the operation, and 5 is
    // the Switch object handed to it as the argument.
    LoadSceneJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 5, "name": "Switch", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}, {"type": "Image"},
            {"type": "ObjectArg", "id": 6}, {"type": "Button", "onClick": [{"target": 6, "op": "Took", "arg": {"object": 5}}]}]}]}]})",
                  "ObjectArgScene");
    Tap("Switch");
    EXPECT_EQ(Obj("Switch")->GetComponent<ObjectArg>()->took, (std::vector<std::string>{"Switch"}));
    // Target 2 exists, so the argument's id 44 is the only reference that leads nowhere, and the
    // load can't fail because of the target.
    nlohmann::json bad = nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ObjectArg", "id": 2},
        {"type": "Button", "onClick": [{"target": 2, "op": "Took", "arg": {"object": 44}}]}]}]})");
    engine().scenes().RegisterInline("BadArg", bad);
    std::string err;
    // Registering only hands over the document; the ids are checked on loading, which must return
    // false and fill err.
    EXPECT_FALSE(engine().scenes().LoadNow("BadArg", &err));
    EXPECT_NE(err.find("arg.object"), std::string::npos) << err;
    // The message must give both the field and the id, so that whoever wrote the data can find the
    // entry.
    EXPECT_NE(err.find("44"), std::string::npos) << err;
}

// A scroll view tells whoever slides its content that a finger has taken it over.
TEST_F(Widgets, AScrollViewRunsItsDragStartCallbacks) {
    // The strip has no graphic of its own, so the View's Image is what catches the pointer. The
    // callback's target 3 is the Counter component on the View.
    LoadSceneJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 1, "name": "View", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
            {"type": "Counter", "id": 3},
            {"type": "ScrollRect", "content": 2, "vertical": false, "onBeginDrag": [{"target": 3, "op": "Hit"}]}],
         "children": [{"id": 2, "name": "Strip", "components": [{"type": "RectTransform", "sizeDelta": [1200, 200]}]}]}]}]})",
                  "ScrollScene");
    auto *counter = Obj("View")->GetComponent<Counter>();
    const Vec2 p = ScreenPointOf("View");
    PointerDown(p);
    Step(1);
    // A move of 4 stays under the distance at which a press becomes a drag, so no callback may run
    // yet.
    PointerMove(p + Vec2{4, 0});
    Step(1);
    EXPECT_EQ(counter->hits, 0) << "not a drag yet";
    // 60 away from the press point is far enough, so the drag begins in this frame.
    PointerMove(p + Vec2{-60, 0});
    Step(1);
    EXPECT_EQ(counter->hits, 1);
    PointerMove(p + Vec2{-120, 0});
    Step(1);
    PointerUp(p + Vec2{-120, 0});
    Step(1);
    EXPECT_EQ(counter->hits, 1) << "once per drag";
}

// A switch flips on a click and on submit, runs its callbacks once per change (not for a value it
// already has), and shows its check mark exactly while on.
TEST_F(Widgets, AToggleFlipsOnClickAndSubmitAndShowsItsMarkWhileOn) {
    // The toggle's graphic 4 is the Image component on Mark, not the object. Mark lies over the
    // middle of Switch, where the tap lands, and "raycastTarget": false keeps it from being hit
    // there.
    LoadSceneJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 1, "name": "Switch", "components": [{"type": "RectTransform", "sizeDelta": [120, 60]}, {"type": "Image"},
            {"type": "Counter", "id": 3},
            {"type": "Toggle", "isOn": false, "graphic": 4, "onValueChanged": [{"target": 3, "op": "Hit"}]}],
         "children": [{"name": "Mark", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image", "id": 4,
                                                      "raycastTarget": false}]}]}]}]})",
                  "ToggleScene");
    auto *toggle = Obj("Switch")->GetComponent<Toggle>();
    auto *counter = Obj("Switch")->GetComponent<Counter>();
    auto *mark = ObjAny("Mark")->GetComponent<Image>();
    Step(1);
    // The mark is shown and hidden through the image's enabled flag, and the starting value from
    // the data must already be applied although nothing has changed it.
    EXPECT_FALSE(mark->enabled()) << "off: no mark";
    Tap("Switch");
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_TRUE(mark->enabled());
    KeyDown("return");  // the switch is selected after the tap
    Step(1);
    // The key is let go, with a frame of its own, before the counts are read: one press must give
    // one flip, not one for each frame it is held.
    KeyUp("return");
    Step(1);
    EXPECT_FALSE(toggle->isOn) << "submit flips it too";
    EXPECT_EQ(counter->hits, 2);
    EXPECT_FALSE(mark->enabled());
    // The second flip left the toggle off, so this sets the value it already has and the count
    // stays at 2.
    toggle->SetIsOn(false);
    EXPECT_EQ(counter->hits, 2) << "setting the value it has is no change";
}

// Dragged past its end, a strip wider than its view stops at the end (no gap), only moves along the
// axes it scrolls, and its glide after the release also stops inside.
TEST_F(Widgets, AScrollViewKeepsItsContentInsideTheViewWhileDraggedAndGliding) {
    LoadSceneJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
            {"type": "ScrollRect", "content": 2, "vertical": false}],
         "children": [{"id": 2, "name": "Strip", "components": [{"type": "RectTransform", "sizeDelta": [1200, 200]}]}]}]}]})",
                  "ScrollClampScene");
    auto *view = Obj("View")->GetComponent<ScrollRect>();
    auto *strip = ObjAny("Strip")->GetComponent<RectTransform>();
    const CanvasRect vr = Obj("View")->GetComponent<RectTransform>()->rect();
    // The strip's rect is read anew on each call, while the view's is taken once because the view
    // does not move. The view spans x 440 to 840, so the 1200 wide strip may have its left edge
    // anywhere from -360 to 440. Both are 200 high, so their y must stay equal.
    auto inside = [&](const char *inWhen) {
        const CanvasRect cr = strip->rect();
        EXPECT_LE(cr.x, vr.x + 1e-3f) << inWhen << ": a gap at the start";
        EXPECT_GE(cr.x + cr.width, vr.x + vr.width - 1e-3f) << inWhen << ": a gap at the end";
        EXPECT_NEAR(cr.y, vr.y, 1e-3f) << inWhen << ": moved along the axis it does not scroll";
    };
    // A short fast flick, released well before the end: the glide carries the strip on to its end,
    // and no further.
    const Vec2 p = ScreenPointOf("View");
    PointerDown(p);
    Step(1);
    // The moves also drift upwards, by 10 and then 30, to show that the vertical part is ignored.
    PointerMove(p + Vec2{-60, 10});
    Step(1);
    PointerMove(p + Vec2{-200, 30});
    Step(1);
    inside("dragging");
    // The strip is 800 wider than the view and starts centred, near 0.5. A drag of 200 adds at
    // most a quarter, to 0.75, which leaves the glide some way to go.
    EXPECT_LT(view->normalizedPosition().x, 0.9f) << "released before the end";
    PointerUp(p + Vec2{-200, 30});
    // Checked after every frame, so a glide that overshoots and springs back fails too.
    for (int i = 0; i < 120; ++i) {
        Step(1);
        inside("gliding");
    }
    EXPECT_NEAR(view->normalizedPosition().x, 1.0f, 1e-3f) << "the glide reached the end";
    // Back the other way, past the start.
    const Vec2 q = ScreenPointOf("View");
    PointerDown(q);
    Step(1);
    // Six moves of 300 make 1800, more than twice the 800 the strip can travel. The pointer leaves
    // the view on the first move, so this also needs the drag to go on outside it.
    for (int i = 1; i <= 6; ++i) {
        PointerMove(q + Vec2{300.0f * (float)i, 0});
        Step(1);
    }
    PointerUp(q + Vec2{1800, 0});
    // Leaves time for the glide after this release to settle before the final position is checked.
    for (int i = 0; i < 60; ++i) Step(1);
    inside("after a flick back");
    EXPECT_NEAR(view->normalizedPosition().x, 0.0f, 1e-3f) << "back at its start";
}

} // namespace
