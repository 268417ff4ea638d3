#include "game/audio/RegisterGameAudioTypes.h"

#include "game/audio/SoundController.h"
#include "game/framework/RegisterGameFrameworkTypes.h"

#include "engine/core/TypeInfo.h"

void RegisterGameAudioTypes() {
    RegisterGameFrameworkTypes();
    eng::TypeRegistry::Add<SoundController>();
}
