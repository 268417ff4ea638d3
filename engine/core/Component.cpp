/*
 * Connects components to the services that act for them: enabling goes through the World, while
 * routines and delayed calls go to the Engine's scheduler with this component as their owner.
 * Operations are found by name in the component's type information, either to run at once or to be
 * scheduled.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace eng {

const TypeInfo &Component::StaticType() {
    static const TypeInfo sInfo = [] {
        TypeInfo t;
        t.name = "Component";
        return t;
    }();
    return sInfo;
}

ENG_DEFINE_COMPONENT(Behaviour)

Component::~Component() = default;

// Gives null for a component without an object, whereas name() and tag() below need one to be
// attached.
Transform *Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }
const std::string &Component::name() const { return mGameObject->name(); }
const std::string &Component::tag() const { return mGameObject->tag(); }
bool Component::CompareTag(std::string_view inTag) const { return mGameObject && mGameObject->CompareTag(inTag); }
bool Component::IsBeingDestroyed() const { return mDestroyed || (mGameObject && mGameObject->IsBeingDestroyed()); }

void Component::SetEnabled(bool inEnabled) {
    // Setting the current state again stops here, so the World hears only of real changes.
    if (mEnabled == inEnabled) return;
    World::Get().SetComponentEnabled(this, inEnabled);
}

// --- behaviour services ----------------------------------------------------------------------------

void Behaviour::StartRoutine(Routine &&inRoutine, std::string_view inName) {
    Engine::Get().scheduler().StartRoutine(this, std::move(inRoutine), inName);
}
void Behaviour::StopRoutine(std::string_view inName) {
    // An empty name is what StopAllRoutines passes to the scheduler, so letting it through would
    // make that same request.
    if (inName.empty()) return;
    Engine::Get().scheduler().StopRoutine(this, inName);
}
void Behaviour::StopAllRoutines() { Engine::Get().scheduler().StopRoutine(this, {}); }

void Behaviour::Invoke(std::string_view inOperation, float inDelaySeconds) {
    // A repeat interval of 0 marks a single call.
    InvokeRepeating(inOperation, inDelaySeconds, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view inOperation, float inDelaySeconds, float inRepeatSeconds) {
    // The name is resolved when scheduling, so an unknown operation is logged now rather than when
    // the call falls due.
    const OpInfo *op = GetType().FindOp(inOperation);
    if (!op) {
        Log::Error("Trying to Invoke method: {}.{} couldn't be called.", GetType().name, inOperation);
        return;
    }
    // The due time is absolute game time: at 10.0 a delay of 1.5 gives 11.5, and a negative delay
    // gives 10.0.
    Engine::Get().scheduler().Invoke(this, op, Time::timeAsDouble() + std::max(0.0f, inDelaySeconds),
                                     std::max(0.0f, inRepeatSeconds));
}

void Behaviour::CancelInvoke(std::string_view inOperation) { Engine::Get().scheduler().CancelInvoke(this, inOperation); }
void Behaviour::CancelInvoke() { Engine::Get().scheduler().CancelInvoke(this, {}); }
bool Behaviour::IsInvoking(std::string_view inOperation) const {
    return Engine::Get().scheduler().IsInvoking(this, inOperation);
}

bool Behaviour::CallOperation(std::string_view inOperation, const Value &inArg) {
    // Runs immediately, bypassing the scheduler; an unknown name returns false without a log line,
    // leaving the caller to react.
    const OpInfo *op = GetType().FindOp(inOperation);
    if (!op) return false;
    op->invoke(this, inArg);
    return true;
}

namespace detail {
double NowGameTime() { return Time::timeAsDouble(); }
double NowRealTime() { return Time::State().realtime; }
int NowFrame() { return Time::State().frameCount; }
int NowFixedStep() { return Time::State().fixedStepCount; }
} // namespace detail

} // namespace eng
