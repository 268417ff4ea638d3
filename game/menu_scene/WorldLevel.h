// WorldLevel: what makes the ride scene one level of a world of the menu scene ("AirportLevel_3",
// "ForestLevel_9", ...: each such scene inherits the ride scene and adds this object in front of the
// level starter, so it wakes after the level controller exists and before the level is built).
//
// When it wakes: the level built is `levelNumber` (game_data's level), and the rider is the one chosen
// in the menu scene ("PlayerIndex", the rider selection's index: rider i rides character i + 1) if he
// is owned, else the first; a saved index outside the riders is logged and the first rides.
//
// NextLevel (the won card's "Next" in these scenes): the next level of the same world, when the world
// has one, through the scene's loading panel; after the world's last level, back to the menu scene,
// which opens on this world (its stars and the levels they opened in view).
#pragma once

#include "engine/core/Component.h"

#include <string>

class WorldLevel : public eng::Behaviour {
    ENG_COMPONENT(WorldLevel, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<WorldLevel> &t);

    int levelNumber = 0;
    /// Riders the menu scene sells (its rider selection's count).
    int riderCount = 3;

    void Awake() override;
    void NextLevel();
    /// The scene after this one in its world, or empty after the world's last.
    std::string NextScene() const;
};
