// KestAction: the configurable action. It performs one configured task (TaskType) or calls its bound
// callback list when it is enabled, disabled, touched or triggered (by contact filter), or called by
// name through KestEvents::KestActionCall. Scene designers wire screens and props with it without
// code.
//
// Timing: with DelayInAction exactly 0 the action happens inside the call that triggered it (same
// frame); otherwise a routine waits that many seconds of scaled game time first (a routine dies with
// its object's deactivation, so a delayed action of a hidden object never happens).
//
// Targets: tasks that act on a target first assign it by `findMethod` (own object, first object with
// tag `value`, object named `value`, or the object of the last accepted contact). A target that
// cannot be found skips the task. Number tasks parse `value` as a whole number; text that is not one
// logs an error and raises nothing.
//
// Contacts: trigger and collision callbacks from the physics components go to OnContact.
#pragma once

#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Routine.h"

#include "game/framework/KestEvent.h"

#include <span>
#include <string>
#include <utility>

enum class ActionState : int {
    OnEnable = 0,
    OnDisable = 1,
    OnTriggerEnter = 2,
    OnTriggerExit = 3,
    OnCollisionEnter = 4,
    OnCollisionExit = 5,
    ScriptCall = 6,
};
enum class ActionType : int { GameEvents = 0, BoundEvents = 1 };
enum class OtherObject : int { AnyOne = 0, SpecifiedName = 1, SpecifiedTag = 2 };
enum class TargetFindMedhtod : int { thisObject = 0, byCollision = 1, byTriggered = 2, byTag = 3, byName = 4 };
enum class TaskType : int {
    Activate = 0,
    Deactivate = 1,
    SendMessage = 2,
    BroadCastMessage = 3,
    KestActionScriptCall = 4,
    DestroyThisObject = 5,
    DestroyTarget = 6,
    PlaySingleShotSound = 7,
    PlayLoopSound = 8,
    StopLoopSound = 9,
    AddCoins = 10,
    AddScore = 11,
    SetPosition = 12,
    SetRotation = 13,
    SetScale = 14,
    SetTransfrom = 15,
    Translate = 16,
    Rotate = 17,
};

template <> struct eng::EnumNames<ActionState> {
    static std::span<const std::pair<const char *, ActionState>> Get();
};
template <> struct eng::EnumNames<ActionType> {
    static std::span<const std::pair<const char *, ActionType>> Get();
};
template <> struct eng::EnumNames<OtherObject> {
    static std::span<const std::pair<const char *, OtherObject>> Get();
};
template <> struct eng::EnumNames<TargetFindMedhtod> {
    static std::span<const std::pair<const char *, TargetFindMedhtod>> Get();
};
template <> struct eng::EnumNames<TaskType> {
    static std::span<const std::pair<const char *, TaskType>> Get();
};

class KestAction : public eng::Behaviour {
    ENG_COMPONENT(KestAction, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<KestAction> &t);

    eng::Ref<eng::GameObject> Target;
    ActionState SelectionState = ActionState::OnEnable;
    ActionType SelectionActionType = ActionType::GameEvents;
    OtherObject SelectedObject = OtherObject::AnyOne;
    std::string ScriptName = "Empty";
    TaskType selectedTask = TaskType::Activate;
    float DelayInAction = 0.0f;
    TargetFindMedhtod findMethod = TargetFindMedhtod::thisObject;
    /// A tag, an object name, a number or a sound name, by task and find method.
    std::string value;
    /// The operation name of the two message tasks.
    std::string functionName;
    /// Matched (contained) against the name or tag of contacting objects.
    std::string otherObjectName;
    eng::BoundAction BoundAction;
    /// Careful, inverted: false = the target's local values and own axes, true = world.
    bool isLocal = false;
    eng::Vec3 position;
    eng::Vec3 rotation;
    eng::Vec3 Scale;

    /// What a ScriptCall action that calls actions gets as its name, so it can never call itself.
    static constexpr std::string_view kDualScriptCallName = "Dual Script Call Wont Work";

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    /// The KestActionCall handler: acts when the sender text equals ScriptName (ScriptCall state).
    void OnKestEvent(const Sender &sender, const KestEventArgs &args);

    /// A contact began or ended with `inOther`: `inState` is OnTriggerEnter, OnTriggerExit,
    /// OnCollisionEnter or OnCollisionExit. When the filter accepts the other object it becomes the
    /// Target, and the action runs if `inState` is the configured state. The physics components call
    /// this from their trigger and collision callbacks.
    void OnContact(ActionState inState, eng::GameObject *inOther);
    void OnTriggerEnter(eng::Collider *inOther) override;
    void OnTriggerExit(eng::Collider *inOther) override;
    void OnCollisionEnter(const eng::Collision &inCollision) override;
    void OnCollisionExit(const eng::Collision &inCollision) override;

    /// Acts now (delay 0) or after DelayInAction seconds of scaled game time.
    void ProcessAction();
    /// Sets Target by findMethod (contact methods keep the contact's object).
    void AssaginTarget();

private:
    void Act();
    void PerformTask();
    eng::Routine ActAfterDelay(float inSeconds);
    bool Accepts(const eng::GameObject *inOther) const;
};
