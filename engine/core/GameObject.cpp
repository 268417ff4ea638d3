/*
 * Finds components on an object or through its subtree, and delivers named operations to the
 * behaviours there. Creation and activation are passed on to the World; the rest works on
 * mComponents and the links between Transforms. The three message calls all go through
 * SendToComponents, which reports whether it found a receiver, and they differ in which objects
 * they hand to it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

GameObject *GameObject::Create(std::string_view inName) { return World::Get().CreateObject(inName, true); }

GameObject::~GameObject() = default;

void GameObject::SetActive(bool inActive) { World::Get().SetObjectActive(this, inActive); }

Component *GameObject::GetComponent(const TypeInfo &inType) const {
    for (auto &c : mComponents)
        if (c->GetType().IsA(inType)) return c.get();
    return nullptr;
}

Component *GameObject::GetComponentInChildren(const TypeInfo &inType, bool inIncludeInactive) const {
    // An inactive object hides its whole subtree, its own components included, so a search started
    // on one returns null unless inactive objects are asked for.
    if (!inIncludeInactive && !mActiveInHierarchy) return nullptr;
    if (Component *c = GetComponent(inType)) return c;
    for (Transform *t : mTransform->children())
        if (Component *c = t->gameObject()->GetComponentInChildren(inType, inIncludeInactive)) return c;
    return nullptr;
}

// The lists are walked in place, so inVisit must not add or remove components or children of the
// objects being visited.
void GameObject::ForEachInChildren(const TypeInfo &inType, bool inIncludeInactive,
                                   const std::function<void(Component *)> &inVisit) const {
    if (!inIncludeInactive && !mActiveInHierarchy) return;
    for (auto &c : mComponents)
        if (c->GetType().IsA(inType)) inVisit(c.get());
    for (Transform *t : mTransform->children()) t->gameObject()->ForEachInChildren(inType, inIncludeInactive, inVisit);
}

// The size is read again on each pass, so a behaviour added by an operation receives the message
// too.
bool GameObject::SendToComponents(std::string_view inOperation, const Value &inArg) {
    bool any = false;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component *c = mComponents[i].get();
        if (!c->GetType().isBehaviour) continue;
        if (const OpInfo *op = c->GetType().FindOp(inOperation)) {
            any = true;
            op->invoke(c, inArg);
        }
    }
    return any;
}

void GameObject::SendMessage(std::string_view inOperation, const Value &inArg, bool inRequireReceiver) {
    if (!SendToComponents(inOperation, inArg) && inRequireReceiver)
        Log::Error("SendMessage {} has no receiver on '{}'", inOperation, mName);
}

// The active tree is collected before anything is sent, so receivers cannot disturb the walk. An
// object deactivated by an earlier receiver still gets the message; a destroyed one is skipped
// through its Ref.
void GameObject::BroadcastMessage(std::string_view inOperation, const Value &inArg, bool inRequireReceiver) {
    bool any = false;
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject *> stack{this};
    while (!stack.empty()) {
        GameObject *g = stack.back();
        stack.pop_back();
        if (!g->mActiveInHierarchy) continue;
        tree.emplace_back(g);
        auto &kids = g->mTransform->children();
        // Reverse order puts the first child on top of the stack: with children A and B, all of
        // A's subtree comes before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (auto &r : tree)
        if (GameObject *g = r.Get()) any |= g->SendToComponents(inOperation, inArg);
    if (!any && inRequireReceiver) Log::Error("BroadcastMessage {} has no receiver under '{}'", inOperation, mName);
}

// Unlike BroadcastMessage, this does not test for activity, so inactive ancestors receive the
// message as well.
void GameObject::SendMessageUpwards(std::string_view inOperation, const Value &inArg, bool inRequireReceiver) {
    std::vector<Ref<GameObject>> chain;
    for (Transform *t = mTransform; t; t = t->parent()) chain.emplace_back(t->gameObject());
    bool any = false;
    // Handles: a receiver may destroy objects of the chain.
    for (auto &r : chain)
        if (GameObject *g = r.Get()) any |= g->SendToComponents(inOperation, inArg);
    if (!any && inRequireReceiver) Log::Error("SendMessageUpwards {} has no receiver above '{}'", inOperation, mName);
}

} // namespace eng
