// MainLevelSelect: the level selection's world chooser. "Airport", "Jungle", "Water" and "Sky" open
// that world's panel of level buttons: the world's number is saved ("Area": 0 to 3), the chooser
// slides away, the world panel shows (menu tweens "AirportMenu", "JungleMenu", "WaterLevelMenu",
// "SkyLevelMenu") and the player is in that world, come from the level selection.
//
// "Controls" opens the control mode choice (ControllerSelection, `ControllerMenu`) from here; back
// from it returns to the chooser.
//
// ReturnToWorld: the menu scene opened after a level chosen here. The main menu, the rider selection
// and the chooser are parked where the walk through them would have left them (MenuPanels::Park), and
// the world saved in "Area" opens, so every back step from there leads where it would have.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class MainLevelSelect : public Kest {
    ENG_COMPONENT(MainLevelSelect, Kest)
public:
    static void Reflect(eng::TypeBuilder<MainLevelSelect> &t);

    /// The rider selection panel (parked by ReturnToWorld).
    eng::Ref<eng::GameObject> PlayerSelection;
    eng::Ref<eng::GameObject> AirportMenu;
    eng::Ref<eng::GameObject> JungleMenu;
    eng::Ref<eng::GameObject> WaterLevels;
    eng::Ref<eng::GameObject> SkyLevels;
    /// The control mode choice, opened by "Controls".
    eng::Ref<eng::GameObject> ControllerMenu;

    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;

    void LoadAirportLevels();
    void LoadJungleLevels();
    void LoadWaterLevels();
    void LoadSkyLevels();
    void OpenControllerSelection();
    void ReturnToWorld();

private:
    void OpenWorld(int inWorld);
};
