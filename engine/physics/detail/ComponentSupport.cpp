/*
 * Finds the current physics world and the body governing a component.
 */
#include "engine/physics/detail/ComponentSupport.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace eng::physics_detail {

PhysicsWorld *ActiveWorld() {
    PhysicsSystem *s = PhysicsSystem::Current();
    return s ? &s->world() : nullptr;
}

Rigidbody *NearestBody(const Component *inFrom) {
    // The first Rigidbody found ends the walk: without a body id it yields null, and no higher
    // ancestor is tried.
    for (Transform *t = inFrom->transform(); t; t = t->parent())
        if (auto *rb = t->gameObject()->GetComponent<Rigidbody>()) return rb->bodyId() ? rb : nullptr;
    return nullptr;
}

} // namespace eng::physics_detail
