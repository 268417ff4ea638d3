/*
 * Runs one configured task or callback list when a chosen trigger occurs. Enabling, disabling,
 * contacts and named script calls are compared with SelectionState and lead to ProcessAction,
 * which calls Act at once or through a routine after the delay. Act then either invokes
 * BoundAction or goes to PerformTask, which deals first with tasks that need no target and
 * otherwise resolves Target before touching it. Contacts and AssaginTarget both write Target, so
 * its content depends on which ran last. Actions can start one another through the KestActionCall
 * event.
 */
#include "game/framework/KestAction.h"

#include "engine/physics/Collider.h"

#include "game/framework/Extensions.h"
#include "game/framework/KestEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"


ENG_DEFINE_COMPONENT(KestAction)

std::span<const std::pair<const char *, ActionState>> eng::EnumNames<ActionState>::Get() {
    // The table is static because the returned span only points at it; a plain local array would
    // be gone once the function returns. The same holds for the other name tables below.
    static const std::pair<const char *, ActionState> k[] = {
        {"OnEnable", ActionState::OnEnable},
        {"OnDisable", ActionState::OnDisable},
        {"OnTriggerEnter", ActionState::OnTriggerEnter},
        {"OnTriggerExit", ActionState::OnTriggerExit},
        {"OnCollisionEnter", ActionState::OnCollisionEnter},
        {"OnCollisionExit", ActionState::OnCollisionExit},
        {"ScriptCall", ActionState::ScriptCall},
    };
    return k;
}
std::span<const std::pair<const char *, ActionType>> eng::EnumNames<ActionType>::Get() {
    static const std::pair<const char *, ActionType> k[] = {{"GameEvents", ActionType::GameEvents}, {"BoundEvents", ActionType::BoundEvents}};
    return k;
}
std::span<const std::pair<const char *, OtherObject>> eng::EnumNames<OtherObject>::Get() {
    static const std::pair<const char *, OtherObject> k[] = {
        {"AnyOne", OtherObject::AnyOne}, {"SpecifiedName", OtherObject::SpecifiedName}, {"SpecifiedTag", OtherObject::SpecifiedTag}};
    return k;
}
std::span<const std::pair<const char *, TargetFindMedhtod>> eng::EnumNames<TargetFindMedhtod>::Get() {
    static const std::pair<const char *, TargetFindMedhtod> k[] = {
        {"thisObject", TargetFindMedhtod::thisObject}, {"byCollision", TargetFindMedhtod::byCollision},
        {"byTriggered", TargetFindMedhtod::byTriggered}, {"byTag", TargetFindMedhtod::byTag},
        {"byName", TargetFindMedhtod::byName}};
    return k;
}
std::span<const std::pair<const char *, TaskType>> eng::EnumNames<TaskType>::Get() {
    static const std::pair<const char *, TaskType> k[] = {
        {"Activate", TaskType::Activate},
        {"Deactivate", TaskType::Deactivate},
        {"SendMessage", TaskType::SendMessage},
        {"BroadCastMessage", TaskType::BroadCastMessage},
        {"KestActionScriptCall", TaskType::KestActionScriptCall},
        {"DestroyThisObject", TaskType::DestroyThisObject},
        {"DestroyTarget", TaskType::DestroyTarget},
        {"PlaySingleShotSound", TaskType::PlaySingleShotSound},
        {"PlayLoopSound", TaskType::PlayLoopSound},
        {"StopLoopSound", TaskType::StopLoopSound},
        {"AddCoins", TaskType::AddCoins},
        {"AddScore", TaskType::AddScore},
        {"SetPosition", TaskType::SetPosition},
        {"SetRotation", TaskType::SetRotation},
        {"SetScale", TaskType::SetScale},
        {"SetTransfrom", TaskType::SetTransfrom},
        {"Translate", TaskType::Translate},
        {"Rotate", TaskType::Rotate},
    };
    return k;
}

