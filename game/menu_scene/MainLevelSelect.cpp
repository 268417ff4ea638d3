/*
 * Moves the menu between the level selection and its world panels. A button's name or a reflected
 * operation picks a row of kWorlds, and OpenWorld saves its index, slides the selection away,
 * shows the world's panel and records the new menu state. ReturnToWorld uses the saved index to go
 * straight back to that panel.
 */
#include "game/menu_scene/MainLevelSelect.h"

#include "game/framework/SaveKeys.h"
#include "game/menu_scene/MenuPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(MainLevelSelect)

void MainLevelSelect::Reflect(TypeBuilder<MainLevelSelect> &t) {
    t.Field("PlayerSelection", &MainLevelSelect::PlayerSelection)
        .Field("AirportMenu", &MainLevelSelect::AirportMenu)
        .Field("JungleMenu", &MainLevelSelect::JungleMenu)
        .Field("WaterLevels", &MainLevelSelect::WaterLevels)
        .Field("SkyLevels", &MainLevelSelect::SkyLevels)
        .Field("ControllerMenu", &MainLevelSelect::ControllerMenu)
        .Op("LoadAirportLevels", &MainLevelSelect::LoadAirportLevels)
        .Op("LoadJungleLevels", &MainLevelSelect::LoadJungleLevels)
        .Op("LoadWaterLevels", &MainLevelSelect::LoadWaterLevels)
        .Op("LoadSkyLevels", &MainLevelSelect::LoadSkyLevels)
        .Op("OpenControllerSelection", &MainLevelSelect::OpenControllerSelection);
}

namespace {
struct World {
    std::string_view button;
    // A pointer to member, so one constant table serves any instance: this->*w.panel picks that
    // instance's own reference.
    Ref<GameObject> MainLevelSelect::*panel;
    std::string_view tween;
    MenuStates state;
};
// The row order is part of the saved data, since the index is stored as "Area": Jungle is 1. The
// Load methods, the loop in OnButtonClick and the range check in ReturnToWorld all count on these
// four rows in this order.
constexpr World kWorlds[] = {
    {"Airport", &MainLevelSelect::AirportMenu, "AirportMenu", MenuStates::Airport},
    {"Jungle", &MainLevelSelect::JungleMenu, "JungleMenu", MenuStates::Jungle},
    {"Water", &MainLevelSelect::WaterLevels, "WaterLevelMenu", MenuStates::Water},
    {"Sky", &MainLevelSelect::SkyLevels, "SkyLevelMenu", MenuStates::Sky},
};
} // namespace

// The index is used unchecked, so callers must pass 0 to 3.
void MainLevelSelect::OpenWorld(int inWorld) {
    const World &w = kWorlds[inWorld];
    Log::Info("menu: world {}", w.button);
    // Saved so that ReturnToWorld can find the world again later.
    Prefs::SetInt(Keys::Area, inWorld);
    MenuPanels::Tween("LevelSelection");
    MenuPanels::Show(this->*w.panel, w.tween);
    MenuPanels::Set(w.state, MenuStates::LevelSelection);
}

void MainLevelSelect::LoadAirportLevels() { OpenWorld(0); }
void MainLevelSelect::LoadJungleLevels() { OpenWorld(1); }
void MainLevelSelect::LoadWaterLevels() { OpenWorld(2); }
void MainLevelSelect::LoadSkyLevels() { OpenWorld(3); }

void MainLevelSelect::OpenControllerSelection() {
    MenuPanels::Tween("LevelSelection");
    MenuPanels::Show(ControllerMenu, "ControllerSelection");
    // The level selection's own way back (to the rider selection) is kept as the previous menu.
    MenuPanels::Set(MenuStates::ControllerSelection, MenuStates::PlaySelections);
}

void MainLevelSelect::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    for (int i = 0; i < 4; ++i)
        if (name == kWorlds[i].button) {
            OpenWorld(i);
            return;
        }
    // Reached only when no world's name matched; other names are ignored.
    if (name == "Controls") OpenControllerSelection();
}

// Unlike OpenWorld it saves nothing and parks the earlier panels instead of sliding the level
// selection away.
void MainLevelSelect::ReturnToWorld() {
    int area = Prefs::GetInt(Keys::Area, 0);
    // The value indexes kWorlds below, so a stored 7 becomes 0, the airport. The bad entry itself
    // stays until a world is opened again.
    if (area < 0 || area > 3) {
        Log::Warning("saved world \"Area\" = {} is not 0 to 3; opening the airport", area);
        area = 0;
    }
    // This component holds no reference to the main menu, so only the panel's name is given.
    MenuPanels::Park(nullptr, "MainMenu");
    MenuPanels::Park(PlayerSelection.Get(), "PlayerSelection");
    MenuPanels::Park(gameObject(), "LevelSelection");
    const World &w = kWorlds[area];
    MenuPanels::Show(this->*w.panel, w.tween);
    // The level selection is recorded as the previous menu, as OpenWorld does, although it was not
    // shown on the way here.
    MenuPanels::Set(w.state, MenuStates::LevelSelection);
    Log::Info("menu: back on the {} levels", w.button);
}
