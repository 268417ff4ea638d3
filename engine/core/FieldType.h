// FieldType: what kind of value a serialised field holds, as a small table of plain functions.
//
// Every C++ type a component field may have maps to one constant FieldType: the scalars to shared
// constants, the generic kinds (enums, Ref<T>, asset references, std::vector, std::array, records) to
// one table per instantiation whose entries only touch the C++ value (read an enum as int, point a
// Ref at an object, resize a list, reach an element). Reading and writing data is done once, for
// every kind, in FieldCodec.cpp. So a behaviour's `Reflect` instantiates a few tiny functions per
// field type and never the JSON library.
//
// Supported: bool, int, float, double, std::string, Vec2/3/4, Quat, Color, AnimationCurve,
// BoundAction, enums (see EnumNames.h), Ref<T> to objects and components, asset references (a
// `path`, `bool Resolve(std::string *outError)` and a `kAssetKind` name), std::vector / std::array of
// any of these, and plain records with `static void Reflect(RecordBuilder<R>&)`. Any other type fails
// to compile at the `Field` that names it.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class AnimationCurve;
class BoundAction;
class GameObject;
struct RecordInfo;

enum class FieldKind : uint8_t {
    Bool, Int, Float, Double, String, Vec2, Vec3, Vec4, Quat, Color, Curve, Callbacks,
    Enum, Reference, Asset, List, Array, Record
};

/// What a reference field accepts: any object, a GameObject (a component id means its object), or a
/// component of one type (an object id means that object's component of the type).
enum class ReferenceKind : uint8_t { Object, GameObject, Component };

struct FieldType {
    FieldKind kind;
    /// Human-readable, for messages and type descriptions ("float", "list", "prefab").
    const char *name;

    // Enum
    int (*getInt)(const void *inValue) = nullptr;
    void (*setInt)(void *ioValue, int inInt) = nullptr;
    /// Null for an enum without names; else the name of the value (null when it has none).
    const char *(*getName)(const void *inValue) = nullptr;
    bool (*setName)(void *ioValue, std::string_view inName) = nullptr;

    // Reference
    ReferenceKind referenceKind = ReferenceKind::Object;
    const TypeInfo &(*componentType)() = nullptr;
    Object *(*getObject)(const void *inValue) = nullptr;
    void (*setObject)(void *ioValue, Object *inObject) = nullptr;

    // Asset
    void (*resetAsset)(void *ioValue) = nullptr;
    std::string &(*assetPath)(void *ioValue) = nullptr;
    bool (*resolveAsset)(void *ioValue, std::string *outError) = nullptr;

    // List and Array
    const FieldType &(*element)() = nullptr;
    size_t fixedCount = 0;  // Array
    size_t (*count)(const void *inValue) = nullptr;
    void (*clearAndResize)(void *ioValue, size_t inCount) = nullptr;  // List
    void *(*at)(void *ioValue, size_t inIndex) = nullptr;

    // Record
    const RecordInfo &(*record)() = nullptr;
};

template <class R> const RecordInfo &RecordType();
template <class F> const FieldType &FieldTypeOf();

/// Asset reference fields (PrefabRef, clip and texture references) share one protocol: a content
/// `path` and `bool Resolve(std::string *outError)`, checked when the data is read. Most kinds load
/// their asset there; one that is loaded when first used (LazyPrefabRef) checks what it can without
/// opening the file.
template <class A>
concept AssetReference = requires(A a, std::string *e) {
    { a.path } -> std::convertible_to<std::string>;
    { a.Resolve(e) } -> std::convertible_to<bool>;
    A::kAssetKind;
};

template <class R>
concept ReflectedRecord = std::is_class_v<R> && requires(RecordBuilder<R> &b) { R::Reflect(b); };

