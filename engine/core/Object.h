// Base of everything that lives in the engine's object table: game objects and components.
//
// Every object gets an `ObjectId` (a Handle: slot + generation, zero is null) when it is registered.
// A `Ref<T>` stores only the id, so a handle to a destroyed object reads as empty instead of
// dangling. Ids are never reused with the same generation. The table is process-wide and main-thread
// only.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SlotPool.h"

#include <cstddef>
#include <cstdint>

namespace eng {

class Object;
using ObjectId = Handle<Object>;

class Object {
public:
    Object() = default;
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    virtual ~Object();

    ObjectId GetId() const { return mId; }

private:
    friend class ObjectTable;
    ObjectId mId;
};

/// Slot pool from ids to live objects.
class ObjectTable {
public:
    static ObjectId Register(Object *inObject);
    static void Unregister(Object *inObject);
    /// The live object for an id, or null when the id is null or stale.
    static Object *Resolve(ObjectId inId) {
        Object *const *o = Pool().Get(inId);
        return o ? *o : nullptr;
    }
    static size_t LiveCount() { return Pool().Count(); }

private:
    // Every reference to an object resolves through here, many thousand times a frame: a plain global
    // (constant-initialized, so there is no order of start-up to get wrong and no guard to test on
    // every call) rather than a function's static.
    static SlotPool<Object *, ObjectId> &Pool() { return sPool; }
    static constinit SlotPool<Object *, ObjectId> sPool;
};

} // namespace eng
