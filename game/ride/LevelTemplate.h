// LevelTemplate: marks the root of a level built from a template (the level starter instantiates one
// into the level scene) and says which world it belongs to: "Airport", "Forest" or "Water". The
// level controller picks the level music from it, since every level rides in the one scene
// "Airport_1" and the scene's name says nothing about the level.
#pragma once

#include "engine/core/Component.h"

#include <string>

class LevelTemplate : public eng::Behaviour {
    ENG_COMPONENT(LevelTemplate, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<LevelTemplate> &t);

    std::string world;
};
