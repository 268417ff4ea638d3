/*
 * Moves a figure to its target in a straight line while its animator plays the run. Run arms the
 * state that Update works through: `is_running` lets it move and `counter` spaces out the arrival
 * tests. Both run_away calls head for the same `target` and differ only in the value kept in
 * `next_or_pre`.
 */
#include "game/front_end/character_selection_player_movement.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

using namespace eng;

ENG_DEFINE_COMPONENT(character_selection_player_movement)
void character_selection_player_movement::Reflect(TypeBuilder<character_selection_player_movement> &t) {
    t.Field("target", &character_selection_player_movement::target)
        .Field("speed", &character_selection_player_movement::speed)
        .Op("run_away_next", &character_selection_player_movement::run_away_next)
        .Op("run_away_previous", &character_selection_player_movement::run_away_previous);
}

void character_selection_player_movement::Run(bool inNext) {
    transform()->SetLocalRotation(Quat::Identity());
    next_or_pre = inNext;
    if (auto *a = gameObject()->GetComponent<Animator>()) a->SetFloat("run", 1.0f);
    // Restarting the count gives a new run five frames before its first arrival test, even when it
    // begins beside the target.
    counter = 0;
    is_running = true;
}

void character_selection_player_movement::run_away_next() { Run(true); }
void character_selection_player_movement::run_away_previous() { Run(false); }

// Without a target the run stays pending: `is_running` is kept and movement begins once there is
// one.
void character_selection_player_movement::Update() {
    GameObject *goal = target.Get();
    if (!is_running || !goal) return;
    Transform *t = transform();
    const Vec3 to = goal->transform()->position();
    t->SetPosition(MoveTowards(t->position(), to, speed * Time::deltaTime()));
    // It turns to face the target and straight back: the figure runs without turning.
    t->SetLocalRotation(Quat::Identity());
    if (++counter >= 5) {
        counter = 0;
        if ((t->position() - to).Length() < 0.2f) {
            is_running = false;
            if (auto *a = gameObject()->GetComponent<Animator>()) a->SetFloat("run", 0.0f);
        }
    }
}
