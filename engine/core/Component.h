// Components and behaviours: the pieces of data and logic attached to a GameObject.
//
// Lifecycle (driven by the World; tests compare logs of these calls):
// - Awake runs once, when the object is first active in the hierarchy (immediately for an object
//   created active), even for a disabled component.
// - OnEnable runs each time the component becomes enabled while its object is active in the
//   hierarchy; OnDisable each time that stops (the component is disabled, the object or an ancestor is
//   deactivated, or the object is destroyed).
// - Start (behaviours) runs once, before the behaviour's first physics step or frame update, after
//   every Awake/OnEnable of the batch that created it.
// - Destroy is deferred to the end of the frame; the component is then disabled first (OnDisable) and
//   OnDestroy runs if it had woken. Handles to it read empty afterwards.
// Within a phase behaviours run in creation order.
//
// Declare a component type with ENG_COMPONENT(Type, Base) inside the class and
// ENG_DEFINE_COMPONENT(Type) in its .cpp, where `static void Reflect(TypeBuilder<Type>&)` lists its
// fields and operations.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct Routine;
template <class T> class TypeBuilder;
template <class R> class RecordBuilder;

#define ENG_COMPONENT(Type, Base)                                                                                 \
public:                                                                                                           \
    using Super = Base;                                                                                           \
    static const ::eng::TypeInfo &StaticType();                                                                   \
    const ::eng::TypeInfo &GetType() const override { return StaticType(); }                                      \
                                                                                                                  \
private:

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static const TypeInfo &StaticType();
    virtual const TypeInfo &GetType() const { return StaticType(); }
    static void Reflect(TypeBuilder<Component> &) {}

    GameObject *gameObject() const { return mGameObject; }
    Transform *transform() const;
    const std::string &name() const;
    const std::string &tag() const;
    bool CompareTag(std::string_view inTag) const;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool inEnabled);
    /// Enabled, and its object is active in the hierarchy (OnEnable has run and OnDisable has not).
    bool isActiveAndEnabled() const { return mActiveEnabled; }
    bool HasAwoken() const { return mAwoken; }
    bool IsBeingDestroyed() const;

    template <class T> T *GetComponent() const;

    // Entry points. Override what the component needs; the base versions do nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Runs after the component's fields are loaded from data, before Awake (editor-time checks).
    /// Throwing LoadError refuses the data: the whole scene or prefab fails to load with that message.
    virtual void OnValidate() {}

private:
    friend class World;
    friend class GameObject;
    GameObject *mGameObject = nullptr;
    bool mEnabled = true;
    bool mActiveEnabled = false;
    bool mAwoken = false;
    bool mStarted = false;
    bool mStartQueued = false;
    bool mDestroyed = false;  // destruction requested for this component alone
    int mPhaseSlot[kHookCount] = {-1, -1, -1, -1};  // index in each of the World's phase lists

protected:
    bool HasStarted() const { return mStarted; }
};

class Behaviour : public Component {
    ENG_COMPONENT(Behaviour, Component)
public:
    static void Reflect(TypeBuilder<Behaviour> &) {}

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnCollisionEnter(const Collision &) {}
    virtual void OnCollisionStay(const Collision &) {}
    virtual void OnCollisionExit(const Collision &) {}
    virtual void OnTriggerEnter(Collider *) {}
    virtual void OnTriggerStay(Collider *) {}
    virtual void OnTriggerExit(Collider *) {}

    // Routines (coroutines) owned by this behaviour. They stop when its object is deactivated or
    // destroyed (not when the behaviour is merely disabled). The body runs until its first wait now.
    void StartRoutine(Routine &&inRoutine, std::string_view inName = {});
    void StopRoutine(std::string_view inName);
    void StopAllRoutines();

    // Delayed calls of a by-name operation, in scaled game time.
    void Invoke(std::string_view inOperation, float inDelaySeconds);
    void InvokeRepeating(std::string_view inOperation, float inDelaySeconds, float inRepeatSeconds);
    void CancelInvoke(std::string_view inOperation);
    void CancelInvoke();
    bool IsInvoking(std::string_view inOperation) const;

    /// Runs a by-name operation of this behaviour now; false when the type has no such operation.
    bool CallOperation(std::string_view inOperation, const Value &inArg = {});
};

} // namespace eng
