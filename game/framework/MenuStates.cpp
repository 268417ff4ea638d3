/*
 * Gives each menu screen a text name and holds the current and previous screen, both starting at
 * the main menu. The two are plain variables with no link between them: changing one does not
 * update the other. RegisterStatics hands their addresses to GameStatics under fixed names.
 */
#include "game/framework/MenuStates.h"

#include "game/framework/GameStatics.h"

#include "engine/core/Reflection.h"

std::span<const std::pair<const char *, MenuStates>> eng::EnumNames<MenuStates>::Get() {
    // Static, because the returned span points into it; a new screen needs its own row.
    static const std::pair<const char *, MenuStates> k[] = {
        {"mainMenu", MenuStates::mainMenu},
        {"PlaySelections", MenuStates::PlaySelections},
        {"loading", MenuStates::loading},
        {"Exit", MenuStates::Exit},
        {"LevelSelection", MenuStates::LevelSelection},
        {"ControllerSelection", MenuStates::ControllerSelection},
        {"StoreSelection", MenuStates::StoreSelection},
        {"CreditMenu", MenuStates::CreditMenu},
        {"InAppMenu", MenuStates::InAppMenu},
        {"FreeCoinsScene", MenuStates::FreeCoinsScene},
        {"Airport", MenuStates::Airport},
        {"Jungle", MenuStates::Jungle},
        {"Water", MenuStates::Water},
        {"Sky", MenuStates::Sky},
    };
    return k;
}

MenuStates Menus::currentMenu = MenuStates::mainMenu;
MenuStates Menus::previousMenu = MenuStates::mainMenu;

void Menus::RegisterStatics() {
    GameStatics::Add("Menus::currentMenu", &currentMenu);
    GameStatics::Add("Menus::previousMenu", &previousMenu);
}