void KestAction::Reflect(eng::TypeBuilder<KestAction> &t) {
    t.Field("Target", &KestAction::Target)
        .Field("SelectionState", &KestAction::SelectionState)
        .Field("SelectionActionType", &KestAction::SelectionActionType)
        .Field("SelectedObject", &KestAction::SelectedObject)
        .Field("ScriptName", &KestAction::ScriptName)
        .Field("selectedTask", &KestAction::selectedTask)
        .Field("DelayInAction", &KestAction::DelayInAction)
        .Field("findMethod", &KestAction::findMethod)
        .Field("value", &KestAction::value)
        .Field("functionName", &KestAction::functionName)
        .Field("otherObjectName", &KestAction::otherObjectName)
        .Field("BoundAction", &KestAction::BoundAction)
        .Field("isLocal", &KestAction::isLocal)
        .Field("position", &KestAction::position)
        .Field("rotation", &KestAction::rotation)
        .Field("Scale", &KestAction::Scale)
        .Op("ProcessAction", &KestAction::ProcessAction)
        .Op("AssaginTarget", &KestAction::AssaginTarget);
}

void KestAction::OnEnable() {
    if (SelectionState == ActionState::OnEnable) ProcessAction();
    // Subscribed whatever the SelectionState is, since OnKestEvent checks the state on each call;
    // a state changed while enabled therefore takes effect without subscribing again.
    KestEvents::KestActionCall.Subscribe<&KestAction::OnKestEvent>(this);
}

void KestAction::OnDisable() {
    if (SelectionState == ActionState::OnDisable) ProcessAction();
    KestEvents::KestActionCall.Unsubscribe<&KestAction::OnKestEvent>(this);
}

void KestAction::OnValidate() {
    // Such an action would listen for and raise the same ScriptName. Overwriting the configured
    // name means that a raise of the old name no longer starts it.
    if (SelectionState == ActionState::ScriptCall && selectedTask == TaskType::KestActionScriptCall)
        ScriptName = std::string(kDualScriptCallName);
}

void KestAction::OnKestEvent(const Sender &sender, const KestEventArgs &) {
    // The whole text must match, case included, unlike the contact filter in Accepts, which looks
    // for a part.
    if (sender.Text() == ScriptName && SelectionState == ActionState::ScriptCall) ProcessAction();
}

bool KestAction::Accepts(const eng::GameObject *inOther) const {
    switch (SelectedObject) {
    case OtherObject::AnyOne: return true;
    // A partial match is enough: "Wheel" accepts an object named "FrontWheel". An empty
    // otherObjectName is contained in any text and so accepts every object.
    case OtherObject::SpecifiedName: return inOther->name().find(otherObjectName) != std::string::npos;
    case OtherObject::SpecifiedTag: return inOther->tag().find(otherObjectName) != std::string::npos;
    }
    // Reached when SelectedObject holds a number outside the three named values; such a filter
    // accepts nothing.
    return false;
}

void KestAction::OnContact(ActionState inState, eng::GameObject *inOther) {
    if (!inOther || !Accepts(inOther)) return;
    // Stored before the state is compared, so an accepted contact of another kind still updates
    // Target. A ScriptCall action with findMethod byTriggered relies on this to act later on the
    // object that last made contact.
    Target = inOther;
    if (SelectionState == inState) ProcessAction();
}

void KestAction::OnTriggerEnter(eng::Collider *inOther) {
    // The collider is tested here because gameObject() is called on it; OnContact then tests the
    // object itself.
    if (inOther) OnContact(ActionState::OnTriggerEnter, inOther->gameObject());
}
void KestAction::OnTriggerExit(eng::Collider *inOther) {
    if (inOther) OnContact(ActionState::OnTriggerExit, inOther->gameObject());
}
void KestAction::OnCollisionEnter(const eng::Collision &inCollision) { OnContact(ActionState::OnCollisionEnter, inCollision.gameObject); }
void KestAction::OnCollisionExit(const eng::Collision &inCollision) { OnContact(ActionState::OnCollisionExit, inCollision.gameObject); }

void KestAction::ProcessAction() {
    // With no delay the effects are complete when this returns, so a caller may find objects
    // already deactivated or events already raised. With a delay, each call starts a routine of
    // its own and nothing here merges it with one still waiting.
    if (DelayInAction == 0.0f)
        Act();
    else
        StartRoutine(ActAfterDelay(DelayInAction));
}

