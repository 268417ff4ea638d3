// Declaring fields and operations of component types, and the JSON codecs behind them.
//
// In a component's .cpp:
//
//     ENG_DEFINE_COMPONENT(KestTimer)
//     void KestTimer::Reflect(TypeBuilder<KestTimer> &t) {
//         t.Field("totalSeconds", &KestTimer::totalSeconds);
//         t.Op("StartTimer", &KestTimer::StartTimer);
//     }
//
// Supported field types: bool, int, float, double, std::string, Vec2/3/4, Quat (Euler degrees in
// data), Color, enums (integer, or a name when EnumNames<E> is specialised), Ref<T> to objects and
// components (an id within the file), asset references, std::vector / std::array of any of these,
// plain records with their own `static void Reflect(RecordBuilder<R>&)`, AnimationCurve and
// BoundAction. A value of the wrong type throws LoadError, which the scene loader reports with the
// file, object path and field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace eng {

/// A data error while reading a field; `what()` names the problem, `path` the field inside the value.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string &inMessage, std::string inPath = {})
        : std::runtime_error(inMessage), path(std::move(inPath)) {}
    std::string path;
};

/// Resolves references while fields are read.
class LoadContext {
public:
    /// Objects and components of the file being read, by their "id".
    std::unordered_map<int64_t, Object *> locals;
    /// Content path of the file (for messages and relative asset paths).
    std::string file;
    /// Whether `{"$handle": [index, generation]}` references to live objects are accepted (clones).
    bool allowHandles = false;

    Object *Resolve(const Json &inRef) const;
};

/// Assigns local ids while fields are written.
class SaveContext {
public:
    std::unordered_map<const Object *, int64_t> locals;
    Json Reference(const Object *inObject) const;
};

template <class E> struct EnumNames {
    // Specialise with: static std::span<const std::pair<const char *, E>> Get();
};
template <class E>
concept NamedEnum = requires { EnumNames<E>::Get(); };

template <class T, class Enable = void> struct Codec;

// --- scalar codecs -------------------------------------------------------------------------------

namespace detail {
/// "a" + "b" -> "a.b"; "a" + "[2].c" -> "a[2].c".
inline std::string JoinPath(const std::string &inHead, const std::string &inTail) {
    if (inTail.empty()) return inHead;
    return inTail[0] == '[' ? inHead + inTail : inHead + "." + inTail;
}
[[noreturn]] void ThrowType(const char *inExpected, const Json &inGot);
float ReadFloat(const Json &inJson);
std::string JsonTypeName(const Json &inJson);
} // namespace detail

template <> struct Codec<bool> {
    static const char *Name() { return "bool"; }
    static void Load(const Json &j, bool &v, LoadContext &) {
        if (!j.is_boolean()) detail::ThrowType("a bool", j);
        v = j.get<bool>();
    }
    static Json Save(const bool &v, SaveContext &) { return v; }
};
template <> struct Codec<int> {
    static const char *Name() { return "int"; }
    static void Load(const Json &j, int &v, LoadContext &) {
        if (!j.is_number_integer()) detail::ThrowType("an integer", j);
        v = j.get<int>();
    }
    static Json Save(const int &v, SaveContext &) { return v; }
};
template <> struct Codec<float> {
    static const char *Name() { return "float"; }
    static void Load(const Json &j, float &v, LoadContext &) { v = detail::ReadFloat(j); }
    static Json Save(const float &v, SaveContext &) { return v; }
};
template <> struct Codec<double> {
    static const char *Name() { return "double"; }
    static void Load(const Json &j, double &v, LoadContext &) {
        if (!j.is_number()) detail::ThrowType("a number", j);
        v = j.get<double>();
    }
    static Json Save(const double &v, SaveContext &) { return v; }
};
template <> struct Codec<std::string> {
    static const char *Name() { return "string"; }
    static void Load(const Json &j, std::string &v, LoadContext &) {
        if (!j.is_string()) detail::ThrowType("a string", j);
        v = j.get<std::string>();
    }
    static Json Save(const std::string &v, SaveContext &) { return v; }
};

