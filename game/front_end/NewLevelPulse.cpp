/*
 * Shows or hides the glow each frame from the Animator's state and, while it shows, drives its
 * alpha and scale from one sine wave.
 */
#include "game/front_end/NewLevelPulse.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

#include <cmath>

using namespace eng;

ENG_DEFINE_COMPONENT(NewLevelPulse)
void NewLevelPulse::Reflect(TypeBuilder<NewLevelPulse> &t) { t.Field("glow", &NewLevelPulse::glow).Field("rate", &NewLevelPulse::rate); }

void NewLevelPulse::Update() {
    Image *g = glow.Get();
    if (!g) return;
    const Animator *anim = gameObject()->GetComponent<Animator>();
    const bool newest = anim && anim->enabled() && anim->GetFloat("unlocked") > 0.5f;
    // Switches the object just when the state changes, not on each frame.
    if (g->gameObject()->activeSelf() != newest) g->gameObject()->SetActive(newest);
    if (!newest) return;
    // Real time: the menu may have stopped the game clock (the level buttons do, before the load).
    const float s = 0.5f + 0.5f * std::sin(Time::realtimeSinceStartup() * rate * 6.2831853f);
    // s runs from 0 to 1, so alpha swings between 0.35 and 0.85 and the scale below between 1 and
    // 1.06, both peaking together.
    g->color.a = 0.35f + 0.5f * s;
    const float k = 1.0f + 0.06f * s;
    g->transform()->SetLocalScale({k, k, 1.0f});
}
