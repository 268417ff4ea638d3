// RideSession: starts a ride in a level scene for the developer screens, the ride runner and tests,
// until the menus' level starter takes over. When it wakes it stops the clock, builds the chosen
// level from the template list (`level_no` of the game data, the one channel that says which level to
// ride: the level screen, the ride runner and tests all write it there), wakes the level controller
// and waits: the first tap or key (or at once with `autoStart`) starts the clock and the ride
// (OnGameStart). R rides the same level again and Esc goes back to the level picker (or quits
// without one).
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Prefab.h"

#include <vector>

class RideSession : public Kest {
    ENG_COMPONENT(RideSession, Kest)
public:
    static void Reflect(eng::TypeBuilder<RideSession> &t);

    std::vector<eng::PrefabRef> levels;  // entry 0 stays empty: level n is entry n
    bool autoStart = false;
    eng::Ref<eng::GameObject> tapToPlay;  // shown while waiting
    /// When set, the next session starts by itself (headless rides).
    static bool requestedAutoStart;
    /// Lists requestedAutoStart with GameStatics.
    static void RegisterStatics();

    int level = 0;
    bool started = false;
    eng::Ref<eng::GameObject> levelRoot;

    void Awake() override;
    void Update() override;
    void StartRide();
    int levelCount() const { return (int)levels.size() - 1; }
};
