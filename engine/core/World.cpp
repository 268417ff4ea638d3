/*
 * Owns the game objects and drives their life cycle. A new object is registered for id look-up and
 * becomes a root; its components also join one list per frame phase they hook. Activation runs
 * Awake and OnEnable and queues Start, RunPendingStarts runs the queue, and RunPhase then visits
 * started behaviours. Destruction is normally queued until FlushDestroyed, which disables, calls
 * OnDestroy and frees. Freeing leaves null slots in the object and phase lists, so loops over them
 * must test for null until CompactLists closes the gaps.
 */
#include "engine/core/World.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

// Set by the constructor and cleared at the end of the destructor. Get asserts that it is set,
// while Current simply returns null when there is no World.
static World *sCurrent = nullptr;

World::World() {
    ENG_ASSERT(!sCurrent, "only one World at a time");
    sCurrent = this;
    mObjects.reserve(1024);
    for (auto &p : mPhase) p.reserve(256);
}

// The roots are copied because FreeTree erases each one from mRoots. sCurrent is cleared last, so
// component destructors can still reach the World.
World::~World() {
    // Tear down without callbacks into game code: behaviours may reference statics that are gone.
    for (GameObject *r : std::vector<GameObject *>(mRoots)) FreeTree(r);
    mObjects.clear();
    sCurrent = nullptr;
}

World &World::Get() {
    ENG_ASSERT(sCurrent, "no World exists");
    return *sCurrent;
}
World *World::Current() { return sCurrent; }

// --- creation --------------------------------------------------------------------------------------

GameObject *World::CreateObject(std::string_view inName, bool inActivate) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject *go = owned.get();
    ObjectTable::Register(go);
    go->mName = inName;
    go->mCreationOrder = mNextOrder++;
    go->mScene = mActiveScene;
    // A staged object gets no callbacks and is skipped by the tag, name and type look-ups until
    // ActivateStaged releases it.
    go->mStaged = !inActivate;
    mObjects.push_back(std::move(owned));
    mRoots.push_back(go);
    // The Transform has to exist before Activate, which walks the tree through mTransform.
    go->mTransform = static_cast<Transform *>(AttachComponent(go, Transform::StaticType()));
    if (inActivate) Activate(go);
    return go;
}

// Creates and links the component but runs no callbacks; Awake and OnEnable are left to
// AddComponent or Activate. Returns null for a type without a factory, and the existing component
// when a unique type is already there.
Component *World::AttachComponent(GameObject *ioObject, const TypeInfo &inType) {
    if (!inType.IsRegistered()) {
        // A library whose RegisterTypes function nobody called: scene data could not name the type
        // either, and a clone of the object would fail. Stop here, where the cause is plain.
        Log::Error("component type '{}' is not registered: call its library's RegisterTypes function at start-up",
                   inType.name);
        ENG_ASSERT(false, "component type used before it was registered");
    }
    if (!inType.create) {
        Log::Error("component type '{}' cannot be created", inType.name);
        return nullptr;
    }
    if (inType.unique)
        if (Component *existing = ioObject->GetComponent(inType)) return existing;
    std::unique_ptr<Component> c = inType.create();
    Component *raw = c.get();
    ObjectTable::Register(raw);
    raw->mGameObject = ioObject;
    ioObject->mComponents.push_back(std::move(c));
    // Bit p of the hooks selects list p: hooks of 6 (update and late update) enter lists 1 and 2.
    // The slot is remembered so that destruction can null the entry without searching.
    for (int p = 0; p < kHookCount; ++p)
        if (inType.hooks & (1u << p)) {
            raw->mPhaseSlot[p] = (int)mPhase[p].size();
            mPhase[p].push_back(static_cast<Behaviour *>(raw));
        }
    return raw;
}

Component *GameObject::AddComponent(const TypeInfo &inType) {
    World &w = World::Get();
    // AttachComponent may return an existing unique component; an unchanged count reveals that,
    // and such a component must not be woken again here.
    size_t before = mComponents.size();
    Component *c = w.AttachComponent(this, inType);
    if (!c || mComponents.size() == before) return c;  // refused, or the unique one already there
    if (mActiveInHierarchy && !mStaged) {
        // Set before the call, so that activation triggered from inside Awake does not wake the
        // component a second time.
        c->mAwoken = true;
        c->Awake();
        // Awake may have disabled the component, deactivated the object or already caused the
        // enabling, so all three are tested again.
        if (c->mEnabled && mActiveInHierarchy && !c->mActiveEnabled) w.SetComponentEnabled(c, true);
    }
    return c;
}

