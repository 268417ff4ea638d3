/*
 * Drives the game's menu for headless tests. SetUp installs the recording device, clears the
 * game's statics and loads the build order that scene names are looked up in; Open then needs
 * those to bring the menu up. Press and Back send their input and settle before returning, so a
 * test can read Screens, TextAt or OnScreen straight away. Scene loads end by wall time, not after
 * a known number of frames, which is what StepUntil is for.
 */
#include "MenuFixture.h"

#include "game/framework/GameStatics.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <chrono>
#include <vector>
#include <thread>

using namespace eng;

void MenuFixture::SetUp() {
    DeviceServices::SetCurrent(&device);
    GameStatics::ResetAll();
    ASSERT_TRUE(engine().scenes().LoadBuildOrder());
}

// The device is a member of this fixture, so the global pointer has to be cleared before the
// fixture is destroyed.
void MenuFixture::TearDown() { DeviceServices::SetCurrent(nullptr); }

void MenuFixture::Open() {
    LoadScene("MainMenu");
    Step(1);
    Settle();
}

GameObject *MenuFixture::At(std::string_view inPath) {
    const size_t slash = inPath.find('/');
    GameObject *g = Find(inPath.substr(0, slash));
    if (!g) {
        // An object that is not active (a panel not shown yet): the first of that name anywhere.
        std::vector<GameObject *> roots;
        World::Get().GetRootObjects(-2, roots);
        std::vector<Transform *> todo;
        for (GameObject *r : roots) todo.push_back(r->transform());
        // Breadth first: taken from the front, children added at the back, so of several objects
        // with the name the one nearest a root wins.
        while (!todo.empty() && !g) {
            Transform *t = todo.front();
            todo.erase(todo.begin());
            if (t->gameObject()->name() == inPath.substr(0, slash)) g = t->gameObject();
            for (Transform *c : t->children()) todo.push_back(c);
        }
    }
    if (!g || slash == std::string_view::npos) return g;
    Transform *t = g->transform()->Find(inPath.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

std::string MenuFixture::TextAt(std::string_view inPath) {
    GameObject *g = At(inPath);
    auto *t = g ? g->GetComponent<Text>() : nullptr;
    EXPECT_NE(t, nullptr) << "no Text at " << inPath;
    return t ? t->text : std::string();
}

bool MenuFixture::OnScreen(std::string_view inName) {
    GameObject *g = Find(inName);
    if (!g || !g->activeInHierarchy()) return false;
    auto *rt = g->GetComponent<RectTransform>();
    Canvas *c = rt ? rt->canvas() : nullptr;
    if (!rt || !c) return false;
    const CanvasRect r = rt->ScaledRect();
    const Vec2 size = c->size();
    const Vec2 centre = r.center();
    // Only the centre has to be inside: a panel partly over the edge still counts, one slid fully
    // away does not.
    return r.width > 1.0f && r.height > 1.0f && centre.x >= 0 && centre.x <= size.x && centre.y >= 0 && centre.y <= size.y;
}

void MenuFixture::Press(std::string_view inName) {
    // The expectation records a failure but does not stop the test; the tap is still sent.
    EXPECT_TRUE(OnScreen(inName)) << "\"" << inName << "\" is not on screen (screens up: " << Screens() << ")";
    Tap(inName);
    Settle();
}

void MenuFixture::Back() {
    KeyDown("escape");
    Step(1);
    KeyUp("escape");
    Step(1);
    Settle();
}

std::string MenuFixture::Screens() {
    static const char *kPanels[] = {"MainMenuPanel", "PlayerSelectionPanel", "LevelSelectionPanel", "AirportPanel", "JunglePanel", "WaterPanel",
                                    "SkyPanel", "ControllerPanel", "StorePanel", "FreeCoinsPanel", "CreditsPanel", "ExitPanel",
                                    "PurchasePopUp", "InsufficientPopUp", "StoreNoCoinsPopUp", "LoadingPanel"};
    std::string out;
    for (const char *p : kPanels)
        if (OnScreen(p)) out += (out.empty() ? "" : "+") + std::string(p);
    return out;
}

bool MenuFixture::StepUntil(const std::function<bool()> &inCondition) {
    // Background loads read their file on another thread, far slower than headless frames go by.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!inCondition() && std::chrono::steady_clock::now() < until) {
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so a condition met by the last step before the deadline still counts. It
    // runs many times and should have no side effects.
    return inCondition();
}

bool MenuFixture::StepUntilScene(std::string_view inScene) {
    return StepUntil([&] { return engine().scenes().GetActiveScene().name == inScene; });
}

void MenuFixture::Restart(const std::string &inStoreFile) {
    ResetEngine(inStoreFile);
    GameStatics::ResetAll();
    ASSERT_TRUE(engine().scenes().LoadBuildOrder());
    Open();
}
