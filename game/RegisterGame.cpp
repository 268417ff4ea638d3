/*
 * Gathers the game's start-up registration in one function, in two passes: first the component
 * types of each library, then the static data that a reset has to restore. It holds no state and
 * only calls the owners' own registration functions, so what gets registered is decided there.
 */
#include "game/RegisterGame.h"

#include "game/art/RegisterArt.h"
#include "game/audio/BgMusicHandler.h"
#include "game/audio/GameManager1.h"
#include "game/audio/RegisterGameAudioTypes.h"
#include "game/audio/SoundController.h"
#include "game/dev/RegisterGameDevTypes.h"
#include "game/framework/AdvertOnScreen.h"
#include "game/framework/Kest.h"
#include "game/framework/KestButton.h"
#include "game/framework/KestEvents.h"
#include "game/framework/KestResolutionManager.h"
#include "game/framework/MenuStates.h"
#include "game/framework/RegisterGameFrameworkTypes.h"
#include "game/framework/CountryRules.h"
#include "game/framework/StoreLinks.h"
#include "game/framework/game_data.h"
#include "game/front_end/RegisterGameFrontEndTypes.h"
#include "game/front_end/game_starter.h"
#include "game/front_end/main_menu_1.h"
#include "game/front_end/mission_sel_locking.h"
#include "game/hud/INGameUI.h"
#include "game/hud/RegisterGameHudTypes.h"
#include "game/menu_scene/RegisterGameMenuSceneTypes.h"
#include "game/ride/CurveController.h"
#include "game/monetization/RegisterGameMonetizationTypes.h"
#include "game/monetization/read_date_starter.h"
#include "game/ride/GameController.h"
#include "game/ride/RegisterGameRideTypes.h"

void RegisterGame() {
    // Component types, library by library (each registers the engine's and what it builds on too).
    RegisterGameFrameworkTypes();
    // A new component library needs its own call in this block. As the libraries overlap in what
    // they build on, shared types can come round more than once.
    RegisterGameAudioTypes();
    RegisterGameRideTypes();
    RegisterGameHudTypes();
    RegisterGameFrontEndTypes();
    RegisterGameMenuSceneTypes();
    RegisterGameMonetizationTypes();
    RegisterGameDevTypes();
    art::RegisterArt();
    // Every static that lives across scenes, by owner (GameStatics::ResetAll puts them back).
    KestEvents::RegisterStatics();
    // A class with static data that must not leak from one run into the next needs a call in this
    // list, or the reset will not know about it.
    KestButton::RegisterStatics();
    Kest::RegisterStatics();
    KestResolutionManager::RegisterStatics();
    Menus::RegisterStatics();
    game_data::RegisterStatics();
    SoundController::RegisterStatics();
    // GameManager and GameManager1 are separate owners, each with its own call.
    GameManager::RegisterStatics();
    INGameUI::RegisterStatics();
    game_starter::RegisterStatics();
    // The menu scene library registers its statics through one function of its own instead of a
    // class by class call here.
    RegisterGameMenuSceneStatics();
    GameManager1::RegisterStatics();
    BgMusicHandler::RegisterStatics();
    AdvertOnScreen::RegisterStatics();
    CurveController::RegisterStatics();
    StoreLinks::RegisterStatics();
    CountryRules::RegisterStatics();
    main_menu_1::RegisterStatics();
    mission_sel_locking::RegisterStatics();
    read_date_starter::RegisterStatics();
}
