/*
 * Registers the component types of each engine module by calling that module's own function, core
 * first; a new module needs its include and call here.
 */
#include "engine/RegisterEngineTypes.h"

#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/services/RegisterServicesTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace eng {

void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterServicesTypes();
}

} // namespace eng
