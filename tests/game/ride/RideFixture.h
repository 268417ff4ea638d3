// A ride in the shipped ride scene, headless: pick a level, let the autopilot (or nobody) ride, and
// read the bike, the watch and the level's objects.
#pragma once

#include "GameFixture.h"

#include "game/dev/RideRecord.h"

class bikeController;
class Autopilot;
class PersonKeys;
namespace eng {
class Rigidbody;
}

class RideFixture : public eng::test::GameFixture {
public:
    /// Loads the ride scene with `inLevel` built and started by a tap on TAP TO PLAY (the clock running).
    void StartLevel(int inLevel, bool inAutopilot);
    /// The same, ridden with a person's keys: a PersonKeys with `inSeed` leads in with menu frames,
    /// the tap to play comes with the first frame, and from then on every frame (Frame, RideToEnd)
    /// takes a window's time. With `inAutopilot` the
    /// autopilot presses the keys; otherwise play a script on keys().
    void StartLevelWithKeys(int inLevel, uint32_t inSeed, bool inAutopilot);
    PersonKeys *keys() { return mKeys; }
    /// One frame: a window's frame time when riding with keys, else the headless one.
    void Frame();
    /// Frames until `inSeconds` of frame time have passed.
    void FramesFor(double inSeconds);
    bikeController *bike();
    eng::Rigidbody *bikeBody();
    RideWatch *watch() { return mWatch; }
    /// Steps until the ride finishes or ends, or `inSeconds` of game time pass. True when finished.
    bool RideToEnd(double inSeconds = 120.0);

protected:
    /// Presses and releases the pointer on TAP TO PLAY for the next frame (a tap shorter than a frame):
    /// that frame starts the ride, and its first physics step is the frame after.
    void QuickTapToPlay();
    RideWatch *mWatch = nullptr;
    PersonKeys *mKeys = nullptr;
};
