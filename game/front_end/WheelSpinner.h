// WheelSpinner: turns a display bike's wheels as if it rolled forward at `speed` metres per second
// (the wheel rotators of a show model: the character panel switches it on while a rider drives in and
// off when he stops). Each wheel turns about its local x by speed / radius radians per second of game
// time. Disabled, it costs nothing per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

class WheelSpinner : public eng::Behaviour {
    ENG_COMPONENT(WheelSpinner, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<WheelSpinner> &t);

    std::vector<eng::Ref<eng::Transform>> wheels;
    float radius = 0.34f;
    float speed = 2.0f;

    void Update() override;
};
