// MenuBackButton: the back action of the menu scene, one step back from where the player is
// (Menus::currentMenu, previousMenu). It runs when the back key (Escape, the device's back key) is
// released, when one of the on-screen back buttons is released, and when the hub raises
// OnBackButtonPress (the exit prompt's "No").
//
// By the current menu:
//   mainMenu                          the main menu slides (out, and in again on the next press)
//   PlaySelections, Exit, StoreSelection, CreditMenu
//                                     the main menu and that screen swap; the state stays, so the next
//                                     press swaps them back
//   LevelSelection                    "TotalCurrency"; from the rider selection: back to it (current
//                                     becomes PlaySelections)
//   ControllerSelection               back to the level selection
//   FreeCoinsScene                    back to where the offer was opened from: the rider selection (which
//                                     is then the current menu) or the main menu; from elsewhere nothing
//   Airport, Jungle, Water, Sky       back to the level selection when that is where the world was
//                                     opened from; the state becomes (LevelSelection, PlaySelections)
//   loading, InAppMenu                nothing
#pragma once

#include "game/framework/Kest.h"

#include <string_view>

class MenuBackButton : public Kest {
    ENG_COMPONENT(MenuBackButton, Kest)
public:
    static void Reflect(eng::TypeBuilder<MenuBackButton> &t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
    /// The OnBackButtonPress handler: the back action.
    void onBackButtonPress(const Sender &obj, const KestEventArgs &args);
    /// One step back from the current menu.
    void Back();

    /// The on-screen back buttons' object names.
    static bool IsBackButton(std::string_view inName);
};
