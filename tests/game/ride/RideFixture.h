// A ride in the shipped ride scene, headless: pick a level, let the autopilot (or nobody) ride, and
// read the bike, the watch and the level's objects.
#pragma once

#include "GameFixture.h"

#include "game/dev/RideRecord.h"

class bikeController;
class Autopilot;
namespace eng {
class Rigidbody;
}

class RideFixture : public eng::test::GameFixture {
public:
    /// Loads the ride scene with `inLevel` built and started (the clock running).
    void StartLevel(int inLevel, bool inAutopilot);
    bikeController *bike();
    eng::Rigidbody *bikeBody();
    RideWatch *watch() { return mWatch; }
    /// Steps until the ride finishes or ends, or `inSeconds` of game time pass. True when finished.
    bool RideToEnd(double inSeconds = 120.0);

protected:
    RideWatch *mWatch = nullptr;
};
