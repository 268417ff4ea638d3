// GameObject: a named, tagged node of the scene with a Transform and an ordered list of components.
//
// Objects are owned by the World. Create them with GameObject::Create (or by loading a scene or
// instantiating a prefab) and remove them with eng::Destroy; never delete them. An object belongs to
// the scene that was active when it was created, or to the persistent set after DontDestroyOnLoad.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject : public Object {
public:
    /// A new, active object at the root of the active scene.
    static GameObject *Create(std::string_view inName = "GameObject");
    ~GameObject() override;

    const std::string &name() const { return mName; }
    void SetName(std::string_view inName) { mName = inName; }
    const std::string &tag() const { return mTag; }
    void SetTag(std::string_view inTag) { mTag = inTag; }
    bool CompareTag(std::string_view inTag) const { return mTag == inTag; }
    int layer() const { return mLayer; }
    void SetLayer(int inLayer) { mLayer = inLayer; }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool inActive);

    Transform *transform() const { return mTransform; }

    template <class T> T *AddComponent() { return static_cast<T *>(AddComponent(T::StaticType())); }
    Component *AddComponent(const TypeInfo &inType);

    template <class T> T *GetComponent() const { return static_cast<T *>(GetComponent(T::StaticType())); }
    Component *GetComponent(const TypeInfo &inType) const;
    template <class T> void GetComponents(std::vector<T *> &outList) const {
        for (auto &c : mComponents)
            if (c->GetType().IsA(T::StaticType())) outList.push_back(static_cast<T *>(c.get()));
    }
    /// Depth-first, this object first; inactive objects only when asked.
    template <class T> T *GetComponentInChildren(bool inIncludeInactive = false) const {
        return static_cast<T *>(GetComponentInChildren(T::StaticType(), inIncludeInactive));
    }
    Component *GetComponentInChildren(const TypeInfo &inType, bool inIncludeInactive) const;
    template <class T> void GetComponentsInChildren(std::vector<T *> &outList, bool inIncludeInactive = false) const {
        ForEachInChildren(T::StaticType(), inIncludeInactive,
                          [&outList](Component *c) { outList.push_back(static_cast<T *>(c)); });
    }
    void ForEachInChildren(const TypeInfo &inType, bool inIncludeInactive,
                           const std::function<void(Component *)> &inVisit) const;
    template <class T> T *GetComponentInParent() const {
        for (Transform *t = mTransform; t; t = t->parent())
            if (T *c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>> &Components() const { return mComponents; }

    /// Runs the named operation on every behaviour of this object that has it, with at most one
    /// argument. Nothing happens when none has it, unless `inRequireReceiver` (then an error is logged).
    void SendMessage(std::string_view inOperation, const Value &inArg = {}, bool inRequireReceiver = false);
    /// The same on this object and every descendant (active ones only, like the engine this imitates).
    void BroadcastMessage(std::string_view inOperation, const Value &inArg = {}, bool inRequireReceiver = false);
    /// The same on this object and then each ancestor, nearest first (a widget reaching the screen
    /// controller above it without a reference).
    void SendMessageUpwards(std::string_view inOperation, const Value &inArg = {}, bool inRequireReceiver = false);

    /// Scene handle (build index) this object belongs to; -1 for the persistent set.
    int sceneHandle() const { return mScene; }
    bool IsPersistent() const { return mScene == kPersistentScene; }
    bool IsBeingDestroyed() const { return mDestroyPending; }
    /// Grows with every object the World creates: sorting by it gives creation order, the order
    /// lookups over all objects visit them in.
    uint64_t creationOrder() const { return mCreationOrder; }

    static constexpr int kPersistentScene = -1;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject() = default;
    bool SendToComponents(std::string_view inOperation, const Value &inArg);

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mDestroyPending = false;
    bool mStaged = false;  // created by a background load that has not been activated yet
    int mScene = 0;
    uint64_t mCreationOrder = 0;
    Transform *mTransform = nullptr;
    std::vector<std::unique_ptr<Component>> mComponents;
};

template <class T> T *Component::GetComponent() const { return mGameObject ? mGameObject->GetComponent<T>() : nullptr; }

} // namespace eng
