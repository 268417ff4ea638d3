/*
 * Keeps values and triggers in one list searched by name. Setters go through Get, which adds a
 * missing entry, while the const readers use Find and report 0 or false for an unknown name
 * without adding it.
 */
#include "engine/core/Animator.h"

#include "engine/core/Reflection.h"

namespace eng {

ENG_DEFINE_COMPONENT(Animator)
void Animator::Reflect(TypeBuilder<Animator> &t) {
    t.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
    t.Op("SetTrigger", &Animator::SetTrigger);
}

Animator::Param &Animator::Get(std::string_view inName) {
    for (Param &p : mParams)
        if (p.name == inName) return p;
    // Growing the list can move its entries, so a reference from Get holds only until the next new
    // name is added.
    mParams.push_back({std::string(inName)});
    return mParams.back();
}

const Animator::Param *Animator::Find(std::string_view inName) const {
    for (const Param &p : mParams)
        if (p.name == inName) return &p;
    return nullptr;
}

void Animator::SetFloat(std::string_view n, float v) { Get(n).value = v; }
float Animator::GetFloat(std::string_view n) const {
    const Param *p = Find(n);
    return p ? p->value : 0.0f;
}
void Animator::SetTrigger(std::string_view n) {
    Param &p = Get(n);
    p.trigger = true;
    // Firing twice before a consume leaves one flag to consume but raises the count by 2;
    // consuming or resetting never lowers it.
    ++p.fired;
}
void Animator::ResetTrigger(std::string_view n) { Get(n).trigger = false; }
bool Animator::IsTriggerSet(std::string_view n) const {
    const Param *p = Find(n);
    return p && p->trigger;
}
bool Animator::ConsumeTrigger(std::string_view n) {
    for (Param &p : mParams)
        if (p.name == n && p.trigger) {
            p.trigger = false;
            return true;
        }
    return false;
}
int Animator::TriggerCount(std::string_view n) const {
    const Param *p = Find(n);
    return p ? p->fired : 0;
}

} // namespace eng