template <class V, int N> struct FloatTupleCodec {
    static void Load(const Json &j, V &v, LoadContext &, const char *inName) {
        if (!j.is_array() || j.size() != (size_t)N) detail::ThrowType(inName, j);
        float *f = &v.x;
        for (int i = 0; i < N; ++i) f[i] = detail::ReadFloat(j[i]);
    }
    static Json Save(const V &v) {
        const float *f = &v.x;
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(f[i]);
        return a;
    }
};
template <> struct Codec<Vec2> {
    static const char *Name() { return "vector2"; }
    static void Load(const Json &j, Vec2 &v, LoadContext &c) { FloatTupleCodec<Vec2, 2>::Load(j, v, c, "[x, y]"); }
    static Json Save(const Vec2 &v, SaveContext &) { return FloatTupleCodec<Vec2, 2>::Save(v); }
};
template <> struct Codec<Vec3> {
    static const char *Name() { return "vector3"; }
    static void Load(const Json &j, Vec3 &v, LoadContext &c) { FloatTupleCodec<Vec3, 3>::Load(j, v, c, "[x, y, z]"); }
    static Json Save(const Vec3 &v, SaveContext &) { return FloatTupleCodec<Vec3, 3>::Save(v); }
};
template <> struct Codec<Vec4> {
    static const char *Name() { return "vector4"; }
    static void Load(const Json &j, Vec4 &v, LoadContext &c) { FloatTupleCodec<Vec4, 4>::Load(j, v, c, "[x, y, z, w]"); }
    static Json Save(const Vec4 &v, SaveContext &) { return FloatTupleCodec<Vec4, 4>::Save(v); }
};
/// Rotations are Euler degrees in data.
template <> struct Codec<Quat> {
    static const char *Name() { return "rotation (Euler degrees)"; }
    static void Load(const Json &j, Quat &v, LoadContext &c) {
        Vec3 e;
        Codec<Vec3>::Load(j, e, c);
        v = Quat::Euler(e);
    }
    static Json Save(const Quat &v, SaveContext &c) { return Codec<Vec3>::Save(v.EulerAngles(), c); }
};
/// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <> struct Codec<Color> {
    static const char *Name() { return "colour"; }
    static void Load(const Json &j, Color &v, LoadContext &c);
    static Json Save(const Color &v, SaveContext &) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char *Name() { return "enum"; }
    static void Load(const Json &j, E &v, LoadContext &) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                for (auto &[name, value] : EnumNames<E>::Get())
                    if (s == name) {
                        v = value;
                        return;
                    }
                throw LoadError("unknown enum value \"" + s + "\"");
            }
        }
        detail::ThrowType("an enum value", j);
    }
    static Json Save(const E &v, SaveContext &) {
        if constexpr (NamedEnum<E>) {
            for (auto &[name, value] : EnumNames<E>::Get())
                if (value == v) return name;
        }
        return static_cast<int>(v);
    }
};

class AnimationCurve;
class BoundAction;
template <> struct Codec<AnimationCurve> {
    static const char *Name() { return "curve"; }
    static void Load(const Json &j, AnimationCurve &v, LoadContext &c);
    static Json Save(const AnimationCurve &v, SaveContext &c);
};
template <> struct Codec<BoundAction> {
    static const char *Name() { return "callbacks"; }
    static void Load(const Json &j, BoundAction &v, LoadContext &c);
    static Json Save(const BoundAction &v, SaveContext &c);
};

// --- references ----------------------------------------------------------------------------------

namespace detail {
/// Turns a resolved object into the wanted kind: a GameObject, a Transform or a component type.
Object *CoerceReference(Object *inObject, const TypeInfo *inWantComponent, bool inWantGameObject);
} // namespace detail

template <class T> struct Codec<Ref<T>> {
    static const char *Name() { return "reference"; }
    static void Load(const Json &j, Ref<T> &v, LoadContext &c) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        Object *o = c.Resolve(j);
        if constexpr (std::is_same_v<T, GameObject>) {
            v = static_cast<GameObject *>(detail::CoerceReference(o, nullptr, true));
        } else if constexpr (std::is_same_v<T, Object>) {
            v = o;
        } else {
            v = static_cast<T *>(detail::CoerceReference(o, &T::StaticType(), false));
        }
    }
    static Json Save(const Ref<T> &v, SaveContext &c) { return c.Reference(v.Get()); }
};

// --- asset references ----------------------------------------------------------------------------

/// Asset reference fields (PrefabRef, clip and texture references) share one protocol: a content
/// `path` and `bool Resolve(std::string *outError)`, checked when the data is read.
template <class A>
concept AssetReference = requires(A a, std::string *e) {
    { a.path } -> std::convertible_to<std::string>;
    { a.Resolve(e) } -> std::convertible_to<bool>;
    A::kAssetKind;
};

template <AssetReference A> struct Codec<A> {
    static const char *Name() { return A::kAssetKind; }
    static void Load(const Json &j, A &v, LoadContext &) {
        v = A{};
        if (j.is_null()) return;
        if (!j.is_string()) detail::ThrowType("an asset path", j);
        v.path = j.get<std::string>();
        if (v.path.empty()) return;
        std::string err;
        if (!v.Resolve(&err)) throw LoadError(std::string("cannot load ") + A::kAssetKind + " \"" + v.path + "\"" + (err.empty() ? "" : ": " + err));
    }
    static Json Save(const A &v, SaveContext &) { return v.path.empty() ? Json() : Json(v.path); }
};

