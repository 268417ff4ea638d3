/*
 * Fills the TypeRegistry with the object model's component types, Component and Behaviour ahead of
 * Transform and Animator.
 */
#include "engine/core/RegisterCoreTypes.h"

#include "engine/core/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace eng {

void RegisterCoreTypes() {
    TypeRegistry::Add<Component>();
    TypeRegistry::Add<Behaviour>();
    TypeRegistry::Add<Transform>();
    TypeRegistry::Add<Animator>();
}

} // namespace eng
