/*
 * Registers the core types and then each physics component type by hand, so a new component needs
 * its own line here before the registry knows it.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

void RegisterPhysicsTypes() {
    // Called here so that a caller needs no separate registration of the core types.
    RegisterCoreTypes();
    TypeRegistry::Add<Rigidbody>();
    TypeRegistry::Add<Collider>();
    TypeRegistry::Add<BoxCollider>();
    TypeRegistry::Add<SphereCollider>();
    TypeRegistry::Add<CapsuleCollider>();
    TypeRegistry::Add<MeshCollider>();
    TypeRegistry::Add<WheelCollider>();
    TypeRegistry::Add<Joint>();
    TypeRegistry::Add<CharacterJoint>();
    TypeRegistry::Add<HingeJoint>();
    TypeRegistry::Add<FixedJoint>();
    TypeRegistry::Add<CollisionLayers>();
}

} // namespace eng
