// ShowWithPanel: shows the children of its object exactly while one of its UI panels is on screen
// (active in the hierarchy), checked after every frame's updates. It puts 3D scenery that belongs to
// menu panels (the bike standing behind the main menu) in and out of view with them, whichever button
// or behaviour showed or hid them. The object itself stays active so it keeps watching.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
}

class ShowWithPanel : public eng::Behaviour {
    ENG_COMPONENT(ShowWithPanel, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<ShowWithPanel> &t);

    std::vector<eng::Ref<eng::GameObject>> panels;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;

private:
    int mShown = -1;  // what the children show: -1 not set yet, 0 hidden, 1 shown
};
