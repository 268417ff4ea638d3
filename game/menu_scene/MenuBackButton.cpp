/*
 * Moves the player one step back through the menu scene. The Escape key, a click on a listed back
 * button and the OnBackButtonPress event all end in Back(), which picks the step from the shared
 * Menus state rather than from a field of its own. Back() touches no panel directly: it raises
 * menu tweens by name, one call for the panel that leaves and one for the panel that arrives, and
 * in some cases rewrites the state so that the next press starts from the right place.
 */
#include "game/menu_scene/MenuBackButton.h"

#include "game/framework/KestEvents.h"
#include "game/menu_scene/MenuPanels.h"

#include "engine/core/Input.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(MenuBackButton)

void MenuBackButton::Reflect(TypeBuilder<MenuBackButton> &t) { t.Op("Back", &MenuBackButton::Back); }

// Exact, case-sensitive comparison with the object name. A new on-screen back button does nothing
// here until its name is in this list.
bool MenuBackButton::IsBackButton(std::string_view inName) {
    static constexpr std::string_view kNames[] = {"PlayerSelectionBack", "CreditsBack", "StoreBack", "LevelSelectionBack",
                                                  "ControlSelectionBack", "NoAvailable", "WatchVideoBack", "PortBack",
                                                  "ForestBack", "WaterBack", "SkyLevelBack"};
    for (std::string_view n : kNames)
        if (n == inName) return true;
    return false;
}

void MenuBackButton::OnEnable() {
    Kest::OnEnable();
    KestEvents::OnBackButtonPress.Subscribe<&MenuBackButton::onBackButtonPress>(this);
}

void MenuBackButton::OnDisable() {
    Kest::OnDisable();
    // Must name the same method and instance as the subscription in OnEnable, or the event would
    // still reach a disabled component.
    KestEvents::OnBackButtonPress.Unsubscribe<&MenuBackButton::onBackButtonPress>(this);
}

void MenuBackButton::Update() {
    if (Input::GetKeyUp(KeyCode::Escape)) Back();
}

void MenuBackButton::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    if (IsBackButton(sender.Text())) Back();
}

void MenuBackButton::onBackButtonPress(const Sender &, const KestEventArgs &) { Back(); }

void MenuBackButton::Back() {
    using MenuPanels::Tween;
    switch (Menus::currentMenu) {
    case MenuStates::mainMenu: Tween("MainMenu"); break;
    case MenuStates::PlaySelections:
        Tween("MainMenu");
        Tween("PlayerSelection");
        break;
    case MenuStates::Exit:
        Tween("MainMenu");
        Tween("ExitMenu");
        break;
    case MenuStates::StoreSelection:
        Tween("MainMenu");
        Tween("Store");
        break;
    case MenuStates::CreditMenu:
        Tween("MainMenu");
        Tween("CreditMenu");
        break;
    case MenuStates::LevelSelection:
        Tween("TotalCurrency");
        if (Menus::previousMenu == MenuStates::PlaySelections) {
            Tween("PlayerSelection");
            Tween("LevelSelection");
        }
        // previousMenu can stay as it is, because the PlaySelections case above doesn't read it.
        Menus::currentMenu = MenuStates::PlaySelections;
        break;
    case MenuStates::ControllerSelection:
        Tween("ControllerSelection");
        Tween("LevelSelection");
        Menus::currentMenu = MenuStates::LevelSelection;
        break;
    case MenuStates::FreeCoinsScene:
        if (Menus::previousMenu == MenuStates::PlaySelections) {
            Tween("PlayerSelection");
            Tween("FreeCurrency");
            // Back on the rider selection, that is where the player is: its own back button must
            // lead to the main menu, not bring the offer back.
            MenuPanels::Set(MenuStates::PlaySelections, MenuStates::mainMenu);
        } else if (Menus::previousMenu == MenuStates::mainMenu) {
            Tween("MainMenu");
            Tween("FreeCurrency");
        }
        break;
    case MenuStates::Airport:
    case MenuStates::Jungle:
    case MenuStates::Water:
    case MenuStates::Sky: {
        static constexpr std::string_view kWorldMenus[] = {"AirportMenu", "JungleMenu", "WaterLevelMenu", "SkyLevelMenu"};
        if (Menus::previousMenu == MenuStates::LevelSelection) {
            // The subtraction needs Airport, Jungle, Water and Sky to be consecutive in
            // MenuStates, in the order of this table: Water is Airport + 2, which picks
            // "WaterLevelMenu".
            Tween(kWorldMenus[(int)Menus::currentMenu - (int)MenuStates::Airport]);
            Tween("LevelSelection");
        }
        // Written after the test above, which still needs the old previousMenu. PlaySelections as
        // the new previous menu is what lets the next press slide the rider selection back in.
        MenuPanels::Set(MenuStates::LevelSelection, MenuStates::PlaySelections);
        break;
    }
    case MenuStates::loading:
    case MenuStates::InAppMenu: break;
    }
}
