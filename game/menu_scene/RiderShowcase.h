// RiderShowcase: the menu scene's background rider while the rider selection has none on show. It
// shows the rider chosen before ("PlayerIndex", if owned; else the first) among `riders`, one model per
// rider in the selection's order, and steps aside as soon as the selection shows a preview of its own
// (the selection's previews stand where the showcase stands).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
}
class PlayerSelectionMenu;

class RiderShowcase : public eng::Behaviour {
    ENG_COMPONENT(RiderShowcase, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RiderShowcase> &t);

    std::vector<eng::Ref<eng::GameObject>> riders;
    eng::Ref<PlayerSelectionMenu> selection;

    void Start() override;
    void Update() override;
};
