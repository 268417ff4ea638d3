/*
 * Applies a scene's ignored layer pairs to the current physics world once, on wake-up.
 */
#include "engine/physics/CollisionLayers.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

void LayerPair::Reflect(RecordBuilder<LayerPair> &r) { r.Field("a", &LayerPair::a).Field("b", &LayerPair::b); }

ENG_DEFINE_COMPONENT(CollisionLayers)
void CollisionLayers::Reflect(TypeBuilder<CollisionLayers> &t) { t.Field("ignore", &CollisionLayers::ignore); }

void CollisionLayers::Awake() {
    PhysicsSystem *s = PhysicsSystem::Current();
    if (!s) return;
    // A pair with either index outside 0 to kLayerCount - 1 is skipped; the others still apply.
    for (const LayerPair &p : ignore)
        if (p.a >= 0 && p.a < PhysicsWorld::kLayerCount && p.b >= 0 && p.b < PhysicsWorld::kLayerCount)
            s->world().SetLayerCollision(p.a, p.b, false);
}

} // namespace eng
