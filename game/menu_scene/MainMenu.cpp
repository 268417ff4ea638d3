#include "game/menu_scene/MainMenu.h"

#include "game/menu_scene/MainLevelSelect.h"
#include "game/menu_scene/MenuPanels.h"
#include "game/menu_scene/PlayerSelectionMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using namespace eng;

ENG_DEFINE_COMPONENT(MainMenu)

void MainMenu::Reflect(TypeBuilder<MainMenu> &t) {
    t.Field("PlayerSelection", &MainMenu::PlayerSelection)
        .Field("Store", &MainMenu::Store)
        .Field("Credit", &MainMenu::Credit)
        .Field("ExitMenu", &MainMenu::ExitMenu)
        .Field("FreeCoinObj", &MainMenu::FreeCoinObj)
        .Field("PlayerSelectionScript", &MainMenu::PlayerSelectionScript);
}

void MainMenu::OnEnable() {
    Kest::OnEnable();
    if (PlayerSelectionMenu *riders = PlayerSelectionScript.Get()) riders->HideAllPreviews();
}

void MainMenu::Start() {
    // Back from a level started here (by a level button the player is still in its world; by the
    // control mode choice he is "loading"): he lands where he chose it.
    const MenuStates at = Menus::currentMenu;
    const bool inWorld = at == MenuStates::Airport || at == MenuStates::Jungle || at == MenuStates::Water || at == MenuStates::Sky;
    if (at != MenuStates::loading && !inWorld) {
        // Whatever was written before, the main menu is what shows: the back action starts from it.
        MenuPanels::Set(MenuStates::mainMenu, MenuStates::mainMenu);
        eng::Log::Info("menu: main menu");
        return;
    }
    if (auto *levels = FindObjectOfType<MainLevelSelect>(true)) levels->ReturnToWorld();
}

void MainMenu::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    struct Row {
        std::string_view button;
        MenuStates state;
        Ref<GameObject> MainMenu::*panel;
        std::string_view tween;
    };
    static constexpr Row kRows[] = {
        {"Play", MenuStates::PlaySelections, &MainMenu::PlayerSelection, "PlayerSelection"},
        {"Credit", MenuStates::CreditMenu, &MainMenu::Credit, "CreditMenu"},
        {"Exit", MenuStates::Exit, &MainMenu::ExitMenu, "ExitMenu"},
        {"Store", MenuStates::StoreSelection, &MainMenu::Store, "Store"},
        {"FreeCoins", MenuStates::FreeCoinsScene, &MainMenu::FreeCoinObj, "FreeCurrency"},
    };
    for (const Row &r : kRows) {
        if (name != r.button) continue;
        MenuPanels::Set(r.state, MenuStates::mainMenu);
        MenuPanels::Tween("MainMenu");
        MenuPanels::Show(this->*r.panel, r.tween);
        return;
    }
}