// The flag is cleared on the whole tree first, because Activate skips objects that are still
// staged.
void World::ActivateStaged(GameObject *ioRoot) {
    std::vector<GameObject *> stack{ioRoot};
    while (!stack.empty()) {
        GameObject *g = stack.back();
        stack.pop_back();
        g->mStaged = false;
        for (Transform *c : g->mTransform->mChildren) stack.push_back(c->gameObject());
    }
    Transform *p = ioRoot->mTransform->parent();
    bool parentActive = !p || p->gameObject()->mActiveInHierarchy;
    if (ioRoot->mActiveSelf && parentActive) Activate(ioRoot);
}

// Frees the tree without OnDisable or OnDestroy; nothing in a staged tree has been woken by
// activation.
void World::DiscardStaged(GameObject *ioRoot) { FreeTree(ioRoot); CompactLists(); }

// --- activation ------------------------------------------------------------------------------------

void World::SetObjectActive(GameObject *ioObject, bool inActive) {
    if (ioObject->mActiveSelf == inActive) return;
    ioObject->mActiveSelf = inActive;
    // While staged, just the wish is recorded; ActivateStaged reads mActiveSelf later.
    if (ioObject->mStaged) return;
    Transform *p = ioObject->mTransform->parent();
    bool parentActive = !p || p->gameObject()->mActiveInHierarchy;
    // mActiveSelf is the object's own wish, mActiveInHierarchy the result including its ancestors.
    // Switching on a child of an inactive parent changes the first alone; activating the parent
    // later picks the child up.
    bool now = inActive && parentActive;
    if (now == ioObject->mActiveInHierarchy) return;
    if (now)
        Activate(ioObject);
    else
        Deactivate(ioObject);
}

// Works in two passes: flag and collect the subtree, then run callbacks parent first. Objects that
// are already active are skipped, so overlapping calls do not repeat the work.
void World::Activate(GameObject *ioObject) {
    if (ioObject->mActiveInHierarchy) return;
    // The whole subtree counts as active before any callback runs, as in the engine this imitates:
    // a parent's OnEnable sees its (active) children active.
    std::vector<GameObject *> order;
    std::vector<GameObject *> stack{ioObject};
    while (!stack.empty()) {
        GameObject *g = stack.back();
        stack.pop_back();
        // The starting object is not tested for mActiveSelf, since the callers have settled that;
        // a descendant switched off by itself cuts off its whole branch.
        if (g->mActiveInHierarchy || g->mStaged || (g != ioObject && !g->mActiveSelf)) continue;
        g->mActiveInHierarchy = true;
        order.push_back(g);
        auto &kids = g->mTransform->mChildren;
        // Pushed in reverse so the stack pops children in sibling order: for children A and B, A
        // and its subtree come before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (GameObject *g : order) {
        // Indices, not iterators: a callback may add components or children, or deactivate us.
        for (size_t i = 0; i < g->mComponents.size(); ++i) {
            // An earlier callback may have deactivated this object, and its remaining components
            // must then stay off.
            if (!g->mActiveInHierarchy) break;
            Component *c = g->mComponents[i].get();
            if (c->mDestroyed) continue;
            if (!c->mAwoken) {
                c->mAwoken = true;
                c->Awake();
            }
            // Tested after Awake, which may have disabled the component, enabled it by another
            // route or deactivated the object.
            if (c->mEnabled && !c->mActiveEnabled && g->mActiveInHierarchy) EnableComponent(c);
        }
    }
}

