// Animator: named float parameters and triggers, the interface game code drives animation through.
//
// Game code sets values by name ("posex", "posey") and fires triggers ("FootDown"); pose components
// read them each frame and consume the triggers they act on. A trigger stays set until consumed or
// reset, as in the state-machine animators this imitates. Unknown names simply create a parameter.
// Names live in a small list that stops growing once every parameter has been used once.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Animator : public Behaviour {
    ENG_COMPONENT(Animator, Behaviour)
public:
    static void Reflect(TypeBuilder<Animator> &t);

    /// Name of the pose set the pose components use (a pose set the game registers).
    std::string controller;
    float speed = 1.0f;

    void SetFloat(std::string_view inName, float inValue);
    float GetFloat(std::string_view inName) const;
    void SetTrigger(std::string_view inName);
    void ResetTrigger(std::string_view inName);
    bool IsTriggerSet(std::string_view inName) const;
    /// True once per SetTrigger: clears the trigger when it was set.
    bool ConsumeTrigger(std::string_view inName);
    /// How many times a trigger has been fired since creation (tests and tools).
    int TriggerCount(std::string_view inName) const;

private:
    struct Param {
        std::string name;
        float value = 0.0f;
        bool trigger = false;
        int fired = 0;
    };
    Param &Get(std::string_view inName);
    const Param *Find(std::string_view inName) const;
    std::vector<Param> mParams;
};

} // namespace eng
