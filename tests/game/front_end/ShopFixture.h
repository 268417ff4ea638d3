// The shop's panels as the menu holds them, headless: a showroom (camera, centre and entry points), a
// canvas with the rider, weapon, store and coin-pack panels from their shipped prefabs, a level
// selection panel, and a stand-in for the menu controller that answers the panels' calls by name
// (nec_open, open_weapon_selection, open_store, back_pressed_character) the way the menu does.
// Helpers tap objects by a path of names, read labels and saved keys.
#pragma once

#include "GameFixture.h"

#include "engine/core/Math.h"

#include <string>
#include <string_view>

class character_selection;
class Weapon_selection;
class store_selection;

namespace eng {
class Engine;
class GameObject;
} // namespace eng

namespace shoptest {

/// The menu stand-in scene: the four panels inactive, the menu canvas named "MenuCanvas".
std::string MenuSceneJson();
/// The object at a path of names below the active objects ("CharacterSelection/Rider_2/Card/..."):
/// each step the first child of that name; the first step any root or descendant of that name.
eng::GameObject *FindPath(std::string_view inPath);
/// The screen point of a UI object's centre.
eng::Vec2 ScreenPoint(eng::GameObject *inObject);
/// Registers the stand-in's type (once).
void RegisterStandIn();

} // namespace shoptest

class ShopFixture : public eng::test::GameFixture {
public:
    void SetUp() override;
    /// Loads the menu stand-in scene and runs a frame.
    void OpenMenu();
    /// Shows a panel as the menu does and runs a frame.
    void Show(std::string_view inPanel);
    /// Press and release on the object at that path (see FindPath), a frame each.
    void TapPath(std::string_view inPath);
    bool Shown(std::string_view inPath);
    std::string Text(std::string_view inPath);
    character_selection *riders();
    Weapon_selection *weapons();
    store_selection *itemStore();
    int Coins();
    void SetCoins(int inCoins);
};