// Mirrors Activate: all flags in the subtree drop before the first OnDisable, so callbacks see the
// whole tree inactive. mAwoken is kept, so a later activation calls OnEnable without a second
// Awake.
void World::Deactivate(GameObject *ioObject) {
    if (!ioObject->mActiveInHierarchy) return;
    std::vector<GameObject *> order;
    std::vector<GameObject *> stack{ioObject};
    while (!stack.empty()) {
        GameObject *g = stack.back();
        stack.pop_back();
        // An inactive object's descendants are inactive too, so the branch needs no visit.
        if (!g->mActiveInHierarchy) continue;
        g->mActiveInHierarchy = false;
        order.push_back(g);
        auto &kids = g->mTransform->mChildren;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (GameObject *g : order) {
        if (onObjectDeactivated) onObjectDeactivated(g);
        for (size_t i = 0; i < g->mComponents.size(); ++i) {
            Component *c = g->mComponents[i].get();
            if (c->mActiveEnabled) DisableComponent(c);
        }
    }
}

// mEnabled is stored in every case; callbacks follow only if the object is active and not staged.
// Otherwise Activate reads the flag when the object comes on.
void World::SetComponentEnabled(Component *ioComponent, bool inEnabled) {
    ioComponent->mEnabled = inEnabled;
    GameObject *go = ioComponent->mGameObject;
    if (!go || go->mStaged || !go->mActiveInHierarchy) return;
    if (inEnabled && !ioComponent->mActiveEnabled && !ioComponent->mDestroyed) {
        if (!ioComponent->mAwoken) {
            ioComponent->mAwoken = true;
            ioComponent->Awake();
        }
        // Awake may have changed any of these, so the decision is made again.
        if (ioComponent->mEnabled && go->mActiveInHierarchy && !ioComponent->mActiveEnabled) EnableComponent(ioComponent);
    } else if (!inEnabled && ioComponent->mActiveEnabled) {
        DisableComponent(ioComponent);
    }
}

// Queues Start at most once: a behaviour switched off and on before its Start is still in the
// queue, and one that has started is not queued again. The active flag is set before OnEnable, so
// a component that disables itself there gets its OnDisable.
void World::EnableComponent(Component *ioComponent) {
    ioComponent->mActiveEnabled = true;
    if (ioComponent->GetType().isBehaviour && !ioComponent->mStarted && !ioComponent->mStartQueued) {
        ioComponent->mStartQueued = true;
        mPendingStarts.emplace_back(ioComponent);
    }
    ioComponent->OnEnable();
}

void World::DisableComponent(Component *ioComponent) {
    ioComponent->mActiveEnabled = false;
    ioComponent->OnDisable();
}

// --- destruction -----------------------------------------------------------------------------------

void World::Destroy(Object *ioObject, float inDelaySeconds) {
    if (!ioObject) return;
    // The delay is stored negated to mark an entry FlushDestroyed has not yet seen. The id, not
    // the pointer, is kept, because the object may die by other means first.
    if (inDelaySeconds > 0.0f) {
        // The due time is measured against game time at the end of the frame that sees it.
        mDelayedDestroys.push_back({ioObject->GetId(), -(double)inDelaySeconds});
        return;
    }
    if (auto *go = dynamic_cast<GameObject *>(ioObject)) {
        // A second request, or one for a child of an object already queued, is dropped here since
        // the mark covers the whole subtree.
        if (go->mDestroyPending) return;
        MarkDestroyPending(go);
        mDestroyQueue.push_back(go->GetId());
    } else if (auto *c = dynamic_cast<Component *>(ioObject)) {
        // Tree walks rely on each object having its Transform, so it goes only with the object.
        if (c->GetType().IsA(Transform::StaticType())) {
            Log::Error("a Transform cannot be destroyed; destroy its GameObject ('{}') instead", c->name());
            return;
        }
        if (c->mDestroyed) return;
        c->mDestroyed = true;
        mDestroyQueue.push_back(c->GetId());
    }
}

// Marks the subtree while just its root is queued. RunPendingStarts skips Start on marked objects.
void World::MarkDestroyPending(GameObject *ioObject) {
    ioObject->mDestroyPending = true;
    for (Transform *c : ioObject->mTransform->mChildren) MarkDestroyPending(c->gameObject());
}

// Bypasses the queue: callbacks run and the memory is freed before this returns, so pointers into
// the tree dangle afterwards.
void World::DestroyImmediate(GameObject *ioObject) {
    if (!ioObject) return;
    MarkDestroyPending(ioObject);
    DestroyNow(ioObject);
    CompactLists();
}

void World::FlushDestroyed(double inGameTime) {
    for (size_t i = 0; i < mDelayedDestroys.size();) {
        DelayedDestroy &d = mDelayedDestroys[i];
        // A delay of 3 is stored as -3; first seen at game time 10 it becomes 10 - (-3) = 13.
        if (d.due < 0) d.due = inGameTime - d.due;  // first sighting: turn the delay into a due time
        if (d.due <= inGameTime) {
            if (Object *o = ObjectTable::Resolve(d.id)) Destroy(o);
            // The last entry fills the gap and i stays put, so the moved entry is examined next.
            // Order in this list does not matter.
            mDelayedDestroys[i] = mDelayedDestroys.back();
            mDelayedDestroys.pop_back();
        } else {
            ++i;
        }
    }
    // Destruction callbacks may ask for more destruction: loop until the queue stays empty.
    while (!mDestroyQueue.empty()) {
        // Swapping gives the loop a list of its own: requests made by callbacks go into
        // mDestroyQueue without disturbing the iteration, and form the next round.
        mDestroyWork.swap(mDestroyQueue);
        for (ObjectId id : mDestroyWork) {
            // An id may be stale because an earlier entry in this batch freed the object, as when
            // a component is queued along with its owner.
            Object *o = ObjectTable::Resolve(id);
            if (!o) continue;
            if (auto *go = dynamic_cast<GameObject *>(o))
                DestroyNow(go);
            else
                DestroyComponentNow(static_cast<Component *>(o));
        }
        mDestroyWork.clear();
    }
    if (mNeedsCompaction) CompactLists();
}

void World::DestroyNow(GameObject *ioObject) {
    // 1. Disable everything still enabled (subscriptions come off), then 2. OnDestroy for what woke.
    if (ioObject->mActiveInHierarchy) Deactivate(ioObject);
    // Collected after Deactivate, because OnDisable may have added or moved children.
    std::vector<GameObject *> tree;
    std::vector<GameObject *> stack{ioObject};
    while (!stack.empty()) {
        GameObject *g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        for (auto it = g->mTransform->mChildren.rbegin(); it != g->mTransform->mChildren.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (GameObject *g : tree) {
        if (onObjectDestroyed) onObjectDestroyed(g);
        for (size_t i = 0; i < g->mComponents.size(); ++i) {
            Component *c = g->mComponents[i].get();
            // Components that never woke get no OnDestroy. Clearing the flag before the call keeps
            // OnDestroy from running twice.
            if (c->mAwoken) {
                c->mAwoken = false;
                c->OnDestroy();
            }
        }
    }
    // Objects created by OnDestroy under this tree still die with it.
    if (ObjectTable::Resolve(ioObject->GetId()) == ioObject) FreeTree(ioObject);
}

void World::DestroyComponentNow(Component *ioComponent) {
    GameObject *go = ioComponent->mGameObject;
    if (ioComponent->mActiveEnabled) DisableComponent(ioComponent);
    if (ioComponent->mAwoken) {
        ioComponent->mAwoken = false;
        ioComponent->OnDestroy();
    }
    // The entry is nulled, not erased, so a RunPhase loop in progress keeps its indices;
    // CompactLists removes the gap later.
    for (int p = 0; p < kHookCount; ++p)
        if (ioComponent->mPhaseSlot[p] >= 0) mPhase[p][ioComponent->mPhaseSlot[p]] = nullptr;
    auto &list = go->mComponents;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == ioComponent) {
            list.erase(it);  // deletes the component; its id goes stale
            break;
        }
    mNeedsCompaction = true;
}

void World::FreeTree(GameObject *ioObject) {
    // Children first, so every parent pointer stays valid while we work.
    while (!ioObject->mTransform->mChildren.empty()) FreeTree(ioObject->mTransform->mChildren.back()->gameObject());
    // Unlinking from the parent is also what ends the child loop above: each recursive call must
    // shrink its parent's list.
    if (Transform *p = ioObject->mTransform->mParent) {
        auto &sib = p->mChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), ioObject->mTransform), sib.end());
        ioObject->mTransform->mParent = nullptr;
    } else {
        mRoots.erase(std::remove(mRoots.begin(), mRoots.end(), ioObject), mRoots.end());
    }
    // The phase slots are read from the components, so this must precede clearing them.
    for (auto &c : ioObject->mComponents)
        for (int p = 0; p < kHookCount; ++p)
            if (c->mPhaseSlot[p] >= 0) mPhase[p][c->mPhaseSlot[p]] = nullptr;
    ioObject->mComponents.clear();
    ioObject->mTransform = nullptr;
    // The slot is reset and left in place, so mObjects can hold nulls until CompactLists runs.
    for (auto &o : mObjects)
        if (o.get() == ioObject) {
            o.reset();
            break;
        }
    mNeedsCompaction = true;
}

