// Screenshots of small scenes drawn by the scene renderer on the GL device, off screen
// (SDL_VIDEODRIVER=offscreen). Checks are regions and tolerances, never hashes of whole frames: a
// mesh's colour where it stands, the sky around it, a UI image's colour, the quadrant a radial fill
// covers, ink where text is (and none beside it), a pressed button's tint, a mask's clip, and a
// moving body drawn between its two step positions. Also the sheet of the nine scripts drawn
// through the UI's Text path; with THROTTLE_SHOT_DIR set it is written there as
// screenshot_scripts.png.
#include "GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/ArabicFixer.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace eng;

namespace {

constexpr int kW = 1280, kH = 720;

int Channel(float v) { return int(std::lround(v * 255.0f)); }

::testing::AssertionResult Near(const Bitmap &inImage, int inX, int inY, Color inWant, int inTolerance) {
    const Color c = inImage.At(inX, inY);
    const int d = std::max({std::abs(Channel(c.r) - Channel(inWant.r)), std::abs(Channel(c.g) - Channel(inWant.g)),
                            std::abs(Channel(c.b) - Channel(inWant.b))});
    if (d <= inTolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << inX << ", " << inY << ") is " << Channel(c.r) << " "
                                         << Channel(c.g) << " " << Channel(c.b) << ", wanted " << Channel(inWant.r)
                                         << " " << Channel(inWant.g) << " " << Channel(inWant.b);
}

/// Pixels brighter than half in a pixel rectangle (x, y from the top-left).
int Ink(const Bitmap &inImage, int inX, int inY, int inW, int inH) {
    int n = 0;
    for (int y = inY; y < inY + inH; ++y)
        for (int x = inX; x < inX + inW; ++x) {
            const Color c = inImage.At(x, y);
            if ((c.r + c.g + c.b) / 3.0f > 0.5f) ++n;
        }
    return n;
}

bool IsRed(const Color &c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }

/// Mean x of the red pixels (-1 when none).
float RedCentroidX(const Bitmap &inImage) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < inImage.height; ++y)
        for (int x = 0; x < inImage.width; ++x)
            if (IsRed(inImage.At(x, y))) {
                sum += x;
                ++n;
            }
    return n ? float(sum / n) : -1.0f;
}

class SceneScreenshot : public test::GameFixture {
protected:
    static void SetUpTestSuite() {
        if (sTried) return;
        sTried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowDesc d;
        d.width = kW;
        d.height = kH;
        d.vsync = false;
        d.msaaSamples = 0;
        d.controllers = false;
        // THROTTLE_GL=core draws the same scenes on desktop GL 3.3 core (the GLSL 330 path).
        if (const char *gl = std::getenv("THROTTLE_GL"); gl && std::string(gl) == "core") d.gl = GlRequest::CoreOnly;
        // Kept for the whole process: tearing an off-screen EGL window down leaks inside Mesa.
        sWindow = Window::Create(d, &sError).release();
    }

    void SetUp() override {
        if (!sWindow) GTEST_SKIP() << "no GL context could be created: " << sError;
        const PixelSize px = sWindow->DrawableSize();
        auto render = RenderSystem::CreateGl(Window::GetGlProcAddress, sWindow->Profile() == GlProfile::Es30, px.width,
                                             px.height, &sError);
        ASSERT_NE(render, nullptr) << sError;
        mRender = engine().AddSystem(std::move(render));
        SetScreen(px.width, px.height);
    }

    Bitmap Frame(int inFrames = 1) {
        Step(inFrames);
        Bitmap img;
        EXPECT_TRUE(mRender->ReadFrame(img));
        EXPECT_EQ(img.width, kW);
        EXPECT_EQ(img.height, kH);
        return img;
    }

    RenderSystem *mRender = nullptr;
    static inline bool sTried = false;
    static inline Window *sWindow = nullptr;
    static inline std::string sError;
};

