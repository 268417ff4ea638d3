#include "engine/core/Object.h"

#include "engine/core/Assert.h"

namespace eng {

Object::~Object() {
    if (!mId.IsNull()) ObjectTable::Unregister(this);
}

std::vector<ObjectTable::Slot> &ObjectTable::Slots() {
    static std::vector<Slot> sSlots(1);  // slot 0 stays empty: the null id
    return sSlots;
}

std::vector<uint32_t> &ObjectTable::FreeList() {
    static std::vector<uint32_t> sFree;
    return sFree;
}

ObjectId ObjectTable::Register(Object *inObject) {
    ENG_ASSERT(inObject && inObject->mId.IsNull(), "object registered twice");
    auto &slots = Slots();
    auto &free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = (uint32_t)slots.size();
        slots.push_back({});
    }
    slots[index].object = inObject;
    inObject->mId = {index, slots[index].generation};
    return inObject->mId;
}

void ObjectTable::Unregister(Object *inObject) {
    auto &slots = Slots();
    ObjectId id = inObject->mId;
    if (id.IsNull() || id.index >= slots.size() || slots[id.index].object != inObject) return;
    slots[id.index].object = nullptr;
    if (++slots[id.index].generation == 0) slots[id.index].generation = 1;
    FreeList().push_back(id.index);
    inObject->mId = {};
}

size_t ObjectTable::LiveCount() {
    auto &slots = Slots();
    return slots.size() - 1 - FreeList().size();
}

} // namespace eng
