/*
 * Turns a click on a level's button into a saved level name and hands over to the loading panel.
 */
#include "game/menu_scene/LevelSelectScript.h"

#include "game/framework/SaveKeys.h"
#include "game/menu_scene/MenuPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(LevelSelectScript)

void LevelSelectScript::Reflect(TypeBuilder<LevelSelectScript> &t) { t.Field("LoadingScene", &LevelSelectScript::LoadingScene); }

bool LevelSelectScript::IsLevelScene(std::string_view inName) {
    // A substring test, not a parse: "ForestLevel" without a number passes too, and Loading checks
    // that the scene exists.
    return inName.find("AirportLevel") != std::string_view::npos || inName.find("ForestLevel") != std::string_view::npos ||
           inName.find("WaterLevel") != std::string_view::npos;
}

void LevelSelectScript::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    if (!IsLevelScene(name)) return;
    // Loading reads this key, so it is written before that panel is switched on.
    Prefs::SetString(Keys::LevelName, name);
    Log::Info("menu: level {} chosen", name);
    MenuPanels::Tween("AirportMenu");
    MenuPanels::Tween("JungleMenu");
    MenuPanels::Tween("WaterLevelMenu");
    MenuPanels::SetActive(LoadingScene, true);
}
