/*
 * Keeps the coin counter's visibility opposite to the exit prompt's. ShowPrompt is the one place
 * that changes both, and enabling the object, the back key and the "Exit" and "No" buttons all go
 * through it.
 */
#include "game/menu_scene/ExitScript.h"

#include "game/framework/KestEvents.h"
#include "game/framework/MenuStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/DeviceServices.h"

using namespace eng;

ENG_DEFINE_COMPONENT(ExitScript)

void ExitScript::Reflect(TypeBuilder<ExitScript> &t) {
    t.Field("TotalCoin", &ExitScript::TotalCoin).Field("Mainmenu", &ExitScript::Mainmenu);
}

void ExitScript::ShowPrompt(bool inShown) {
    promptShown = inShown;
    // An unset counter is skipped, but promptShown has already changed, so the toggle in Update
    // still works.
    if (GameObject *coin = TotalCoin.Get()) coin->SetActive(!inShown);
}

void ExitScript::OnEnable() {
    Kest::OnEnable();
    ShowPrompt(true);
}

void ExitScript::Update() {
    // The back key toggles the prompt while it is the current menu (MenuBackButton's row for it).
    if (Input::GetKeyUp(KeyCode::Escape) && Menus::currentMenu == MenuStates::Exit) ShowPrompt(!promptShown);
}

void ExitScript::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    if (name == "Exit") {
        ShowPrompt(true);
    } else if (name == "Yes") {
        Log::Info("menu: quit");
        DeviceServices::Get().Quit();
    } else if (name == "No") {
        // The counter is restored before the event is raised, so it returns even when nothing
        // subscribes to the back press.
        ShowPrompt(false);
        if (KestEvents::OnBackButtonPress.HasSubscribers()) KestEvents::OnBackButtonPress.Raise();
    }
}
