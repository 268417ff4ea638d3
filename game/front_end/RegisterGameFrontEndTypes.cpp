#include "game/front_end/RegisterGameFrontEndTypes.h"

#include "game/framework/RegisterGameFrameworkTypes.h"
#include "game/front_end/IngameGui.h"
#include "game/front_end/game_starter.h"
#include "game/front_end/header_panel.h"
#include "game/front_end/loading_text.h"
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
}
