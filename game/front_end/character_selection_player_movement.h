// character_selection_player_movement: a figure that runs to a target point (a menu decoration).
// run_away_next / run_away_previous reset its rotation, remember the direction, set the animator's
// "run" flag and start the run; each frame of a run it moves toward the target by at most
// speed x frame time, and every fifth frame it stops once within 0.2 of the target. Shown again, it
// stands still.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class character_selection_player_movement : public eng::Behaviour {
    ENG_COMPONENT(character_selection_player_movement, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<character_selection_player_movement> &t);

    eng::Ref<eng::GameObject> target;
    float speed = 5.0f;
    bool is_running = false;
    int counter = 0;
    bool next_or_pre = false;

    void OnEnable() override { is_running = false; }
    void Update() override;
    void run_away_next();
    void run_away_previous();

private:
    void Run(bool inNext);
};
