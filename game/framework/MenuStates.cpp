#include "game/framework/MenuStates.h"

#include "engine/core/Reflection.h"

std::span<const std::pair<const char *, MenuStates>> eng::EnumNames<MenuStates>::Get() {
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

void Menus::Reflect(eng::RecordBuilder<Menus> &r) {
    r.Field("currentMenu", &Menus::currentMenu).Field("previousMenu", &Menus::previousMenu);
}
