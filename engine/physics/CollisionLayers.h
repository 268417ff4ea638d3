// CollisionLayers: which object layers pass through each other, set by a scene (the layer matrix of
// the physics world). Applied when the component wakes; the pairs stay until the world is rebuilt.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace eng {

struct LayerPair {
    static void Reflect(RecordBuilder<LayerPair> &r);
    int a = 0, b = 0;
};

class CollisionLayers : public Behaviour {
    ENG_COMPONENT(CollisionLayers, Behaviour)
public:
    static void Reflect(TypeBuilder<CollisionLayers> &t);
    std::vector<LayerPair> ignore;
    void Awake() override;
};

} // namespace eng