namespace detail {

inline constexpr FieldType kBoolField{FieldKind::Bool, "bool"};
inline constexpr FieldType kIntField{FieldKind::Int, "int"};
inline constexpr FieldType kFloatField{FieldKind::Float, "float"};
inline constexpr FieldType kDoubleField{FieldKind::Double, "double"};
inline constexpr FieldType kStringField{FieldKind::String, "string"};
inline constexpr FieldType kVec2Field{FieldKind::Vec2, "vector2"};
inline constexpr FieldType kVec3Field{FieldKind::Vec3, "vector3"};
inline constexpr FieldType kVec4Field{FieldKind::Vec4, "vector4"};
/// Rotations are Euler degrees in data.
inline constexpr FieldType kQuatField{FieldKind::Quat, "rotation (Euler degrees)"};
/// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
inline constexpr FieldType kColorField{FieldKind::Color, "colour"};
inline constexpr FieldType kCurveField{FieldKind::Curve, "curve"};
inline constexpr FieldType kCallbacksField{FieldKind::Callbacks, "callbacks"};

template <class E> struct EnumField {
    static int GetInt(const void *v) { return static_cast<int>(*static_cast<const E *>(v)); }
    static void SetInt(void *v, int i) { *static_cast<E *>(v) = static_cast<E>(i); }
    static const char *GetName(const void *v) {
        for (auto &[name, value] : EnumNames<E>::Get())
            if (value == *static_cast<const E *>(v)) return name;
        return nullptr;
    }
    static bool SetName(void *v, std::string_view s) {
        for (auto &[name, value] : EnumNames<E>::Get())
            if (s == name) {
                *static_cast<E *>(v) = value;
                return true;
            }
        return false;
    }
    static constexpr FieldType Make() {
        FieldType t{FieldKind::Enum, "enum"};
        t.getInt = &GetInt;
        t.setInt = &SetInt;
        if constexpr (NamedEnum<E>) {
            t.getName = &GetName;
            t.setName = &SetName;
        }
        return t;
    }
    static constexpr FieldType kType = Make();
};

template <class T> struct ReferenceField {
    static Object *GetObject(const void *v) { return static_cast<const Ref<T> *>(v)->Get(); }
    static void SetObject(void *v, Object *o) { *static_cast<Ref<T> *>(v) = static_cast<T *>(o); }
    static constexpr FieldType Make() {
        FieldType t{FieldKind::Reference, "reference"};
        t.getObject = &GetObject;
        t.setObject = &SetObject;
        if constexpr (std::is_same_v<T, GameObject>) {
            t.referenceKind = ReferenceKind::GameObject;
        } else if constexpr (std::is_same_v<T, Object>) {
            t.referenceKind = ReferenceKind::Object;
        } else {
            t.referenceKind = ReferenceKind::Component;
            t.componentType = &T::StaticType;
        }
        return t;
    }
    static constexpr FieldType kType = Make();
};

template <class A> struct AssetField {
    static void Reset(void *v) { *static_cast<A *>(v) = A{}; }
    static std::string &Path(void *v) { return static_cast<A *>(v)->path; }
    static bool Resolve(void *v, std::string *e) { return static_cast<A *>(v)->Resolve(e); }
    static constexpr FieldType Make() {
        FieldType t{FieldKind::Asset, A::kAssetKind};
        t.resetAsset = &Reset;
        t.assetPath = &Path;
        t.resolveAsset = &Resolve;
        return t;
    }
    static constexpr FieldType kType = Make();
};

template <class V> struct ListField;
template <class T> struct ListField<std::vector<T>> {
    static size_t Count(const void *v) { return static_cast<const std::vector<T> *>(v)->size(); }
    static void ClearAndResize(void *v, size_t n) {
        auto &list = *static_cast<std::vector<T> *>(v);
        list.clear();
        list.resize(n);
    }
    static void *At(void *v, size_t i) { return &(*static_cast<std::vector<T> *>(v))[i]; }
    static constexpr FieldType Make() {
        FieldType t{FieldKind::List, "list"};
        t.element = &FieldTypeOf<T>;
        t.count = &Count;
        t.clearAndResize = &ClearAndResize;
        t.at = &At;
        return t;
    }
    static constexpr FieldType kType = Make();
};

/// Fixed-size arrays accept shorter lists (missing entries keep their values).
template <class V> struct ArrayField;
template <class T, size_t N> struct ArrayField<std::array<T, N>> {
    static size_t Count(const void *) { return N; }
    static void *At(void *v, size_t i) { return &(*static_cast<std::array<T, N> *>(v))[i]; }
    static constexpr FieldType Make() {
        FieldType t{FieldKind::Array, "array"};
        t.element = &FieldTypeOf<T>;
        t.fixedCount = N;
        t.count = &Count;
        t.at = &At;
        return t;
    }
    static constexpr FieldType kType = Make();
};

template <class R> struct RecordField {
    static constexpr FieldType Make() {
        FieldType t{FieldKind::Record, "record"};
        t.record = &RecordType<R>;
        return t;
    }
    static constexpr FieldType kType = Make();
};

template <class T> inline constexpr bool kIsRef = false;
template <class T> inline constexpr bool kIsRef<Ref<T>> = true;
template <class T> inline constexpr bool kIsVector = false;
template <class T> inline constexpr bool kIsVector<std::vector<T>> = true;
template <class T> inline constexpr bool kIsArray = false;
template <class T, size_t N> inline constexpr bool kIsArray<std::array<T, N>> = true;
template <class T> inline constexpr bool kUnsupported = false;
template <class T> struct RefTarget;
template <class T> struct RefTarget<Ref<T>> {
    using Type = T;
};

} // namespace detail

template <class F> const FieldType &FieldTypeOf() {
    using namespace detail;
    if constexpr (std::is_same_v<F, bool>) return kBoolField;
    else if constexpr (std::is_same_v<F, int>) return kIntField;
    else if constexpr (std::is_same_v<F, float>) return kFloatField;
    else if constexpr (std::is_same_v<F, double>) return kDoubleField;
    else if constexpr (std::is_same_v<F, std::string>) return kStringField;
    else if constexpr (std::is_same_v<F, Vec2>) return kVec2Field;
    else if constexpr (std::is_same_v<F, Vec3>) return kVec3Field;
    else if constexpr (std::is_same_v<F, Vec4>) return kVec4Field;
    else if constexpr (std::is_same_v<F, Quat>) return kQuatField;
    else if constexpr (std::is_same_v<F, Color>) return kColorField;
    else if constexpr (std::is_same_v<F, AnimationCurve>) return kCurveField;
    else if constexpr (std::is_same_v<F, BoundAction>) return kCallbacksField;
    else if constexpr (std::is_enum_v<F>) return EnumField<F>::kType;
    else if constexpr (kIsRef<F>) return ReferenceField<typename RefTarget<F>::Type>::kType;
    else if constexpr (kIsVector<F>) return ListField<F>::kType;
    else if constexpr (kIsArray<F>) return ArrayField<F>::kType;
    else if constexpr (AssetReference<F>) return AssetField<F>::kType;
    else if constexpr (ReflectedRecord<F>) return RecordField<F>::kType;
    else static_assert(kUnsupported<F>, "this type cannot be a reflected field (see FieldType.h)");
}

} // namespace eng
