/*
 * Register gives an object its id, and the destructor takes it out of the table if it still has
 * one.
 */
#include "engine/core/Object.h"

#include "engine/core/Assert.h"

namespace eng {

Object::~Object() {
    if (!mId.IsNull()) ObjectTable::Unregister(this);
}

constinit SlotPool<Object *, ObjectId> ObjectTable::sPool;

ObjectId ObjectTable::Register(Object *inObject) {
    ENG_ASSERT(inObject && inObject->mId.IsNull(), "object registered twice");
    inObject->mId = Pool().Add(inObject);
    return inObject->mId;
}

void ObjectTable::Unregister(Object *inObject) {
    ObjectId id = inObject->mId;
    // A stale id must not remove an entry that belongs to another object.
    if (Resolve(id) != inObject) return;
    Pool().Remove(id);
    inObject->mId = {};
}

} // namespace eng
