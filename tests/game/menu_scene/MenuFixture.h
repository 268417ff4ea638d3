// The menu scene "MainMenu" as a player uses it, headless: open it, press its buttons by name (only
// ones on screen: a button of a panel that slid away cannot be pressed), press the back key, let the
// panels slide, and read which screen is up, labels and saved keys. Also the level scenes it loads.
#pragma once

#include "GameFixture.h"

#include "engine/services/RecordingDeviceServices.h"

#include <functional>
#include <string>
#include <string_view>

class MenuFixture : public eng::test::GameFixture {
public:
    void SetUp() override;
    void TearDown() override;
    /// The device the menu talks to (quitting, the development flag, the product name).
    eng::RecordingDeviceServices device;

    /// Loads the menu scene and lets its first panel slide in.
    void Open();
    /// Lets every slide finish.
    void Settle() { StepSeconds(0.7); }
    /// Presses and releases a button that is on screen (fails the test otherwise), then settles.
    void Press(std::string_view inName);
    /// The back key (Escape), pressed and released, then settled.
    void Back();
    /// An object by path: the first segment an object's name (an active one first), the rest its
    /// children's ("UpgradeNeon/Card/Price"); null when there is none.
    eng::GameObject *At(std::string_view inPath);
    /// The text of the Text at a path (empty, and a failure, when there is none).
    std::string TextAt(std::string_view inPath);
    /// The object is active and its rectangle's centre lies on the screen.
    bool OnScreen(std::string_view inName);
    /// Which of the menu's screens are on screen, by panel name, joined by "+" ("MainMenuPanel").
    std::string Screens();
    /// Steps (letting the background scene reader run) until the condition holds or 10 s of wall time pass.
    bool StepUntil(const std::function<bool()> &inCondition);
    bool StepUntilScene(std::string_view inScene);
    /// Starts the menu scene afresh, as after quitting and starting again: a new engine on the same save
    /// store file (every static back at its start value).
    void Restart(const std::string &inStoreFile);
};
