/*
 * Runs the UI and physics registrations first, then adds the four drawing components to the
 * TypeRegistry, so one call covers all three groups.
 */
#include "engine/render/RegisterRenderTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RegisterUiTypes.h"

namespace eng {

void RegisterRenderTypes() {
    RegisterUiTypes();
    RegisterPhysicsTypes();
    TypeRegistry::Add<Camera>();
    TypeRegistry::Add<MeshRenderer>();
    TypeRegistry::Add<Light>();
    TypeRegistry::Add<RenderSettings>();
}

} // namespace eng
