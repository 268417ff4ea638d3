/*
 * Builds a headless engine for each test and drives it as a player would. Pointer and key helpers
 * only queue input, and a stepped frame handles it, so a press needs a Step before its effect can
 * be read. Replacing the engine also replaces its store, world and input, so pointers and
 * references taken from the old one must not be kept.
 */
#include "GameFixture.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

namespace eng::test {

GameFixture::GameFixture() {
    Log::SetMinLevel(LogLevel::Warning);
    RegisterEngineTypes();
    MakeEngine();
}

void GameFixture::ResetEngine() {
    // The old engine has to go first: its shutdown commits the store, and only then may the new
    // one open the same file. Assigning in MakeEngine alone would build the new engine while the
    // old still lived.
    mEngine.reset();
    MakeEngine();
}

// The file applies to this engine only; a later ResetEngine() without one goes back to mStoreFile,
// or to memory if that is empty.
void GameFixture::ResetEngine(const std::string &inStoreFile) {
    mEngine.reset();
    MakeEngine(inStoreFile);
}

void GameFixture::UseStoreFile(const std::filesystem::path &inFile) {
    mEngine.reset();
    mStoreFile = inFile;
    MakeEngine();
}

void GameFixture::MakeEngine(const std::string &inStoreFile) {
    const std::string file = !inStoreFile.empty() ? inStoreFile : mStoreFile.string();
    mEngine = std::make_unique<Engine>();
    mEngine->AddSystem(std::make_unique<StorageSystem>(file.empty() ? KeyValueStore::OpenInMemory() : KeyValueStore::Open(file)));
    mEngine->AddSystem(std::make_unique<PhysicsSystem>());
    mEngine->AddSystem(std::make_unique<UiSystem>());
    // Sound is simulated on the null device, as in headless runs of the game.
    mEngine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>()));
    // Set on every new engine, so a size chosen with SetScreen is lost at a reset.
    mEngine->input().SetScreenSize(1280, 720);
}

GameFixture::~GameFixture() { mEngine.reset(); }

KeyValueStore &GameFixture::store() { return *PlayerPrefs::Store(); }

void GameFixture::LoadSceneJson(std::string_view inJson, std::string_view inName) {
    // The last argument turns parse exceptions off; bad JSON comes back as a discarded value,
    // which the next line reports. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    nlohmann::json doc = nlohmann::json::parse(inJson, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "inline scene is not valid JSON";
    mEngine->scenes().RegisterInline(std::string(inName), doc);
    std::string err;
    ASSERT_TRUE(mEngine->scenes().LoadNow(inName, &err)) << err;
}

void GameFixture::LoadScene(std::string_view inName) {
    std::string err;
    ASSERT_TRUE(mEngine->scenes().LoadNow(inName, &err)) << err;
}

GameObject *GameFixture::Obj(std::string_view inName) {
    GameObject *g = Find(inName);
    EXPECT_NE(g, nullptr) << "no active object named " << inName;
    return g;
}

GameObject *GameFixture::ObjAny(std::string_view inName) {
    std::vector<GameObject *> roots;
    World::Get().GetRootObjects(-2, roots);
    // Roots and children are pushed in reverse so that they pop in scene order. The search is
    // depth first, and of several objects with one name the first in the tree is returned.
    std::vector<GameObject *> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject *g = stack.back();
        stack.pop_back();
        if (g->name() == inName) return g;
        auto &kids = g->transform()->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    ADD_FAILURE() << "no object named " << inName;
    return nullptr;
}

Vec2 GameFixture::ScreenPointOf(std::string_view inName) {
    // The one on screen when several objects share the name (the same button on two panels).
    GameObject *g = Find(inName);
    if (!g) g = ObjAny(inName);
    // ObjAny has already recorded the failure, so none is added here.
    if (!g) return {};
    auto *rt = g->GetComponent<RectTransform>();
    Canvas *c = rt ? rt->canvas() : nullptr;
    if (!rt || !c) {
        ADD_FAILURE() << inName << " is not a UI object on a canvas";
        return {};
    }
    return c->CanvasToScreen(rt->ScaledRect().center());
}

void GameFixture::PressButton(std::string_view inName) {
    Vec2 p = ScreenPointOf(inName);
    PointerDown(p);
    Step(1);
}

void GameFixture::ReleaseButton(std::string_view inName) {
    // The position is looked up again, because the frame run by the press may have moved the
    // widget.
    Vec2 p = ScreenPointOf(inName);
    PointerUp(p);
    Step(1);
}

void GameFixture::Tap(std::string_view inName) {
    PressButton(inName);
    ReleaseButton(inName);
}

void GameFixture::PointerDown(Vec2 p) { mEngine->input().QueuePointerButton(0, true, p); }
void GameFixture::PointerUp(Vec2 p) { mEngine->input().QueuePointerButton(0, false, p); }
void GameFixture::PointerMove(Vec2 p) { mEngine->input().QueuePointerMove(p); }
void GameFixture::KeyDown(std::string_view k) { mEngine->input().QueueKey(k, true); }
void GameFixture::KeyUp(std::string_view k) { mEngine->input().QueueKey(k, false); }

// Reads hidden labels too. Unlike ScreenPointOf it does not prefer an active object, so with a
// shared name it reads the first in the tree.
std::string GameFixture::Label(std::string_view inName) {
    GameObject *g = ObjAny(inName);
    auto *t = g ? g->GetComponent<Text>() : nullptr;
    if (!t) {
        ADD_FAILURE() << inName << " has no Text";
        return {};
    }
    return t->text;
}

} // namespace eng::test
