// MenuStates: the menu screens shared by the front ends (the numbers are stored and compared, keep
// them), and Menus, the current and previous screen.
#pragma once

#include "engine/core/EnumNames.h"

#include <span>
#include <utility>

enum class MenuStates : int {
    mainMenu = 0,
    PlaySelections = 1,
    loading = 2,
    Exit = 3,
    LevelSelection = 4,
    ControllerSelection = 5,
    StoreSelection = 6,
    CreditMenu = 7,
    InAppMenu = 8,
    FreeCoinsScene = 9,
    Airport = 10,
    Jungle = 11,
    Water = 12,
    Sky = 13,
};

template <> struct eng::EnumNames<MenuStates> {
    static std::span<const std::pair<const char *, MenuStates>> Get();
};

/// The screen shown now and the one before it, shared by the whole program: statics that survive
/// scene loads (nothing resets them when a menu scene is loaded again).
class Menus {
public:
    static MenuStates currentMenu;
    static MenuStates previousMenu;
    /// Lists the two with GameStatics.
    static void RegisterStatics();
};
