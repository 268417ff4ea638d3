// Ref<T>: a generational handle to a game object or component.
//
// A Ref never dangles: once its object is destroyed (at the end of the frame in which Destroy was
// called) it reads as empty. Hold Refs in fields; use raw pointers only for the duration of a call.
#pragma once

#include "engine/core/Object.h"

#include <type_traits>

namespace eng {

template <class T> class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T *inObject) : mId(inObject ? inObject->GetId() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>> Ref(const Ref<U> &inOther) : Ref(inOther.Get()) {}

    /// The object, or null when it was never set or has been destroyed.
    T *Get() const { return static_cast<T *>(ObjectTable::Resolve(mId)); }
    T *operator->() const { return Get(); }
    T &operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }

    ObjectId GetId() const { return mId; }
    bool operator==(const Ref &o) const { return mId == o.mId; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T *o) const { return Get() == o; }

private:
    ObjectId mId;
};

} // namespace eng
