// Run-time type information for components and plain records.
//
// Each component type has one TypeInfo: its name (as scene files spell it), its base type, a factory,
// its serialised fields and its by-name operations. The same table serves scene loading, cloning,
// saving, validation, messages, delayed calls and bound callbacks. Fields and operations are declared
// in the type's `Reflect(TypeBuilder<T>&)` (see Reflection.h); a type sees its bases' entries too.
// How a field's value is read from and written to data is the business of its FieldType (FieldType.h)
// and of FieldCodec.cpp: nothing here, nor in the headers behaviour code includes, sees JSON.
#pragma once

#include "engine/core/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
struct FieldType;
template <class T> class TypeBuilder;
template <class R> class RecordBuilder;

enum Hook : unsigned { HookFixedUpdate = 1, HookUpdate = 2, HookLateUpdate = 4, HookOnGUI = 8 };
inline constexpr int kHookCount = 4;

/// What kind of argument a by-name operation takes.
enum class ArgKind { None, Bool, Int, Float, String, Object };

/// One serialised field: its name in data, the kind of value it holds and where it sits in its owner.
struct FieldInfo {
    std::string name;
    const FieldType *type = nullptr;
    /// The field inside an owner (a component or a record), found through `member`.
    void *(*access)(void *ioOwner, const FieldInfo &inField) = nullptr;
    /// The C++ member pointer, stored as bytes so that one FieldInfo type serves every field type.
    alignas(void *) unsigned char member[2 * sizeof(void *)] = {};

    void *In(void *ioOwner) const { return access(ioOwner, *this); }
    const void *In(const void *inOwner) const { return access(const_cast<void *>(inOwner), *this); }

    /// The values data may give this field (declared with `.Range(min, max)`): every number in its value
    /// (each coordinate of a vector, each entry of a list) must lie within, or the data is refused. The
    /// default admits every finite number.
    double minValue = -1.0e300, maxValue = 1.0e300;
    bool HasRange() const { return minValue > -1.0e300 || maxValue < 1.0e300; }
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component *ioTarget, const Value &inArg)> invoke;
};

/// Fields of a plain record (a struct embedded in a component field).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo *FindField(std::string_view inName) const;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo *base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;  // own fields only
    std::vector<OpInfo> ops;        // own operations only
    bool isBehaviour = false;
    /// Which per-frame entry points the type overrides (HookFixedUpdate...): only those behaviours
    /// are visited in each phase, so scenery with no per-frame code costs nothing per frame.
    unsigned hooks = 0;
    /// Only one component of this type per object (Transform, Rigidbody).
    bool unique = false;

    bool IsA(const TypeInfo &inOther) const {
        for (const TypeInfo *t = this; t; t = t->base)
            if (t == &inOther) return true;
        return false;
    }
    /// Looks through this type and its bases, most derived first.
    const OpInfo *FindOp(std::string_view inName) const;
    const FieldInfo *FindField(std::string_view inName) const;
    /// Fields of the whole chain, base first, in declaration order.
    std::vector<const FieldInfo *> AllFields() const;
    /// Whether the TypeRegistry holds this type (components of other types cannot be made).
    bool IsRegistered() const { return mRegistered; }

private:
    friend class TypeRegistry;
    mutable bool mRegistered = false;
};

/// Every registered component type, by name.
///
/// Each library lists its types in one explicit function (RegisterCoreTypes, RegisterPhysicsTypes,
/// ..., RegisterGameRideTypes; RegisterGame calls the game's) that the program, test fixtures,
/// benchmarks and tools call at start-up before any object is made; each also registers the
/// libraries it builds on. Adding a type twice
/// is harmless, so the functions may run any number of times. Scene data naming a type that is not
/// registered is a load error, and making a component of one is an assertion failure.
class TypeRegistry {
public:
    static void Add(const TypeInfo &inType);
    template <class T> static void Add() { Add(T::StaticType()); }
    static const TypeInfo *Find(std::string_view inName);
    static std::vector<const TypeInfo *> All();
};

} // namespace eng