// Closes gaps while keeping order, so the run order of behaviours is unchanged. Each survivor's
// slot is rewritten: in [A, null, C], C moves from slot 2 to 1. A stale slot would make a later
// destruction null another behaviour's entry.
void World::CompactLists() {
    mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), nullptr), mObjects.end());
    for (int p = 0; p < kHookCount; ++p) {
        auto &list = mPhase[p];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            Behaviour *b = list[r];
            if (!b) continue;
            static_cast<Component *>(b)->mPhaseSlot[p] = (int)w;
            list[w++] = b;
        }
        list.resize(w);
    }
    mNeedsCompaction = false;
}

// Applies to the whole tree from its root, even when called on a child. DestroyScene selects roots
// by scene handle, so destroying another scene passes these by.
void World::DontDestroyOnLoad(GameObject *ioObject) {
    if (!ioObject) return;
    Transform *root = ioObject->mTransform->root();
    SetSceneRecursive(root->gameObject(), GameObject::kPersistentScene);
}

void World::DestroyAll() {
    std::vector<GameObject *> roots(mRoots);
    // Every root is marked before the first callback, so a Destroy call from OnDestroy on another
    // doomed object is ignored.
    for (GameObject *r : roots) MarkDestroyPending(r);
    for (GameObject *r : roots)
        if (ObjectTable::Resolve(r->GetId()) == r) DestroyNow(r);
    // Callbacks may have created objects; those go without callbacks.
    for (GameObject *r : std::vector<GameObject *>(mRoots)) FreeTree(r);
    CompactLists();
}

