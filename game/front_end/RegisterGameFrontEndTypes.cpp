#include "game/front_end/RegisterGameFrontEndTypes.h"

#include "game/framework/RegisterGameFrameworkTypes.h"
#include "game/front_end/IngameGui.h"
#include "game/front_end/LevelSelectionScroll.h"
#include "game/front_end/NewLevelPulse.h"
#include "game/front_end/ShowWithPanel.h"
#include "game/front_end/SplashScreen.h"
#include "game/front_end/game_starter.h"
#include "game/front_end/header_panel.h"
#include "game/front_end/level_selection_locking.h"
#include "game/front_end/loading_text.h"
#include "game/front_end/main_menu_1.h"
#include "game/front_end/mission_sel_locking.h"
#include "game/front_end/playFX.h"
#include "game/front_end/sprite_switch.h"
#include "game/hud/RegisterGameHudTypes.h"
#include "game/ride/RegisterGameRideTypes.h"

#include "engine/core/TypeInfo.h"

using eng::TypeRegistry;

void RegisterGameFrontEndTypes() {
    RegisterGameFrameworkTypes();
    RegisterGameRideTypes();
    RegisterGameHudTypes();
    TypeRegistry::Add<IngameGui>();
    TypeRegistry::Add<game_starter>();
    TypeRegistry::Add<header_panel>();
    TypeRegistry::Add<loading_text>();
    TypeRegistry::Add<SplashScreen>();
    TypeRegistry::Add<main_menu_1>();
    TypeRegistry::Add<playFX>();
    TypeRegistry::Add<sprite_switch>();
    TypeRegistry::Add<mission_sel_locking>();
    TypeRegistry::Add<level_selection_locking>();
    TypeRegistry::Add<LevelSelectionScroll>();
    TypeRegistry::Add<ShowWithPanel>();
    TypeRegistry::Add<NewLevelPulse>();
}
