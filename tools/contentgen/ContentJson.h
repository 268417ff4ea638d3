// Helpers shared by the content generators: JSON for vectors (rounded, so output is stable across
// compilers), objects with ids, poses, components and children, mesh renderers, and the generators
// themselves, one per kind of content (Bikes.cpp, SoundObject.cpp, Levels.cpp, RideScene.cpp,
// StarTimes.cpp, MenuScene.cpp, FrontScenes.cpp, MainMenuScene.cpp; the UI helpers are in UiJson.h
// for MenuScene.cpp, FrontUi.h for the start-up scenes and main_menu).
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace contentgen {

using nlohmann::json;
using eng::Vec3;

json V3(const Vec3 &v);
json V2(float x, float y);

/// Hands out the ids of one document, from 1.
struct Ids {
    int next = 1;
    int operator()() { return next++; }
};

/// An object entry with a name (and an id when not 0).
json Obj(const std::string &inName, int inId = 0);
/// Sets the entry's transform; default values are left out.
void Pose(json &ioObj, const Vec3 &inPos, const Vec3 &inEuler = {}, const Vec3 &inScale = {1, 1, 1});
void Add(json &ioObj, json inComponent);
void Child(json &ioObj, json inChild);
/// A MeshRenderer of a mesh library name, optionally casting a blob shadow.
json Mesh(const std::string &inName, bool inShadow = false, float inShadowRadius = 0.8f);
/// Euler angles (degrees) of the rotation that turns +y onto a direction.
Vec3 AlongY(const Vec3 &inDir);

// --- the generators ---------------------------------------------------------------------------------

/// prefabs/Bike_<n>.json: the bike and rider of colour scheme n (1..3), with ragdoll.
json Bike(int inScheme);
/// prefabs/BikeShow_<n>.json: rider n on his bike at rest, for the menus (no bodies; the chosen weapon
/// on his back; wheels that turn while it drives in).
json BikeShow(int inScheme);
/// The shop's UI prefabs (ShopPanels.cpp): prefabs/ui/CharacterSelection, WeaponSelection, StorePanel,
/// CoinPackPanel and ItemBar; and prefabs/WeaponStage.json, the weapon display of the showroom.
json CharacterSelectionPanel();
json WeaponSelectionPanel();
json StorePanel();
json CoinPackPanel();
json ItemBar();
json WeaponStage();
/// prefabs/SoundController.json: the sound object with its loops and one-shot table.
json SoundObject();
/// levels/Level_NN.json: one level template from its line in levels/levels.json.
json Level(const json &inDesc, int inNumber);
/// The star times of every level (entry 0 empty; 0 where a level has none), made from
/// levels/star_times.json (the autopilot's times, tools/star_times.sh).
struct StarTimes {
    std::vector<float> three, two;
};
StarTimes MakeStarTimes(const json &inAutopilotTimes, int inLevels);
/// scenes/Airport_1.json: the ride scene (camera, light, level controller, the round's behaviours and
/// its UI) for levels 1..inLevels; the pause card holds prefabs/ui/SoundSettings.json when it exists.
json RideScene(int inLevels, bool inSoundSettings, const StarTimes &inStars);
/// scenes/MainMenu.json: the menu scene, its worlds from levels/levels.json; prefabs/ui/LevelCard.json
/// and WorldCard.json, its two cards.
json MenuScene(const json &inLevels);
json LevelCardPrefab();
json WorldCardPrefab();
/// scenes/<World>Level_<n>.json: the ride scene with level n fixed; the scene names and levels.
json WorldLevelScene(int inLevel);
std::vector<std::pair<std::string, int>> WorldLevelScenes(const json &inLevels);

/// scenes/Splash.json and scenes/Preloading.json: the start-up screens (FrontScenes.cpp).
json SplashScene();
json PreloadingScene();

/// The optional panels of the menu scene: which of their prefabs exist under prefabs/ui/.
struct MenuPanels {
    bool soundSettings = false;       // SoundSettings.json (in the settings panel)
    bool characterSelection = false;  // CharacterSelection.json
    bool weaponSelection = false;     // WeaponSelection.json
    bool storePanel = false;          // StorePanel.json
    bool coinPackPanel = false;       // CoinPackPanel.json
};
/// scenes/main_menu.json and the menu's own prefabs (MainMenuScene.cpp).
json MainMenuScene(const MenuPanels &inHave);
json MenuHeaderPrefab();
json LevelTilePrefab();
json LockedTilePrefab();
/// prefabs/ui/SoundSwitch.json and RateUsButton.json, made from the IconButton and Button prefabs (so
/// they look like them): a switch with its on and off pictures, and the rate-us button.
json SoundSwitchPrefab(const json &inIconButton);
json RateUsButtonPrefab(const json &inButton);

} // namespace contentgen