// Unlike DestroyAll, makes no final sweep: a new root object created by a callback stays alive.
void World::DestroyScene(int inSceneHandle) {
    std::vector<GameObject *> roots;
    GetRootObjects(inSceneHandle, roots);
    for (GameObject *r : roots) MarkDestroyPending(r);
    for (GameObject *r : roots)
        if (ObjectTable::Resolve(r->GetId()) == r) DestroyNow(r);
    CompactLists();
}

void World::SetSceneRecursive(GameObject *ioObject, int inScene) {
    ioObject->mScene = inScene;
    for (Transform *c : ioObject->mTransform->mChildren) SetSceneRecursive(c->gameObject(), inScene);
}

// Called by Transform::SetParent once the links are final. Brings the root list, the scene handle
// and the active state into line with the new place.
void World::OnParentChanged(GameObject *ioObject) {
    Transform *p = ioObject->mTransform->parent();
    bool isRoot = std::find(mRoots.begin(), mRoots.end(), ioObject) != mRoots.end();
    if (p && isRoot) {
        mRoots.erase(std::remove(mRoots.begin(), mRoots.end(), ioObject), mRoots.end());
        // A former root takes the scene of the tree it joins; an object that becomes a root keeps
        // the scene it had.
        SetSceneRecursive(ioObject, p->root()->gameObject()->mScene);
    } else if (!p && !isRoot) {
        mRoots.push_back(ioObject);
    }
    if (ioObject->mStaged) return;
    // An active object moved under an inactive parent is deactivated here, and moving it back out
    // activates it again, provided its own mActiveSelf is set.
    bool shouldBeActive = ioObject->mActiveSelf && (!p || p->gameObject()->mActiveInHierarchy);
    if (shouldBeActive && !ioObject->mActiveInHierarchy)
        Activate(ioObject);
    else if (!shouldBeActive && ioObject->mActiveInHierarchy)
        Deactivate(ioObject);
}

// Counts only roots of the same scene: with roots in scenes 1, 2, 1 the third has index 1. Gives
// -1 for an object that is not a root.
int World::RootIndexOf(const GameObject *inObject) const {
    int i = 0;
    for (GameObject *r : mRoots) {
        if (r->mScene != inObject->mScene) continue;
        if (r == inObject) return i;
        ++i;
    }
    return -1;
}

// --- look-ups --------------------------------------------------------------------------------------

GameObject *World::FindWithTag(std::string_view inTag) const {
    // New objects are appended and compaction keeps order, so the oldest match wins.
    for (auto &o : mObjects)
        if (o && !o->mStaged && o->mActiveInHierarchy && o->mTag == inTag) return o.get();
    return nullptr;
}

void World::FindGameObjectsWithTag(std::string_view inTag, std::vector<GameObject *> &outList) const {
    for (auto &o : mObjects)
        if (o && !o->mStaged && o->mActiveInHierarchy && o->mTag == inTag) outList.push_back(o.get());
}

