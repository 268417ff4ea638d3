/*
 * Registers the core types first, then AudioSource, so one call covers both.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/TypeInfo.h"

namespace eng {

void RegisterAudioTypes() {
    RegisterCoreTypes();
    TypeRegistry::Add<AudioSource>();
}

} // namespace eng