// --- containers ----------------------------------------------------------------------------------

template <class T> struct Codec<std::vector<T>> {
    static const char *Name() { return "list"; }
    static void Load(const Json &j, std::vector<T> &v, LoadContext &c) {
        if (!j.is_array()) detail::ThrowType("a list", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::Load(j[i], v[i], c);
            } catch (LoadError &e) {
                throw LoadError(e.what(), detail::JoinPath("[" + std::to_string(i) + "]", e.path));
            }
        }
    }
    static Json Save(const std::vector<T> &v, SaveContext &c) {
        Json a = Json::array();
        for (const T &e : v) a.push_back(Codec<T>::Save(e, c));
        return a;
    }
};
/// Fixed-size arrays accept shorter lists (missing entries keep their defaults).
template <class T, size_t N> struct Codec<std::array<T, N>> {
    static const char *Name() { return "array"; }
    static void Load(const Json &j, std::array<T, N> &v, LoadContext &c) {
        if (!j.is_array() || j.size() > N) detail::ThrowType("a list of at most N entries", j);
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::Load(j[i], v[i], c);
            } catch (LoadError &e) {
                throw LoadError(e.what(), detail::JoinPath("[" + std::to_string(i) + "]", e.path));
            }
        }
    }
    static Json Save(const std::array<T, N> &v, SaveContext &c) {
        Json a = Json::array();
        for (const T &e : v) a.push_back(Codec<T>::Save(e, c));
        return a;
    }
};

// --- fields --------------------------------------------------------------------------------------

template <class Owner, class F> FieldInfo MakeField(const char *inName, F Owner::*inMember) {
    FieldInfo f;
    f.name = inName;
    f.typeName = Codec<F>::Name();
    f.load = [inMember](void *obj, const Json &j, LoadContext &c) { Codec<F>::Load(j, static_cast<Owner *>(obj)->*inMember, c); };
    f.save = [inMember](const void *obj, SaveContext &c) { return Codec<F>::Save(static_cast<const Owner *>(obj)->*inMember, c); };
    return f;
}

/// Reads every key of a JSON object into fields; unknown keys are errors.
void LoadFields(void *ioTarget, const std::vector<const FieldInfo *> &inFields, const Json &inJson, LoadContext &ioCtx,
                const char *inSkipKeys[] = nullptr);
Json SaveFields(const void *inTarget, const std::vector<const FieldInfo *> &inFields, SaveContext &ioCtx);

template <class R> class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo &ioInfo) : mInfo(ioInfo) {}
    template <class F, class C> RecordBuilder &Field(const char *inName, F C::*inMember) {
        static_assert(std::is_base_of_v<C, R>);
        mInfo.fields.push_back(MakeField<R, F>(inName, static_cast<F R::*>(inMember)));
        return *this;
    }

private:
    RecordInfo &mInfo;
};

template <class R> const RecordInfo &RecordType() {
    static RecordInfo sInfo = [] {
        RecordInfo info;
        RecordBuilder<R> b(info);
        R::Reflect(b);
        return info;
    }();
    return sInfo;
}

template <class R> struct Codec<R, std::enable_if_t<std::is_class_v<R> && requires(RecordBuilder<R> &b) { R::Reflect(b); }>> {
    static const char *Name() { return "record"; }
    static void Load(const Json &j, R &v, LoadContext &c) {
        if (!j.is_object()) detail::ThrowType("an object", j);
        std::vector<const FieldInfo *> fields;
        for (const FieldInfo &f : RecordType<R>().fields) fields.push_back(&f);
        LoadFields(&v, fields, j, c);
    }
    static Json Save(const R &v, SaveContext &c) {
        std::vector<const FieldInfo *> fields;
        for (const FieldInfo &f : RecordType<R>().fields) fields.push_back(&f);
        return SaveFields(&v, fields, c);
    }
};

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

/// Defines Type::StaticType() and registers the type under its class name.
#define ENG_DEFINE_COMPONENT(Type) ENG_DEFINE_COMPONENT_NAMED(Type, #Type)
#define ENG_DEFINE_COMPONENT_NAMED(Type, NameText)                                                                \
    const ::eng::TypeInfo &Type::StaticType() {                                                                   \
        static const ::eng::TypeInfo sInfo = ::eng::BuildTypeInfo<Type>(NameText, &Type::Super::StaticType());    \
        return sInfo;                                                                                             \
    }                                                                                                             \
    static const bool ENG_CONCAT(sRegistered_, __LINE__) = (::eng::TypeRegistry::Add(Type::StaticType()), true);

#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)
