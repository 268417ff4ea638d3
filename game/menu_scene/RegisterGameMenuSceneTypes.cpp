/*
 * Makes the menu scene's components known to the TypeRegistry, and separately registers the
 * statics of the two classes here that have them. The framework, audio, HUD and front-end groups
 * are registered first, through their own functions, and the menu scene's types follow.
 */
#include "game/menu_scene/RegisterGameMenuSceneTypes.h"

#include "game/audio/RegisterGameAudioTypes.h"
#include "game/framework/RegisterGameFrameworkTypes.h"
#include "game/front_end/RegisterGameFrontEndTypes.h"
#include "game/hud/RegisterGameHudTypes.h"
#include "game/menu_scene/CoinsUiPunch.h"
#include "game/menu_scene/ControllerSelection.h"
#include "game/menu_scene/ExitScript.h"
#include "game/menu_scene/Ingame_Player_Image_Name.h"
#include "game/menu_scene/LevelButtonCreator.h"
#include "game/menu_scene/LevelSelectScript.h"
#include "game/menu_scene/LevelStars.h"
#include "game/menu_scene/LevelUnLocker.h"
#include "game/menu_scene/Loading.h"
#include "game/menu_scene/MainLevelSelect.h"
#include "game/menu_scene/MainMenu.h"
#include "game/menu_scene/MenuBackButton.h"
#include "game/menu_scene/PlayerSelectionMenu.h"
#include "game/menu_scene/RiderShowcase.h"
#include "game/menu_scene/RotatingCharacters.h"
#include "game/menu_scene/StoreMenuScript.h"
#include "game/menu_scene/StoreUpgradeHandler.h"
#include "game/menu_scene/TotalCurrency.h"
#include "game/menu_scene/UnlockLevel.h"
#include "game/menu_scene/WatchVideoToGetCoins.h"
#include "game/menu_scene/WorldLevel.h"
#include "game/menu_scene/videoUnlockLevel.h"

#include "engine/core/TypeInfo.h"

using eng::TypeRegistry;

// A new menu scene component needs its header included above and an Add line here. The players
// record has no line, because it is reflected through a RecordBuilder as part of
// PlayerSelectionMenu and isn't a component.
void RegisterGameMenuSceneTypes() {
    RegisterGameFrameworkTypes();
    RegisterGameAudioTypes();
    RegisterGameHudTypes();
    RegisterGameFrontEndTypes();
    // This type, LevelObject and main_menu_canvas have no header of their own name above; they
    // come in through the headers of other types.
    TypeRegistry::Add<AllLevelsUnlock>();
    TypeRegistry::Add<CoinsUiPunch>();
    TypeRegistry::Add<ControllerSelection>();
    TypeRegistry::Add<ExitScript>();
    TypeRegistry::Add<Ingame_Player_Image_Name>();
    TypeRegistry::Add<LevelButtonCreator>();
    TypeRegistry::Add<LevelObject>();
    TypeRegistry::Add<LevelSelectScript>();
    TypeRegistry::Add<LevelStars>();
    TypeRegistry::Add<LevelUnLocker>();
    TypeRegistry::Add<Loading>();
    TypeRegistry::Add<MainLevelSelect>();
    TypeRegistry::Add<MainMenu>();
    TypeRegistry::Add<MenuBackButton>();
    TypeRegistry::Add<PlayerSelectionMenu>();
    TypeRegistry::Add<RiderShowcase>();
    TypeRegistry::Add<RotatingCharacters>();
    TypeRegistry::Add<StoreMenuScript>();
    TypeRegistry::Add<StoreUpgradeHandler>();
    TypeRegistry::Add<TotalCurrency>();
    TypeRegistry::Add<UnlockLevel>();
    TypeRegistry::Add<WatchVideoToGetCoins>();
    TypeRegistry::Add<WorldLevel>();
    TypeRegistry::Add<main_menu_canvas>();
    TypeRegistry::Add<videoUnlockLevel>();
}

// Covers this group only: unlike the function above, it doesn't call the framework, audio, HUD or
// front-end groups.
void RegisterGameMenuSceneStatics() {
    TotalCurrency::RegisterStatics();
    CoinsUiPunch::RegisterStatics();
}
