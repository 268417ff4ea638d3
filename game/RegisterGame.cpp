#include "game/RegisterGame.h"

#include "game/art/RegisterArt.h"
#include "game/audio/SoundController.h"
#include "game/dev/RideSession.h"
#include "game/framework/Kest.h"
#include "game/framework/KestButton.h"
#include "game/framework/KestEvents.h"
#include "game/framework/KestResolutionManager.h"
#include "game/framework/game_data.h"

void RegisterGame() {
    art::RegisterArt();
    // Every static that lives across scenes, by owner (GameStatics::ResetAll puts them back).
    KestEvents::RegisterStatics();
    KestButton::RegisterStatics();
    Kest::RegisterStatics();
    KestResolutionManager::RegisterStatics();
    game_data::RegisterStatics();
    SoundController::RegisterStatics();
    RideSession::RegisterStatics();
}
