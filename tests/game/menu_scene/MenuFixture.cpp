#include "MenuFixture.h"

#include "game/framework/GameStatics.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <chrono>
#include <thread>

using namespace eng;

void MenuFixture::SetUp() {
    GameStatics::ResetAll();
    ASSERT_TRUE(engine().scenes().LoadBuildOrder());
}

void MenuFixture::Open() {
    LoadScene("MainMenu");
    Step(1);
    Settle();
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
    return r.width > 1.0f && r.height > 1.0f && centre.x >= 0 && centre.x <= size.x && centre.y >= 0 && centre.y <= size.y;
}

void MenuFixture::Press(std::string_view inName) {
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
