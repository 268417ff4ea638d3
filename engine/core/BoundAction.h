// BoundAction: a list of callbacks bound in scene data (target, operation name, optional argument).
//
// In data: [{"target": 12, "op": "SetActive", "arg": true}, {"target": 7, "component": "Fader",
// "op": "StartFade"}]. The target id names an object or a component of the same file; an argument is
// a bool, a number, a text or {"object": id} (an object or component of the same file, for operations
// that take one, such as "the button that was pressed"). For an object
// target the operation is either one of the object's own ("SetActive") or that of the first component
// on it that has it (or the named "component"). Unknown operations are load errors, so a scene that
// loads has callbacks that can run. A callback whose target has been destroyed is skipped.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <string>
#include <vector>

namespace eng {

class Component;
class GameObject;

struct BoundCall {
    Ref<GameObject> targetObject;  // set for object operations ("SetActive")
    Ref<Component> targetComponent;
    std::string op;
    Value arg;
};

class BoundAction {
public:
    void Invoke() const;
    void Add(GameObject *inTarget, std::string inOp, Value inArg = {});
    void Add(Component *inTarget, std::string inOp, Value inArg = {});
    bool Empty() const { return calls.empty(); }

    std::vector<BoundCall> calls;
};

/// Operations every GameObject answers in bound callbacks.
bool InvokeGameObjectOperation(GameObject *ioTarget, std::string_view inOp, const Value &inArg);
bool IsGameObjectOperation(std::string_view inOp);

} // namespace eng
