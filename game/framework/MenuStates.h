// MenuStates: the menu screens shared by the front ends (the numbers are stored and compared, keep
// them), and Menus, the record of the current and previous screen.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/TypeInfo.h"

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

/// The screen shown now and the one before it (a plain record: scene data may embed it).
class Menus {
public:
    static void Reflect(eng::RecordBuilder<Menus> &r);
    MenuStates currentMenu = MenuStates::mainMenu;
    MenuStates previousMenu = MenuStates::mainMenu;
};