const char *kSkyAndBox = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light"},
     {"type": "RenderSettings", "fog": false, "skyTop": "#1e50c8", "skyHorizon": "#a8c4e0", "skyBottom": "#806040", "sunGlow": 0}]},
  {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box:4:4:4:#e02020", "unlit": true}]}]})";

TEST_F(SceneScreenshot, MeshShowsItsColourWhereItStandsAndSkyAroundIt) {
    LoadSceneJson(kSkyAndBox);
    const Bitmap img = Frame();
    // The box's front face covers the middle of the frame (faces vary a few percent in shade).
    for (auto [x, y] : {std::pair{640, 360}, {560, 300}, {720, 420}}) EXPECT_TRUE(Near(img, x, y, Color::Hex(0xe02020), 24));
    // Above it the sky, blue toward the top.
    const Color top = img.At(640, 10), nearHorizon = img.At(40, 350);
    EXPECT_GT(top.b, top.r + 0.3f) << "sky at the top is blue";
    EXPECT_GT(nearHorizon.r, top.r) << "and paler toward the horizon";
    EXPECT_FALSE(IsRed(img.At(150, 360))) << "no box beside the box";
}

const char *kWidgets = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Green", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}, {"type": "Image", "color": "#20c040"}]},
    {"name": "Pie", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [700, 300], "sizeDelta": [200, 200]},
        {"type": "Image", "color": "#ffffff", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.25, "fillClockwise": true}]},
    {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 400], "sizeDelta": [500, 100]},
        {"type": "Text", "text": "THROTTLE", "fontSize": 60, "color": "#ffffff"}]},
    {"name": "BoldLabel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [700, 520], "sizeDelta": [500, 100]},
        {"type": "Text", "text": "THROTTLE", "fontSize": 60, "color": "#ffffff", "bold": true}]},
    {"id": 5, "name": "Press", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [1000, 100], "sizeDelta": [150, 80]}, {"type": "Image", "color": "#ffffff"},
        {"type": "Button", "targetGraphic": 5, "pressedColor": "#ff0000", "highlightedColor": "#ffffff"}]},
    {"name": "Mask", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [400, 550], "sizeDelta": [100, 100]}, {"type": "RectMask"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image", "color": "#ff0000"}]}]}
  ]}]})";

TEST_F(SceneScreenshot, UiImageColourAndRadialFillQuadrant) {
    LoadSceneJson(kWidgets);
    Obj("Pie")->GetComponent<Image>()->type = ImageType::Filled;
    const Bitmap img = Frame();
    // Canvas units are pixels at 1280 x 720, y flipped: the green image is x 100..300, y 520..620.
    EXPECT_TRUE(Near(img, 200, 570, Color::Hex(0x20c040), 6));
    EXPECT_TRUE(Near(img, 105, 525, Color::Hex(0x20c040), 6));
    EXPECT_FALSE(Near(img, 320, 570, Color::Hex(0x20c040), 40)) << "nothing green past its right edge";
    // A quarter, from the top, clockwise: the top-right quadrant of x 700..900, y 220..420.
    EXPECT_TRUE(Near(img, 850, 270, Color::White(), 10));
    EXPECT_TRUE(Near(img, 880, 310, Color::White(), 10));
    for (auto [x, y] : {std::pair{750, 270}, {750, 370}, {850, 370}})
        EXPECT_LT(img.At(x, y).r, 0.3f) << "pixel " << x << ", " << y << " lies outside the quarter";
}

TEST_F(SceneScreenshot, TextLeavesInkInsideItsBoxOnly) {
    LoadSceneJson(kWidgets);
    const Bitmap img = Frame();
    // The label's box is x 100..600, y 220..320 on screen.
    const int inside = Ink(img, 100, 220, 500, 100);
    EXPECT_GT(inside, 1500) << "eight letters at 60 px";
    EXPECT_EQ(Ink(img, 100, 330, 500, 60), 0) << "nothing below the box";
    EXPECT_EQ(Ink(img, 100, 150, 500, 60), 0) << "nothing above it";
    // Centred: as much ink left of the middle as right of it, roughly.
    const int left = Ink(img, 100, 220, 250, 100), right = Ink(img, 350, 220, 250, 100);
    EXPECT_NEAR(double(left) / double(inside), 0.5, 0.15);
    EXPECT_GT(right, 0);
    // The same word in bold (x 700..1200, y 100..200) carries clearly more ink.
    const int bold = Ink(img, 700, 100, 500, 100);
    EXPECT_GT(bold, inside * 11 / 10) << "bold " << bold << " regular " << inside;
    EXPECT_LT(bold, inside * 2);
}

