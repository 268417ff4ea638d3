// NewLevelPulse: the glow that marks the newest open level on the level selection. It sits on the
// level's unlocked button next to the Animator that level_selection_locking runs for the newest level
// (the flag "unlocked"): while that animator is enabled with the flag set, the `glow` image breathes
// (its alpha and scale swing once a second); otherwise the glow is hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
}

class NewLevelPulse : public eng::Behaviour {
    ENG_COMPONENT(NewLevelPulse, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<NewLevelPulse> &t);

    eng::Ref<eng::Image> glow;
    /// Swings per second.
    float rate = 1.0f;

    void Update() override;
};
