/*
 * Answers the notice's button by calling Tween on the same two panels that StoreUpgradeHandler
 * tweens when the balance is too low.
 */
#include "game/menu_scene/StoreMenuScript.h"

#include "game/menu_scene/MenuPanels.h"

#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(StoreMenuScript)

void StoreMenuScript::Reflect(TypeBuilder<StoreMenuScript> &t) {
    t.Field("Mainmenu", &StoreMenuScript::Mainmenu).Field("NoCurrenPopUp", &StoreMenuScript::NoCurrenPopUp).Field("StoreObj", &StoreMenuScript::StoreObj);
}

void StoreMenuScript::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    // The whole text has to be "ok"; a name that merely contains it does nothing.
    if (sender.Text() == "ok") {
        MenuPanels::Tween("InsufficientPopUp");
        MenuPanels::Tween("Store");
    }
}
