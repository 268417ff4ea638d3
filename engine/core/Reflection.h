// Declaring fields and operations of component types.
//
// In a component's .cpp:
//
//     ENG_DEFINE_COMPONENT(KestTimer)
//     void KestTimer::Reflect(TypeBuilder<KestTimer> &t) {
//         t.Field("totalSeconds", &KestTimer::totalSeconds);
//         t.Op("StartTimer", &KestTimer::StartTimer);
//     }
//
// and in its library's RegisterTypes function: TypeRegistry::Add<KestTimer>(). Nothing registers
// from a static initialiser, so libraries link as ordinary archives.
//
// The supported field types are listed in FieldType.h. Reading and writing data (FieldCodec.h) is
// done in one .cpp for every type: this header, which behaviour code includes, never sees the JSON
// library. A value of the wrong type is a load error that the scene loader reports with the file,
// object path and field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FieldType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

// --- fields --------------------------------------------------------------------------------------

namespace detail {
template <class Owner, class F> void *AccessMember(void *ioOwner, const FieldInfo &inField) {
    F Owner::*member;
    std::memcpy(&member, inField.member, sizeof member);
    return &(static_cast<Owner *>(ioOwner)->*member);
}
} // namespace detail

template <class Owner, class F> FieldInfo MakeField(const char *inName, F Owner::*inMember) {
    static_assert(sizeof inMember <= sizeof(FieldInfo::member), "member pointer does not fit FieldInfo::member");
    FieldInfo f;
    f.name = inName;
    f.type = &FieldTypeOf<F>();
    f.access = &detail::AccessMember<Owner, F>;
    std::memcpy(f.member, &inMember, sizeof inMember);
    return f;
}

template <class R> class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo &ioInfo) : mInfo(ioInfo) {}
    template <class F, class C> RecordBuilder &Field(const char *inName, F C::*inMember) {
        static_assert(std::is_base_of_v<C, R>);
        mInfo.fields.push_back(MakeField<R, F>(inName, static_cast<F R::*>(inMember)));
        return *this;
    }
    /// The range of the field declared last (see FieldInfo::minValue).
    RecordBuilder &Range(double inMin, double inMax) {
        mInfo.fields.back().minValue = inMin;
        mInfo.fields.back().maxValue = inMax;
        return *this;
    }

private:
    RecordInfo &mInfo;
};

template <class R> const RecordInfo &RecordType() {
    static const RecordInfo sInfo = [] {
        RecordInfo info;
        RecordBuilder<R> b(info);
        R::Reflect(b);
        return info;
    }();
    return sInfo;
}

// --- operations ----------------------------------------------------------------------------------

namespace detail {
template <class A> struct ArgOf;
template <> struct ArgOf<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <> struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool Get(const Value &v) { return v.AsBool(); }
};
template <> struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int Get(const Value &v) { return v.AsInt(); }
};
template <> struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float Get(const Value &v) { return v.AsFloat(); }
};
template <> struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static const std::string &Get(const Value &v) { return v.AsString(); }
};
template <> struct ArgOf<const std::string &> : ArgOf<std::string> {};
template <> struct ArgOf<std::string_view> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string_view Get(const Value &v) { return v.AsString(); }
};
template <> struct ArgOf<Object *> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Object *Get(const Value &v) { return v.AsObject(); }
};
template <> struct ArgOf<GameObject *> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject *Get(const Value &v) { return dynamic_cast<GameObject *>(v.AsObject()); }
};
} // namespace detail

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo &ioInfo) : mInfo(ioInfo) {}

    template <class F, class C> TypeBuilder &Field(const char *inName, F C::*inMember) {
        static_assert(std::is_base_of_v<C, T>);
        mInfo.fields.push_back(MakeField<T, F>(inName, static_cast<F T::*>(inMember)));
        return *this;
    }
    /// The range of the field declared last: data outside it is refused with the field's name
    /// (physical quantities that would break the simulation, counts that would exhaust memory).
    TypeBuilder &Range(double inMin, double inMax) {
        mInfo.fields.back().minValue = inMin;
        mInfo.fields.back().maxValue = inMax;
        return *this;
    }
    template <class R, class C> TypeBuilder &Op(const char *inName, R (C::*inFn)()) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo op{inName, ArgKind::None, [inFn](Component *c, const Value &) { (static_cast<T *>(c)->*inFn)(); }};
        mInfo.ops.push_back(std::move(op));
        return *this;
    }
    template <class R, class C, class A> TypeBuilder &Op(const char *inName, R (C::*inFn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo op{inName, detail::ArgOf<A>::kind,
                  [inFn](Component *c, const Value &v) { (static_cast<T *>(c)->*inFn)(detail::ArgOf<A>::Get(v)); }};
        mInfo.ops.push_back(std::move(op));
        return *this;
    }
    /// Only one component of this type may sit on an object.
    TypeBuilder &Unique() {
        mInfo.unique = true;
        return *this;
    }

private:
    TypeInfo &mInfo;
};

/// The per-frame entry points a behaviour type overrides, found from the types of its members.
template <class T> constexpr unsigned DetectHooks() {
    unsigned h = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        using Base = void (Behaviour::*)();
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>) h |= HookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), Base>) h |= HookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) h |= HookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), Base>) h |= HookOnGUI;
    }
    return h;
}

template <class T> TypeInfo BuildTypeInfo(const char *inName, const TypeInfo *inBase) {
    TypeInfo info;
    info.name = inName;
    info.base = inBase;
    info.isBehaviour = std::is_base_of_v<Behaviour, T>;
    info.hooks = DetectHooks<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(info);
    T::Reflect(b);
    return info;
}

} // namespace eng

/// Defines Type::StaticType(), named as the class. The type is usable once its library's
/// RegisterTypes function (e.g. RegisterPhysicsTypes) has added it to the TypeRegistry.
#define ENG_DEFINE_COMPONENT(Type) ENG_DEFINE_COMPONENT_NAMED(Type, #Type)
#define ENG_DEFINE_COMPONENT_NAMED(Type, NameText)                                                                \
    const ::eng::TypeInfo &Type::StaticType() {                                                                   \
        static const ::eng::TypeInfo sInfo = ::eng::BuildTypeInfo<Type>(NameText, &Type::Super::StaticType());    \
        return sInfo;                                                                                             \
    }
