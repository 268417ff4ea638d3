// World: owns every GameObject and drives the component lifecycle.
//
// It keeps objects in creation order, the behaviours in creation order for the update phases, the
// queue of behaviours waiting for Start and the queue of deferred destructions. It answers the
// look-ups by tag, name and type. There is one World per Engine; World::Get() is the current one.
// Main thread only. Phases never allocate once the scene is steady.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class Behaviour;

class World {
public:
    World();
    ~World();
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    static World &Get();
    static World *Current();

    // --- creation ----------------------------------------------------------------------------
    /// A new object at the root of the active scene. `inActivate` false leaves it "staged": it exists,
    /// has no Awake yet and is invisible to look-ups until ActivateStaged (scene loads, prefabs).
    GameObject *CreateObject(std::string_view inName, bool inActivate = true);
    /// Adds a component without waking it (loaders); AddComponent on GameObject wakes as needed.
    Component *AttachComponent(GameObject *ioObject, const TypeInfo &inType);
    /// Wakes a staged tree: Awake/OnEnable per component in order, depth-first, for active objects.
    void ActivateStaged(GameObject *ioRoot);
    /// Frees a staged tree at once, with no callbacks (a load that failed).
    void DiscardStaged(GameObject *ioRoot);
    /// Moves a staged object (not its children) into a scene; background loads build ahead of time.
    void SetStagedScene(GameObject *ioObject, int inSceneHandle) { ioObject->mScene = inSceneHandle; }
    /// Destroys every object, persistent ones included, with the usual callbacks (engine shutdown).
    void DestroyAll();

    // --- destruction -------------------------------------------------------------------------
    void Destroy(Object *ioObject, float inDelaySeconds = 0.0f);
    /// Runs the destruction now (OnDisable, OnDestroy, free). For scene unloads and tools.
    void DestroyImmediate(GameObject *ioObject);
    void DontDestroyOnLoad(GameObject *ioObject);
    /// End of frame: performs every requested destruction (and the delayed ones that are due).
    void FlushDestroyed(double inGameTime);
    /// Destroys every root object of one scene at once.
    void DestroyScene(int inSceneHandle);

    // --- look-ups ----------------------------------------------------------------------------
    GameObject *FindWithTag(std::string_view inTag) const;
    void FindGameObjectsWithTag(std::string_view inTag, std::vector<GameObject *> &outList) const;
    GameObject *Find(std::string_view inName) const;
    Component *FindObjectOfType(const TypeInfo &inType, bool inIncludeInactive = false) const;
    void FindObjectsOfType(const TypeInfo &inType, bool inIncludeInactive, std::vector<Component *> &outList) const;
    template <class T> T *FindObjectOfType(bool inIncludeInactive = false) const {
        return static_cast<T *>(FindObjectOfType(T::StaticType(), inIncludeInactive));
    }
    template <class T> std::vector<T *> FindObjectsOfType(bool inIncludeInactive = false) const {
        std::vector<Component *> tmp;
        FindObjectsOfType(T::StaticType(), inIncludeInactive, tmp);
        std::vector<T *> out;
        out.reserve(tmp.size());
        for (Component *c : tmp) out.push_back(static_cast<T *>(c));
        return out;
    }
    /// Root objects of a scene (or all when -2), in order.
    void GetRootObjects(int inSceneHandle, std::vector<GameObject *> &outList) const;
    size_t ObjectCount() const;

    // --- phases (the Engine calls these in frame order) ---------------------------------------
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();

    // --- scenes ------------------------------------------------------------------------------
    int activeScene() const { return mActiveScene; }
    void SetActiveScene(int inHandle) { mActiveScene = inHandle; }

    /// Called when an object (or a subtree) is about to stop being active or to be destroyed, so
    /// routines and other per-object state can be dropped.
    std::function<void(GameObject *)> onObjectDeactivated;
    std::function<void(GameObject *)> onObjectDestroyed;

    // Used by GameObject/Component/Transform.
    void SetObjectActive(GameObject *ioObject, bool inActive);
    void SetComponentEnabled(Component *ioComponent, bool inEnabled);
    void OnParentChanged(GameObject *ioObject);
    int RootIndexOf(const GameObject *inObject) const;

private:
    void Activate(GameObject *ioObject);
    void Deactivate(GameObject *ioObject);
    void EnableComponent(Component *ioComponent);
    void DisableComponent(Component *ioComponent);
    void MarkDestroyPending(GameObject *ioObject);
    void DestroyNow(GameObject *ioObject);
    void DestroyComponentNow(Component *ioComponent);
    void FreeTree(GameObject *ioObject);
    void SetSceneRecursive(GameObject *ioObject, int inScene);
    void CompactLists();

    std::vector<std::unique_ptr<GameObject>> mObjects;  // creation order; null slots until compaction
    /// Per phase (FixedUpdate, Update, LateUpdate, OnGUI): the behaviours whose type overrides it,
    /// in creation order; null slots until compaction.
    std::vector<Behaviour *> mPhase[kHookCount];
    void RunPhase(int inPhase);
    std::vector<GameObject *> mRoots;
    std::vector<Ref<Component>> mPendingStarts;
    std::vector<ObjectId> mDestroyQueue;
    std::vector<ObjectId> mDestroyWork;
    struct DelayedDestroy {
        ObjectId id;
        double due;
    };
    std::vector<DelayedDestroy> mDelayedDestroys;
    uint64_t mNextOrder = 1;
    int mActiveScene = 0;
    bool mNeedsCompaction = false;
};

/// Free functions for game code, on the current World.
GameObject *FindWithTag(std::string_view inTag);
std::vector<GameObject *> FindGameObjectsWithTag(std::string_view inTag);
GameObject *Find(std::string_view inName);
void Destroy(Object *ioObject, float inDelaySeconds = 0.0f);
void DontDestroyOnLoad(GameObject *ioObject);
template <class T> T *FindObjectOfType(bool inIncludeInactive = false) { return World::Get().FindObjectOfType<T>(inIncludeInactive); }
template <class T> std::vector<T *> FindObjectsOfType(bool inIncludeInactive = false) {
    return World::Get().FindObjectsOfType<T>(inIncludeInactive);
}

} // namespace eng
