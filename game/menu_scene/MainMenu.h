// MainMenu: the main menu panel of the menu scene ("Play", "Credit", "Exit", "Store", "FreeCoins").
// Each button slides the main menu away, shows its screen and writes where the player is now
// (current) and came from (previous, the main menu):
//
//   "Play"       PlaySelections   the rider selection   (menu tween "PlayerSelection")
//   "Credit"     CreditMenu       the credits           ("CreditMenu")
//   "Exit"       Exit             the exit prompt       ("ExitMenu")
//   "Store"      StoreSelection   the store             ("Store")
//   "FreeCoins"  FreeCoinsScene   the free-coins offer  ("FreeCurrency")
//
// When enabled it hides every rider preview of the rider selection. When the scene opens after a
// level that was started from its level selection (the current menu is still that world, or "loading"
// after the control mode choice), it opens on that world (MainLevelSelect::ReturnToWorld), the stars
// of the level just ridden in view. Otherwise the main menu shows, and the state says so (current and
// previous: the main menu), whatever a visit before left in it.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}
class PlayerSelectionMenu;

class MainMenu : public Kest {
    ENG_COMPONENT(MainMenu, Kest)
public:
    static void Reflect(eng::TypeBuilder<MainMenu> &t);

    eng::Ref<eng::GameObject> PlayerSelection;
    eng::Ref<eng::GameObject> Store;
    eng::Ref<eng::GameObject> Credit;
    eng::Ref<eng::GameObject> ExitMenu;
    eng::Ref<eng::GameObject> FreeCoinObj;
    eng::Ref<PlayerSelectionMenu> PlayerSelectionScript;

    void OnEnable() override;
    void Start() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
};
