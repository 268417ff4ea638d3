/*
 * Lets the player pick tilt or touch control on a menu page. Enabling the page writes the stored
 * mode and level to a label; a click on either mode button saves the choice and moves the menu on
 * to its loading state through MenuPanels.
 */
#include "game/menu_scene/ControllerSelection.h"

#include "game/framework/SaveKeys.h"
#include "game/menu_scene/MenuPanels.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(ControllerSelection)

void ControllerSelection::Reflect(TypeBuilder<ControllerSelection> &t) {
    t.Field("LevelSelection", &ControllerSelection::LevelSelection)
        .Field("LoadingScreen", &ControllerSelection::LoadingScreen)
        .Field("currentModeText", &ControllerSelection::currentModeText)
        .Op("ShowCurrentMode", &ControllerSelection::ShowCurrentMode);
}

void ControllerSelection::OnEnable() {
    Kest::OnEnable();
    ShowCurrentMode();
}

void ControllerSelection::ShowCurrentMode() {
    Text *t = currentModeText.Get();
    if (!t) return;
    // HasKey is asked first because an absent key reads 0, which would otherwise show as TILT.
    const char *mode = !Prefs::HasKey(Keys::Controller) ? "not chosen yet"
                       : Prefs::GetInt(Keys::Controller) == 0 ? "TILT"
                                                               : "TOUCH";
    const std::string level = Prefs::GetString(Keys::LevelName);
    t->SetText(fmt::format("Now: {}   ·   Rides: {}", mode, level.empty() ? "pick a level first" : level));
}

void ControllerSelection::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    // Past this test a name other than TiltMode can only be TouchMode, which the choices below
    // rely on.
    if (name != "TiltMode" && name != "TouchMode") return;
    // ShowCurrentMode reads the same coding back: 0 is tilt, 1 is touch.
    Prefs::SetInt(Keys::Controller, name == "TiltMode" ? 0 : 1);
    Log::Info("menu: control mode {}", name == "TiltMode" ? "tilt" : "touch");
    MenuPanels::Show(LoadingScreen, "Loading");
    MenuPanels::Tween("ControllerSelection");
    MenuPanels::Set(MenuStates::loading, MenuStates::LevelSelection);
}
