// RestartLevel: the R key rides the active scene again (a reload by name), whenever it is pressed.
#pragma once

#include "engine/core/Component.h"

class RestartLevel : public eng::Behaviour {
    ENG_COMPONENT(RestartLevel, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RestartLevel> &t);
    void Update() override;
};
