/*
 * Stores callbacks and runs them in list order. Object targets go through a fixed set of
 * operations, component targets through their type's operation table, and each Add overload fills
 * just one of the two target references.
 */
#include "engine/core/BoundAction.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

// Keep this in step with InvokeGameObjectOperation: a name accepted here but not handled there
// would do nothing when invoked, since Invoke ignores the returned bool.
bool IsGameObjectOperation(std::string_view inOp) { return inOp == "SetActive"; }

bool InvokeGameObjectOperation(GameObject *ioTarget, std::string_view inOp, const Value &inArg) {
    if (inOp == "SetActive") {
        ioTarget->SetActive(inArg.AsBool());
        return true;
    }
    return false;
}

void BoundAction::Add(GameObject *inTarget, std::string inOp, Value inArg) {
    BoundCall c;
    c.targetObject = inTarget;
    c.op = std::move(inOp);
    c.arg = std::move(inArg);
    calls.push_back(std::move(c));
}

void BoundAction::Add(Component *inTarget, std::string inOp, Value inArg) {
    BoundCall c;
    c.targetComponent = inTarget;
    c.op = std::move(inOp);
    c.arg = std::move(inArg);
    calls.push_back(std::move(c));
}

void BoundAction::Invoke() const {
    // Index loop over a list that a callback could change (by reloading its owner's data).
    for (size_t i = 0; i < calls.size(); ++i) {
        const BoundCall &call = calls[i];
        // Targets are resolved anew on each run; when neither reference yields one, the call is
        // skipped.
        if (GameObject *go = call.targetObject.Get()) {
            InvokeGameObjectOperation(go, call.op, call.arg);
        } else if (Component *c = call.targetComponent.Get()) {
            if (const OpInfo *op = c->GetType().FindOp(call.op)) op->invoke(c, call.arg);
        }
    }
}

} // namespace eng
