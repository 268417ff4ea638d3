/*
 * Fills the TypeRegistry in one call, the engine's types first and then the framework's
 * components.
 */
#include "game/framework/RegisterGameFrameworkTypes.h"

#include "game/framework/Kest.h"
#include "game/framework/KestAction.h"
#include "game/framework/KestButton.h"
#include "game/framework/KestResolutionManager.h"
#include "game/framework/KestTimer.h"
#include "game/framework/KestTweener.h"
#include "game/framework/KestUIFadeOutNIn.h"
#include "game/framework/MenusTweenHolder.h"
#include "game/framework/game_data.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/TypeInfo.h"

using eng::TypeRegistry;

void RegisterGameFrameworkTypes() {
    eng::RegisterEngineTypes();
    // A new framework component needs both its include above and an Add line here. MenuTween has
    // none because it is a record held inside MenusTweenHolder, not a component.
    TypeRegistry::Add<Kest>();
    TypeRegistry::Add<KestAction>();
    TypeRegistry::Add<KestButton>();
    TypeRegistry::Add<KestResolutionManager>();
    TypeRegistry::Add<KestTimer>();
    TypeRegistry::Add<KestTweener>();
    TypeRegistry::Add<KestUIFadeOutNIn>();
    TypeRegistry::Add<MenusTweenHolder>();
    TypeRegistry::Add<game_data>();
}