TEST_F(SceneScreenshot, PressedButtonTakesItsPressedTint) {
    LoadSceneJson(kWidgets);
    // The button is x 1000..1150, y 540..620 on screen; the pointer counts from the bottom.
    Bitmap img = Frame();
    EXPECT_TRUE(Near(img, 1075, 580, Color::White(), 6));
    PointerDown({1075, 140});
    img = Frame();
    EXPECT_TRUE(Near(img, 1075, 580, Color::Hex(0xff0000), 12)) << "held down: the pressed colour";
    PointerUp({1075, 140});
    img = Frame();
    EXPECT_TRUE(Near(img, 1075, 580, Color::White(), 6)) << "released: back to normal";
}

TEST_F(SceneScreenshot, RectMaskClipsItsChildren) {
    LoadSceneJson(kWidgets);
    const Bitmap img = Frame();
    // The mask is x 400..500, y 70..170; its red bar, 400 wide, is cut to the mask.
    EXPECT_TRUE(IsRed(img.At(450, 120)));
    EXPECT_TRUE(IsRed(img.At(403, 120)));
    EXPECT_FALSE(IsRed(img.At(390, 120)));
    EXPECT_FALSE(IsRed(img.At(300, 120)));
    EXPECT_FALSE(IsRed(img.At(600, 120)));
}

TEST_F(SceneScreenshot, MovingBodyIsDrawnHalfwayBetweenStepsAtHalfAStep) {
    LoadSceneJson(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -12]}, "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Body", "transform": {"position": [-4, 0, 0]},
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "MeshRenderer", "mesh": "box:1:1:1:#ff0000", "unlit": true}]}]})");
    Obj("Body")->GetComponent<Rigidbody>()->SetVelocity({50, 0, 0});  // a metre a step
    engine().RunFrame(0.02);
    Bitmap img;
    auto frame = [&](double inDelta) {
        engine().RunFrame(inDelta);
        EXPECT_TRUE(mRender->ReadFrame(img));
        return RedCentroidX(img);
    };
    const float atStep = frame(0.02);  // alpha 0: the previous step's pose
    const float half = frame(0.01);    // no step, alpha 0.5
    ASSERT_NEAR(engine().renderAlpha(), 0.5f, 1e-3f);
    const float next = frame(0.01);    // one step, alpha 0
    ASSERT_GT(atStep, 0.0f);
    ASSERT_GT(next - atStep, 40.0f) << "a metre at this distance is tens of pixels";
    EXPECT_NEAR(half, (atStep + next) * 0.5f, 2.0f) << "drawn halfway, not at either step";
}

TEST_F(SceneScreenshot, ALetterTooBigForAGlyphPageIsDrawnWhole) {
    // An 800 px letter outgrows the atlas's usual pages: it is packed on a larger one, and the page's
    // texture must be made to that size for the letter to come out whole, beside small text.
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Small", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "anchoredPosition": [20, -20], "sizeDelta": [300, 40]}, {"type": "Text", "text": "small", "fontSize": 24, "color": "#ffffff"}]},
        {"name": "Big", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "H", "fontSize": 800, "color": "#ffffff", "alignment": "MiddleCenter"}]}]}]})");
    const Bitmap img = Frame(2);
    GlyphAtlas &atlas = mRender->painter().Atlas();
    int largest = 0;
    for (int p = 0; p < atlas.PageCount(); ++p) largest = std::max(largest, atlas.PageSize(p));
    EXPECT_GT(largest, GlyphAtlasDesc{}.pageSize) << "the letter should need a larger page";
    // The letter's ink on screen: its box, then the two stems and the gaps above and below the bar.
    int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
    for (int y = 80; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (Ink(img, x, y, 1, 1)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 250) << "no large letter drawn";
    ASSERT_GT(y1 - y0, 350);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1, stem = w / 6;
    EXPECT_GT(Ink(img, x0, y0, stem, h), stem * h * 8 / 10) << "left stem";
    EXPECT_GT(Ink(img, x1 - stem + 1, y0, stem, h), stem * h * 8 / 10) << "right stem";
    EXPECT_EQ(Ink(img, x0 + w / 3, y0, w / 3, h / 4), 0) << "open above the bar";
    EXPECT_EQ(Ink(img, x0 + w / 3, y1 - h / 4 + 1, w / 3, h / 4), 0) << "open below the bar";
    EXPECT_GT(Ink(img, x0 + w / 3, y0 + h / 2 - 10, w / 3, 20), w / 3 * 20 * 8 / 10) << "the bar";
    EXPECT_GT(Ink(img, 20, 20, 300, 40), 200) << "the small text beside it";
}

