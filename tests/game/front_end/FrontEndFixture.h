// The game from its first scene, headless, as a player meets it: the splash, the preloading scene with
// its consent dialog, the menu "main_menu" and the level scene, played through their buttons, with
// the save store in a real file of a temporary save folder, so a test can start the game again on the
// same folder as a new process would (statics back at their start, a fresh engine reading the file).
// Device requests (links, shares, quitting, screen settings) are recorded, not performed.
#pragma once

#include "GameFixture.h"

#include "engine/services/RecordingDeviceServices.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class FrontEndFixture : public eng::test::GameFixture {
public:
    void SetUp() override;
    void TearDown() override;

    eng::RecordingDeviceServices services;
    std::filesystem::path saveDir;
    std::filesystem::path storeFile() const;

    /// Loads the first scene of the build order, as the game's start does.
    void StartGame();
    /// The game closed and started again on the same save folder.
    void RestartProcess();

    /// Steps until the condition holds; background loads read their files on another thread, so the
    /// limit is wall time (`inSeconds`) as well as frames (60 per second of game time).
    bool StepUntil(const std::function<bool()> &inCondition, double inSeconds = 30.0);
    /// Steps until the scene is the active one, and one frame more (its behaviours have started).
    bool StepUntilScene(std::string_view inScene, double inSeconds = 30.0);
    std::string Scene();

    /// The object at a path of names from a root ("MenuCanvas/LevelSelection"), active or not.
    eng::GameObject *At(std::string_view inPath);
    /// Active in the hierarchy (the object at that path, or the first object of that name).
    bool Shown(std::string_view inPathOrName);
    /// The text of the Text at a path.
    std::string TextAt(std::string_view inPath);
    /// A tap (press, frame, release, frame) on the middle of a UI object.
    void TapAt(std::string_view inPath);
    void TapObject(eng::GameObject *inObject);
    /// The unlocked tile of a level on the level selection, and whether a level shows as open.
    eng::GameObject *LevelTile(int inLevel);
    bool LevelOpen(int inLevel);
    /// The shipped menu scene, started (its behaviours have run their Start).
    void OpenMenu();
    /// One-shot sounds of that clip played so far (the null audio device's record).
    int OneShots(std::string_view inClip);
    /// Lets the autopilot ride the level scene until the won or failed panel shows.
    bool AutopilotToTheEnd(double inSeconds = 120.0);
};
