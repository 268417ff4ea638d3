// The UI pass of the scene renderer on the null device: which widgets are drawn, clipping, glyphs,
// fills and the immediate GUI, read from the renderer's frame statistics.
#include "GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"

#include <gtest/gtest.h>

using namespace eng;

namespace rendertest {

/// Draws three immediate-mode widgets every frame.
class GuiDrawer : public Behaviour {
    ENG_COMPONENT(GuiDrawer, Behaviour)
public:
    // Empty, because the component has no fields for scene data to set.
    static void Reflect(TypeBuilder<GuiDrawer> &) {}
    // The last test counts on exactly these calls: three commands, three texts, and a background
    // for at least the box and the button. Adding a widget here changes its numbers.
    void OnGUI() override {
        GUI::Box({10, 10, 300, 200}, "Box");
        GUI::Label({20, 40, 200, 30}, "Label");
        GUI::Button({20, 90, 200, 60}, "Go");
    }
};
ENG_DEFINE_COMPONENT(GuiDrawer)

} // namespace rendertest

namespace {

class UiRender : public test::GameFixture {
protected:
    // Registered in the constructor, ahead of SetUp and the test body, because the scene JSON
    // names the component by its type and loading has to find it.
    UiRender() { TypeRegistry::Add<rendertest::GuiDrawer>(); }
    // The null device needs no window or GPU, so the tests read counters instead of pixels.
    void SetUp() override { mRender = engine().AddSystem(RenderSystem::CreateNull(1280, 720)); }
    RenderSystem *mRender = nullptr;
};

TEST_F(UiRender, UiPassDrawsVisibleWidgetsClipsMasksAndCountsGlyphs) {
    // Panel and Inside are the two images that count; Gone, Clear and Off each break a different
    // rule for being drawn. Inside is 600 wide under a mask 400 wide, so there is something to
    // clip.
    LoadSceneJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Image"}, {"type": "RectMask"}],
         "children": [
           {"name": "Inside", "components": [{"type": "RectTransform", "sizeDelta": [600, 100]}, {"type": "Image", "color": "#ff0000"}]},
           {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [300, 60]}, {"type": "Text", "text": "GO GO"}]}]},
        {"name": "Gone", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Clear", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#ffffff00"}]},
        {"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]}]}]})");
    // The statistics describe the last rendered frame, so a step must run between loading and
    // reading them.
    Step();
    const RenderFrameStats &s = mRender->LastFrame();
    EXPECT_EQ(s.ui.canvases, 1u);
    EXPECT_EQ(s.ui.images, 2u) << "inactive, disabled and fully transparent images are skipped";
    EXPECT_EQ(s.ui.texts, 1u);
    EXPECT_EQ(s.ui.masks, 1u);
    // "GO GO" has five characters, four of them visible.
    EXPECT_EQ(mRender->painter().Stats().glyphs, 4u) << "the space makes no quad";
    EXPECT_GT(s.uiClippedCommands, 0u);
    EXPECT_LT(s.uiClippedCommands, s.uiCommands) << "only what lies under the mask is clipped";
}

TEST_F(UiRender, RadialFillEmitsLessGeometryForLessFill) {
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Pie", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                       {"type": "Image", "fillMethod": "Radial360", "fillAmount": 1.0}]}]}]})");
    auto *img = Obj("Pie")->GetComponent<Image>();
    // Scene data cannot set an Image's "type" (the key names the component type), so code does.
    img->type = ImageType::Filled;
    // The largest size_t, so that the first amount passes the comparison whatever its vertex
    // count.
    size_t previous = ~size_t(0);
    // The amounts must descend, as each count is compared with the one before. Equal counts are
    // allowed: a slightly smaller slice may need just as many vertices.
    for (float amount : {0.95f, 0.6f, 0.1f}) {
        img->SetFillAmount(amount);
        Step();
        const size_t v = mRender->LastFrame().uiVertices;
        EXPECT_GT(v, 0u) << amount;
        EXPECT_LE(v, previous) << amount;
        previous = v;
    }
    // Kept out of the loop, which demands at least one vertex for each amount.
    img->SetFillAmount(0.0f);
    Step();
    EXPECT_EQ(mRender->LastFrame().uiVertices, 0u) << "an empty fill draws nothing";
}

// The scene has no canvas, so the texts and boxes counted here can only come from the immediate
// GUI.
TEST_F(UiRender, ImmediateGuiCommandsAreReplayedOnTop) {
    LoadSceneJson(R"({"objects": [{"name": "Gui", "components": [{"type": "GuiDrawer"}]}]})");
    Step();
    EXPECT_EQ(mRender->LastFrame().guiCommands, 3u);
    EXPECT_EQ(mRender->painter().Stats().texts, 3u);
    // A lower bound, which leaves the painter free to build a widget from more than one box.
    EXPECT_GE(mRender->painter().Stats().boxes, 2u);
}

} // namespace