TEST_F(SceneScreenshot, NineScriptsDrawThroughTheUiText) {
    struct Row {
        const char *language;
        std::string text;
        bool rtl;
    };
    const Row rows[] = {
        {"English", "Ride to the finish!", false},
        {"Chinese", "骑到终点！", false},
        {"Turkish", "Bitiş çizgisine sür!", false},
        {"Russian", "Доберись до финиша!", false},
        {"Arabic", ArabicFixer::Fix("اركب حتى خط النهاية"), true},
        {"Spanish", "¡Llega a la meta!", false},
        {"Vietnamese", "Về đích nhanh nhất!", false},
        {"Indonesian", "Melaju ke garis akhir!", false},
        {"Japanese", "ゴールまで走れ！", false},
    };
    std::string json = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                        {"type": "Image", "color": "#141a26"}]},
        {"name": "Heading", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, -14], "sizeDelta": [-80, 50]},
            {"type": "Text", "text": "Throttle — UI text in nine scripts", "fontSize": 30, "color": "#ffd27a", "alignment": "MiddleLeft"}]})";
    const int rowH = 70, top = 70;
    for (int i = 0; i < 9; ++i) {
        const int y = -(top + i * rowH);
        json += R"(,{"name": "Lang)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 1], "anchoredPosition": [40, )" + std::to_string(y) + R"(], "sizeDelta": [220, 60]},
            {"type": "Text", "fontSize": 24, "color": "#9fb0cc", "alignment": "MiddleLeft"}]})";
        json += R"(,{"name": "Sample)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 1], "anchoredPosition": [280, )" + std::to_string(y) + R"(], "sizeDelta": [940, 60]},
            {"type": "Text", "fontSize": 42, "color": "#ffffff", "alignment": ")" + std::string(rows[i].rtl ? "MiddleRight" : "MiddleLeft") + R"("}]})";
    }
    json += "]}]}";
    LoadSceneJson(json);
    for (int i = 0; i < 9; ++i) {
        Obj("Lang" + std::to_string(i))->GetComponent<Text>()->SetText(rows[i].language);
        Obj("Sample" + std::to_string(i))->GetComponent<Text>()->SetText(rows[i].text);
    }
    const Bitmap img = Frame(2);
    for (int i = 0; i < 9; ++i) {
        const int y = top + i * rowH;
        const int ink = Ink(img, 280, y, 940, 60);
        EXPECT_GT(ink, 800) << rows[i].language << ": its line has letters";
        // Right-to-left text sits at the right end of its box, the others at the left.
        const int leftHalf = Ink(img, 280, y, 470, 60);
        if (rows[i].rtl)
            EXPECT_LT(leftHalf, ink / 4) << rows[i].language;
        else
            EXPECT_GT(leftHalf, ink / 2) << rows[i].language;
    }
    if (const char *dir = std::getenv("THROTTLE_SHOT_DIR")) {
        std::string err;
        EXPECT_TRUE(SavePng(std::string(dir) + "/screenshot_scripts.png", img, &err)) << err;
    }
}

} // namespace
