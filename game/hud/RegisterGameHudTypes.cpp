/*
 * Puts the HUD behaviours into the type registry in one call, after the framework and ride types
 * they draw on.
 */
#include "game/hud/RegisterGameHudTypes.h"

#include "game/framework/RegisterGameFrameworkTypes.h"
#include "game/hud/GameEnd.h"
#include "game/hud/GameOverScript.h"
#include "game/hud/INGameUI.h"
#include "game/hud/RestartLevel.h"
#include "game/hud/RideFeedback.h"
#include "game/hud/level_next_controller.h"
#include "game/hud/show_values.h"
#include "game/ride/RegisterGameRideTypes.h"

#include "engine/core/TypeInfo.h"

using eng::TypeRegistry;

void RegisterGameHudTypes() {
    RegisterGameFrameworkTypes();
    RegisterGameRideTypes();
    // Each behaviour needs its own Add line; a class left out here is not registered by this
    // function.
    TypeRegistry::Add<GameEnd>();
    TypeRegistry::Add<GameOverScript>();
    TypeRegistry::Add<INGameUI>();
    TypeRegistry::Add<RestartLevel>();
    TypeRegistry::Add<RideFeedback>();
    TypeRegistry::Add<level_next_controller>();
    TypeRegistry::Add<show_values>();
}
