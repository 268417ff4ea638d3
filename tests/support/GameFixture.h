// GameFixture: a headless game for tests in one line.
//
// Null backends, a temporary in-memory save store, the fixed headless frame time (1/60 s), and
// helpers to load a scene (content file or inline JSON), step frames or seconds, press and release UI
// buttons by object name (through the real pointer path: input -> UI hit test -> handlers), feed keys
// and the pointer, read labels and saved keys. It registers the engine's component types; the game's
// test programs register the game's in main() (GameTestMain.cpp), and a test's own types are
// registered by its fixture.
//
//     class MyTest : public eng::test::GameFixture {};
//     TEST_F(MyTest, Something) { LoadSceneJson(R"({"objects": [...]})"); Tap("Restart"); Step(10); }
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng::test {

class GameFixture : public ::testing::Test {
public:
    GameFixture();
    ~GameFixture() override;

    Engine &engine() { return *mEngine; }
    /// Throws the engine away and starts a fresh one (clocks at zero, a new physics world).
    void ResetEngine();
    /// The same with the save store kept in a file (a file that exists is opened as the game would):
    /// quitting (the engine's shutdown commits the store) and starting again.
    void ResetEngine(const std::string &inStoreFile);
    /// From now on the save store is this file (as the game keeps it), not one in memory: the engine
    /// is thrown away (its store writes what is pending) and a fresh one opens the file.
    void UseStoreFile(const std::filesystem::path &inFile);
    KeyValueStore &store();

    /// Loads a scene document given inline (registered under `inName`); fails the test on errors.
    void LoadSceneJson(std::string_view inJson, std::string_view inName = "TestScene");
    /// Loads a scene from content ("scenes/<name>.json").
    void LoadScene(std::string_view inName);

    void Step(int inFrames = 1) { mEngine->RunFrames(inFrames); }
    void StepSeconds(double inSeconds) { mEngine->RunSeconds(inSeconds); }

    /// The active object of that name (fails the test when there is none).
    GameObject *Obj(std::string_view inName);
    /// Any object of that name, active or not.
    GameObject *ObjAny(std::string_view inName);

    // Pointer on UI widgets by object name: the centre of the object's laid-out rectangle (of the
    // active object of that name when there is one, so a button shared by two panels is the shown one).
    Vec2 ScreenPointOf(std::string_view inName);
    void PressButton(std::string_view inName);
    void ReleaseButton(std::string_view inName);
    /// Press, one frame, release, one frame.
    void Tap(std::string_view inName);
    void PointerDown(Vec2 inScreen);
    void PointerUp(Vec2 inScreen);
    void PointerMove(Vec2 inScreen);
    void KeyDown(std::string_view inKey);
    void KeyUp(std::string_view inKey);

    /// The text of the Text component on that object.
    std::string Label(std::string_view inName);

    void SetScreen(int inWidth, int inHeight) { mEngine->input().SetScreenSize(inWidth, inHeight); }

private:
    void MakeEngine(const std::string &inStoreFile = {});
    std::unique_ptr<Engine> mEngine;
    std::filesystem::path mStoreFile;
};

} // namespace eng::test
