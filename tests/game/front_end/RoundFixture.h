// The level round in the shipped scene "Airport_1", headless, played through its UI: open a level,
// tap TAP TO PLAY, press the HUD's and the panels' buttons by name, hold keys, and read the panels,
// labels, saved keys and what the sound object played.
#pragma once

#include "GameFixture.h"

#include <functional>
#include <string>
#include <string_view>

class bikeController;
class game_starter;
class IngameGui;
class INGameUI;
namespace eng {
class NullAudioDevice;
}

class RoundFixture : public eng::test::GameFixture {
public:
    void SetUp() override;

    /// Loads the level scene with `inLevel` chosen (as the level buttons choose it) and runs a frame.
    void Open(int inLevel);
    void TapToPlay() { Tap("TapToPlay"); }
    /// Rides with the autopilot until the won or failed panel shows (or `inSeconds` pass); true when one shows.
    bool AutopilotToTheEnd(double inSeconds = 120.0);
    /// Steps until the won or the failed panel shows; true when one does.
    bool StepUntilAPanel(double inSeconds);
    /// Puts the bike into the finish gate, as a ride that reaches it does, and steps until the won panel shows.
    bool FinishNow();
    /// Steps (and lets the background scene reader run) until the condition holds or 10 s of wall time pass.
    bool StepUntil(const std::function<bool()> &inCondition);
    bool StepUntilScene(std::string_view inScene);
    /// Puts the bike into the catch-all fall zone under the course (a fall, as off a kicker into a pit).
    void DropIntoThePit();

    bool Shown(std::string_view inName);
    game_starter *starter();
    IngameGui *gui();
    INGameUI *hud();
    bikeController *bike();
    eng::NullAudioDevice &sound();
    int OneShots(std::string_view inClip);
};
