/*
 * Fills the engine's registries: mesh families first, then the sounds.
 */
#include "game/art/RegisterArt.h"

namespace art {

void RegisterArt() {
    RegisterMeshFamilies();
    RegisterSounds();
}

} // namespace art