GameObject *World::Find(std::string_view inName) const {
    for (auto &o : mObjects)
        if (o && !o->mStaged && o->mActiveInHierarchy && o->mName == inName) return o.get();
    return nullptr;
}

// Staged objects are skipped even when inactive ones are included.
Component *World::FindObjectOfType(const TypeInfo &inType, bool inIncludeInactive) const {
    for (auto &o : mObjects) {
        if (!o || o->mStaged || (!inIncludeInactive && !o->mActiveInHierarchy)) continue;
        if (Component *c = o->GetComponent(inType)) return c;
    }
    return nullptr;
}

// Matches derived types too, whatever the components' enabled state, and appends to outList
// without clearing it.
void World::FindObjectsOfType(const TypeInfo &inType, bool inIncludeInactive, std::vector<Component *> &outList) const {
    for (auto &o : mObjects) {
        if (!o || o->mStaged || (!inIncludeInactive && !o->mActiveInHierarchy)) continue;
        for (auto &c : o->mComponents)
            if (c->GetType().IsA(inType)) outList.push_back(c.get());
    }
}

void World::GetRootObjects(int inSceneHandle, std::vector<GameObject *> &outList) const {
    // A handle of -2 selects the roots of all scenes.
    for (GameObject *r : mRoots)
        if (inSceneHandle == -2 || r->mScene == inSceneHandle) outList.push_back(r);
}

// Null slots left by FreeTree are not counted; staged and inactive objects are.
size_t World::ObjectCount() const {
    size_t n = 0;
    for (auto &o : mObjects)
        if (o) ++n;
    return n;
}

// --- phases ----------------------------------------------------------------------------------------

void World::RunPendingStarts() {
    // Start may enable or create more behaviours: they start in this same pass.
    for (size_t i = 0; i < mPendingStarts.size(); ++i) {
        Component *c = mPendingStarts[i].Get();
        if (!c) continue;
        // Cleared even if Start is skipped, so a behaviour disabled before its turn is queued
        // again by its next EnableComponent.
        c->mStartQueued = false;
        if (c->mActiveEnabled && !c->mStarted && !c->mGameObject->mDestroyPending && !c->mDestroyed) {
            c->mStarted = true;
            static_cast<Behaviour *>(c)->Start();
        }
    }
    // Cleared only after the loop, because Start can append entries while it runs.
    mPendingStarts.clear();
}

namespace {
inline bool Runs(const Behaviour *b) {
    const Component *c = b;
    return c->isActiveAndEnabled() && !c->IsBeingDestroyed();
}
} // namespace

void World::RunPhase(int inPhase) {
    // Behaviours created during the phase wait for their Start; the list may grow meanwhile.
    auto &list = mPhase[inPhase];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour *b = list[i];
        // Skips slots nulled by destruction, behaviours that are off or being destroyed, and those
        // whose Start has not run; a new behaviour therefore gets no phase call before
        // RunPendingStarts has reached it.
        if (!b || !Runs(b) || !static_cast<Component *>(b)->mStarted) continue;
        // The case numbers are the list indices, which are the bit positions in Hook.
        switch (inPhase) {
        case 0: b->FixedUpdate(); break;
        case 1: b->Update(); break;
        case 2: b->LateUpdate(); break;
        default: b->OnGUI(); break;
        }
    }
}

void World::RunFixedUpdate() { RunPhase(0); }
void World::RunUpdate() { RunPhase(1); }
void World::RunLateUpdate() { RunPhase(2); }
void World::RunOnGUI() { RunPhase(3); }

// --- free functions --------------------------------------------------------------------------------

GameObject *FindWithTag(std::string_view inTag) { return World::Get().FindWithTag(inTag); }
// Like the other free functions here, works on the current World, so one must exist. The list is
// empty when nothing matches.
std::vector<GameObject *> FindGameObjectsWithTag(std::string_view inTag) {
    std::vector<GameObject *> out;
    World::Get().FindGameObjectsWithTag(inTag, out);
    return out;
}
GameObject *Find(std::string_view inName) { return World::Get().Find(inName); }
// The object stays valid after this call; it is freed when FlushDestroyed next runs, or once the
// delay has passed.
void Destroy(Object *ioObject, float inDelaySeconds) { World::Get().Destroy(ioObject, inDelaySeconds); }
void DontDestroyOnLoad(GameObject *ioObject) { World::Get().DontDestroyOnLoad(ioObject); }

} // namespace eng
