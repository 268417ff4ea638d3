// Base of everything that lives in the engine's object table: game objects and components.
//
// Every object gets an `ObjectId` (slot index + generation) when it is registered. A handle (`Ref<T>`)
// stores only the id, so a handle to a destroyed object reads as empty instead of dangling. Ids are
// never reused with the same generation. The table is process-wide and main-thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct ObjectId {
    uint32_t index = 0;  // 0 is the null id
    uint32_t generation = 0;
    constexpr bool IsNull() const { return index == 0; }
    constexpr bool operator==(const ObjectId &) const = default;
};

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

/// Slot map from ids to live objects.
class ObjectTable {
public:
    static ObjectId Register(Object *inObject);
    static void Unregister(Object *inObject);
    /// The live object for an id, or null when the id is null or stale.
    static Object *Resolve(ObjectId inId) {
        auto &s = Slots();
        if (inId.index == 0 || inId.index >= s.size()) return nullptr;
        const Slot &slot = s[inId.index];
        return slot.generation == inId.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object *object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot> &Slots();
    static std::vector<uint32_t> &FreeList();
};

} // namespace eng