eng::Routine KestAction::ActAfterDelay(float inSeconds) {
    // The delay is passed in and fixed at the start, but Act reads the other fields after the
    // wait. A task, value or contact Target changed in the meantime is what gets used.
    co_await eng::WaitForSeconds(inSeconds);
    Act();
}

void KestAction::Act() {
    // Bound callbacks run without AssaginTarget, so findMethod plays no part in them.
    if (SelectionActionType == ActionType::BoundEvents)
        BoundAction.Invoke();
    else
        PerformTask();
}

void KestAction::AssaginTarget() {
    switch (findMethod) {
    case TargetFindMedhtod::thisObject: Target = gameObject(); break;
    case TargetFindMedhtod::byTag: Target = eng::FindWithTag(value); break;
    case TargetFindMedhtod::byName: Target = eng::Find(value); break;
    // The contact methods leave Target as OnContact set it; before a first accepted contact it
    // still holds its configured content.
    case TargetFindMedhtod::byCollision:
    case TargetFindMedhtod::byTriggered: break;
    }
}

void KestAction::PerformTask() {
    // Tasks that need no target.
    switch (selectedTask) {
    case TaskType::KestActionScriptCall: {
        const std::string name = ScriptName;  // a handler may change this action's fields
        KestEvents::KestActionCall.Raise(name);
        return;
    }
    // Destroys the action's own object whatever findMethod says, whereas DestroyTarget below goes
    // through the target lookup.
    case TaskType::DestroyThisObject: eng::Destroy(gameObject()); return;
    case TaskType::PlaySingleShotSound: KestEvents::PlaySingleShotSound.Raise(value); return;
    case TaskType::PlayLoopSound: KestEvents::PlayLoopSound.Raise(value); return;
    case TaskType::StopLoopSound: KestEvents::StopLoopSound.Raise(value); return;
    case TaskType::AddCoins:
    case TaskType::AddScore: {
        int amount = 0;
        // " 25 " raises the event with 25, while "2.5" is refused as a whole and does not count as
        // 2.
        if (!Extensions::TryParseInt(value, amount)) {
            eng::Log::Error("{}: KestAction value '{}' is not a whole number", name(), value);
            return;
        }
        (selectedTask == TaskType::AddCoins ? KestEvents::AddCoins : KestEvents::AddScore).Raise(Sender::Int(amount));
        return;
    }
    // The tasks that need a target leave this switch and go on to the second one.
    default: break;
    }

    // Looked up again on each run, so a tag or name search finds the object that matches now, and
    // replaces any Target set earlier, even with nothing when the search fails.
    AssaginTarget();
    eng::GameObject *target = Target.Get();
    if (!target) return;
    eng::Transform *t = target->transform();
    switch (selectedTask) {
    case TaskType::Activate: target->SetActive(true); break;
    case TaskType::Deactivate: target->SetActive(false); break;
    case TaskType::SendMessage: target->SendMessage(functionName); break;
    case TaskType::BroadCastMessage: target->BroadcastMessage(functionName); break;
    case TaskType::DestroyTarget: eng::Destroy(target); break;
    // For a target whose parent sits unrotated and unscaled at x = 10, a position of x = 1 ends at
    // world x = 11 when isLocal is false and at world x = 1 when it is true.
    case TaskType::SetPosition:
        if (isLocal)
            t->SetPosition(position);
        else
            t->SetLocalPosition(position);
        break;
    case TaskType::SetRotation:
        if (isLocal)
            t->SetEulerAngles(rotation);
        else
            t->SetLocalEulerAngles(rotation);
        break;
    // Scale is set relative to the parent in both modes; isLocal is not consulted, here or in
    // SetTransfrom.
    case TaskType::SetScale: t->SetLocalScale(Scale); break;
    case TaskType::SetTransfrom:
        if (isLocal) {
            t->SetPosition(position);
            t->SetEulerAngles(rotation);
        } else {
            t->SetLocalPosition(position);
            t->SetLocalEulerAngles(rotation);
        }
        t->SetLocalScale(Scale);
        break;
    // The flag goes straight through as the second argument, so true means world axes here as
    // well, in line with the position and rotation tasks.
    case TaskType::Translate: t->Translate(position, isLocal); break;
    case TaskType::Rotate: t->Rotate(rotation, isLocal); break;
    default: break;
    }
}
