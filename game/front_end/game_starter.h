// game_starter: builds the chosen level in the level scene and starts the ride at the tap to play.
//
// When it wakes (after the HUD, whose enabling sets the time scale to 1): the clock stops, the
// level-start panel shows, the level `game_data.level_no` is built from `Levels` (entry n is level n;
// a number outside the list, or an empty entry, rides a template drawn at random from those there are,
// and game_data then names the level ridden, so the results and "next" count that one), the level
// controller is woken, and the game manager's start count goes up. The clock stays stopped after the
// controller's set-up (which sets it to 1): nothing moves, the physics included, until the tap.
// When it starts: the level-start advert, except on level 1.
//
// The level about to be built is read and checked while the level scene is read (OnValidate): a level
// whose file is missing or whose data is bad stops the load of the whole scene, so the player stays
// where he was and is told why, instead of riding an empty sky. The other templates are not read at
// all (a ride builds one level; reading all of them was most of the scene's load): the random
// fallback reads its pick when it draws it, and draws again among the rest when that one cannot be
// read. With requestedExactLevel (the ride runner asked for a number) a level that does not exist
// builds nothing (levelBuilt 0) instead of a random template.
//
// start_the_game() is the tap to play (the level-start panel's button calls it). Only the first call
// counts: it hides the panel, shows the HUD, wakes the bike, starts the HUD's clock from now and the
// game clock. LevelStarter: the HUD asks RideStarted() before running its clock.
#pragma once

#include "game/framework/Kest.h"
#include "game/hud/LevelRound.h"

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
class Text;
} // namespace eng
class IngameGui;
class INGameUI;

class game_starter : public Kest, public LevelStarter {
    ENG_COMPONENT(game_starter, Kest)
public:
    static void Reflect(eng::TypeBuilder<game_starter> &t);

    /// Level templates by level number, read when one is built; entry 0 is only ever drawn by the
    /// random fallback.
    std::vector<eng::LazyPrefabRef> Levels;
    eng::PrefabRef LevelToSpawn;
    eng::Ref<eng::GameObject> GameControllerBike;
    eng::Ref<IngameGui> _InGameGuiScript;
    eng::Ref<INGameUI> _InGameUiScript_Bike;
    eng::Ref<eng::GameObject> level_start_panel;
    bool IsGameStarted = false;
    bool once_called = false;
    eng::Ref<eng::GameObject> ads_obj;

    /// Shows "LEVEL <n>" on the level-start panel (optional).
    eng::Ref<eng::Text> levelLabel;
    /// The level number built (the one asked for, or the fallback's); 0 when nothing could be built.
    int levelBuilt = 0;
    eng::Ref<eng::GameObject> levelRoot;

    /// When set, a level_no that does not exist builds nothing instead of a random template: the ride
    /// runner asked for that number and reports it. Listed with GameStatics.
    static bool requestedExactLevel;
    static void RegisterStatics();

    /// Refuses the scene (throws LoadError) when the level it would build has bad data.
    void OnValidate() override;
    void Awake() override;
    void Start() override;
    /// Before the tap, a key (other than the back key) is a tap too: the desktop's way to start.
    void Update() override;

    void start_the_game();
    void DoStarterTabToPlayThings();
    void DoStarterAwakeThings() {}
    void PlayBellSound() {}
    void UpGradeBtnClicked() {}

    bool RideStarted() const override { return IsGameStarted; }
    /// Levels 1 to levelCount() exist (entry 0 does not count as a level).
    int levelCount() const { return Levels.empty() ? 0 : (int)Levels.size() - 1; }
    /// Whether level `inLevel` names a template (whether its file can be read is known when it is built).
    bool HasLevel(int inLevel) const;

private:
    /// The level to build and its template: inAsked, another drawn at random (see above), -2 for
    /// "no such level" when requestedExactLevel, -1 when there is nothing that can be built.
    int ChooseLevel(int inAsked, std::shared_ptr<const eng::Prefab> &outTemplate) const;
};
