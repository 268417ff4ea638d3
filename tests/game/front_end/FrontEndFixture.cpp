/*
 * Runs the game headless for tests: it sets up an engine on a throwaway save folder, drives it
 * frame by frame and reads the scene back by object path. SetUp must succeed before anything else,
 * since it makes the folder and loads the build order that StartGame reads. Taps go through the
 * pointer input of the engine, so a test reaches a button the way a finger does. Waiting helpers
 * check their condition, step one frame and give up at a limit, so a stuck scene ends in false and
 * not in a hang.
 */
#include "FrontEndFixture.h"

#include "AdsRecorder.h"

#include "game/dev/Autopilot.h"
#include "game/framework/GameStatics.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Notices.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/SaveFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace eng;

void FrontEndFixture::SetUp() {
    GameStatics::ResetAll();
    Notices::Reset();
    AdsRecorder::Register();
    // mkdtemp writes the unique name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/throttle-front-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    saveDir = pattern;
    services.platform = RuntimePlatform::Desktop;
    // The registration holds the address of a member, so TearDown has to clear it before the
    // fixture is destroyed.
    DeviceServices::SetCurrent(&services);
    UseStoreFile(storeFile());
    ASSERT_TRUE(engine().scenes().LoadBuildOrder());
}

void FrontEndFixture::TearDown() {
    // The engine goes first, while the device services are still registered and the save folder
    // still exists.
    ResetEngine();
    DeviceServices::SetCurrent(nullptr);
    // With an error code remove_all reports a failure here and does not throw, so a leftover
    // folder cannot fail a test.
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
}

std::filesystem::path FrontEndFixture::storeFile() const { return SaveStorePath(saveDir); }

void FrontEndFixture::StartGame() {
    const std::string *first = engine().scenes().NameAtBuildIndex(0);
    ASSERT_NE(first, nullptr);
    LoadScene(*first);
}

// Leaves saveDir alone, which is what carries progress over the restart; statics, notices and
// recorded device requests start again empty.
void FrontEndFixture::RestartProcess() {
    GameStatics::ResetAll();
    Notices::Reset();
    services.Clear();
    UseStoreFile(storeFile());
    ASSERT_TRUE(engine().scenes().LoadBuildOrder());
}

bool FrontEndFixture::StepUntil(const std::function<bool()> &inCondition, double inSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(inSeconds);
    int frames = 0;
    while (!inCondition()) {
        // The frame limit is four times the nominal count: 30 seconds give 1800 * 4 = 7200 frames.
        // Whichever of wall time and frames runs out first ends the wait.
        if (std::chrono::steady_clock::now() > until || frames > int(inSeconds * 60.0) * 4) return false;
        Step(1);
        ++frames;
        // Give the background reader a moment when a load is waiting on it.
        if (frames % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

std::string FrontEndFixture::Scene() { return engine().scenes().GetActiveScene().name; }

bool FrontEndFixture::StepUntilScene(std::string_view inScene, double inSeconds) {
    if (!StepUntil([&] { return Scene() == inScene; }, inSeconds)) return false;
    // One frame more: the new scene's behaviours start in it.
    Step(1);
    return true;
}

GameObject *FrontEndFixture::At(std::string_view inPath) {
    std::vector<GameObject *> roots;
    World::Get().GetRootObjects(-2, roots);
    GameObject *at = nullptr;
    size_t start = 0;
    // Takes one name per round: "A/B" gives "A" at 0 and "B" at 2, then start is 4 and the loop
    // ends. A trailing slash asks for a child with an empty name.
    while (start <= inPath.size()) {
        size_t end = inPath.find('/', start);
        if (end == std::string_view::npos) end = inPath.size();
        const std::string_view step = inPath.substr(start, end - start);
        GameObject *next = nullptr;
        if (!at) {
            // Among siblings of the same name the first one wins, and there is no going back to
            // try another if a later step fails.
            for (GameObject *r : roots)
                if (r->name() == step) {
                    next = r;
                    break;
                }
        } else {
            for (Transform *c : at->transform()->children())
                if (c->gameObject()->name() == step) {
                    next = c->gameObject();
                    break;
                }
        }
        if (!next) return nullptr;
        at = next;
        start = end + 1;
    }
    return at;
}

bool FrontEndFixture::Shown(std::string_view inPathOrName) {
    // A path that At cannot resolve falls through to Find with the whole string.
    if (GameObject *g = inPathOrName.find('/') != std::string_view::npos ? At(inPathOrName) : nullptr) return g->activeInHierarchy();
    return Find(inPathOrName) != nullptr;
}

std::string FrontEndFixture::TextAt(std::string_view inPath) {
    GameObject *g = At(inPath);
    auto *t = g ? g->GetComponent<Text>() : nullptr;
    // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
    // that returns a string.
    EXPECT_NE(t, nullptr) << "no text at " << inPath;
    return t ? t->text : std::string();
}

void FrontEndFixture::TapObject(GameObject *inObject) {
    ASSERT_NE(inObject, nullptr);
    auto *rt = inObject->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << inObject->name() << " is not a UI object";
    // The rectangle is read right below, so the layout has to be current even if the object was
    // shown or moved this frame.
    rt->ForceLayout();
    Canvas *c = rt->canvas();
    ASSERT_NE(c, nullptr);
    const Vec2 p = c->CanvasToScreen(rt->ScaledRect().center());
    PointerDown(p);
    Step(1);
    PointerUp(p);
    Step(1);
}

void FrontEndFixture::TapAt(std::string_view inPath) {
    GameObject *g = At(inPath);
    ASSERT_NE(g, nullptr) << "no object at " << inPath;
    TapObject(g);
}

GameObject *FrontEndFixture::LevelTile(int inLevel) {
    return At("MenuCanvas/LevelSelection/LevelView/Levels/Level_" + std::to_string(inLevel) + "/Unlocked");
}

bool FrontEndFixture::LevelOpen(int inLevel) {
    GameObject *open = LevelTile(inLevel);
    GameObject *locked = At("MenuCanvas/LevelSelection/LevelView/Levels/Level_" + std::to_string(inLevel) + "/Locked");
    EXPECT_TRUE(open && locked) << "level " << inLevel << " has no tile";
    if (!open || !locked) return false;
    // Exactly one side may be active by itself. The result below also needs the parents active, so
    // an open level on a hidden panel counts as not open.
    EXPECT_NE(open->activeSelf(), locked->activeSelf()) << "level " << inLevel << " shows both or neither of its sides";
    return open->activeInHierarchy();
}

void FrontEndFixture::OpenMenu() {
    LoadScene("main_menu");
    Step(1);
}

int FrontEndFixture::OneShots(std::string_view inClip) {
    return static_cast<NullAudioDevice &>(AudioSystem::Current()->device()).CountEvents(AudioEventKind::OneShot, inClip);
}

bool FrontEndFixture::AutopilotToTheEnd(double inSeconds) {
    GameObject::Create("Pilot")->AddComponent<Autopilot>();
    const int frames = int(inSeconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        if (Shown("LevelWonPanel") || Shown("LevelFailedPanel")) return true;
        Step(1);
    }
    // The loop looks before each step, so the last step needs this one more look.
    return Shown("LevelWonPanel") || Shown("LevelFailedPanel");
}
