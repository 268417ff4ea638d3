// DevLevelPicker: the developer level screen's one piece of logic, until the menus exist.
//
// The screen's level buttons are KestButtons named "Level01" .. "Level24" that load the ride scene
// (LoadLevel "Airport_1"). Zero-padded names matter: a release announces its name to every button
// whose name it contains, and "Level12" contains "Level1". This behaviour hears the same release
// and stores the level number first (game data's level_no), so the ride scene builds that level.
//
// Escape (the back key) asks before quitting: it shows `quitConfirm` (a full-screen panel over the
// grid, so no level button takes a click meanwhile). Escape again, or its "ExitYes" button, quits;
// its "ExitNo" button or any other key closes it and the player stays. The names must not contain
// another button's name (a release is announced to every button whose name it contains).
// Opening it sets the clock running (a level left from its pause card stops it).
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class DevLevelPicker : public Kest {
    ENG_COMPONENT(DevLevelPicker, Kest)
public:
    static void Reflect(eng::TypeBuilder<DevLevelPicker> &t);

    /// Prefix of the level buttons' names; the rest of the name is the level number.
    std::string buttonPrefix = "Level";
    /// The level chosen last (0 before any).
    int chosenLevel = 0;
    /// The "quit the game?" panel, hidden until Escape.
    eng::Ref<eng::GameObject> quitConfirm;

    void Awake() override;
    bool AskingToQuit() const;
    void Update() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
};
