/*
 * Converts reflected fields to and from JSON, guided by their FieldType descriptions. LoadFields
 * matches keys to fields and hands each value to LoadValue, which recurses through LoadElements
 * for lists and back into LoadFields for records; SaveFields and SaveValue mirror that path. Bad
 * data throws LoadError where it is found, and enclosing levels catch it, put their own key or
 * index in front and throw again, so the final error carries a path to the value. References go
 * through the context's locals table, so objects must be entered there before the fields that name
 * them are loaded.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/BoundAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>

#include <cmath>
#include <limits>

namespace eng {

namespace detail {

std::string JsonTypeName(const Json &j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

// Throws on every path, and callers rely on it: the Enum case of LoadValue, for one, has no return
// after the call. Long values are cut to 40 characters, 37 of the text plus three dots.
void ThrowType(const char *inExpected, const Json &inGot) {
    std::string got = inGot.dump();
    if (got.size() > 40) got = got.substr(0, 37) + "...";
    throw LoadError(std::string("expected ") + inExpected + ", got " + JsonTypeName(inGot) + " " + got);
}

float ReadFloat(const Json &j) {
    if (!j.is_number()) ThrowType("a number", j);
    // Checked as a double first: a value beyond a float's range would become infinity (or worse,
    // undefined behaviour) on the way and reach physics as such.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        throw LoadError("expected a finite number, got " + j.dump());
    return float(v);
}

// Checks every number at any depth of the value, so a range on a vector or list field applies to
// each of its entries. Strings, bools and nulls are passed over. The list of visited values
// doubles as the work queue and grows while the loop walks it, hence the index instead of
// iterators, which push_back could invalidate.
void CheckRange(const Json &inValue, double inMin, double inMax) {
    // Without recursion: values from memory (clones) have not been through the reader's depth check.
    struct At {
        const Json *value;
        size_t parent;  // index in `seen` of the list or object holding it, or npos
        std::string step;
    };
    std::vector<At> seen{{&inValue, std::string::npos, {}}};
    for (size_t i = 0; i < seen.size(); ++i) {
        const Json &v = *seen[i].value;
        if (v.is_number()) {
            const double x = v.get<double>();
            // Both bounds are inclusive. A NaN fails both comparisons and is therefore refused.
            if (x >= inMin && x <= inMax) continue;
            std::string path;
            // Builds the path backwards from the bad number to the root, whose step is empty. For
            // [1, [2, 9]] with a maximum of 5, the 9 has step "[1]" and its parent also "[1]",
            // giving "[1][1]".
            for (size_t k = i; k != std::string::npos && !seen[k].step.empty(); k = seen[k].parent) path = seen[k].step + path;
            char range[96];
            std::snprintf(range, sizeof range, "from %g to %g", inMin, inMax);
            throw LoadError(v.dump() + " is out of range (" + range + ")", path);
        }
        // Keys directly under the root get no leading dot, deeper ones do: {"a": {"b": 9}} yields
        // "a.b", and [{"a": 9}] yields "[0].a".
        if (v.is_array())
            for (size_t k = 0; k < v.size(); ++k) seen.push_back({&v[k], i, "[" + std::to_string(k) + "]"});
        else if (v.is_object())
            for (auto it = v.begin(); it != v.end(); ++it) seen.push_back({&*it, i, (seen[i].step.empty() && i == 0 ? "" : ".") + it.key()});
    }
}

// Lets data name either a game object or one of its components, whichever the field wants. A
// component given for a game object field becomes its owner; a game object given for a component
// field becomes the matching component on it. inWantComponent may be null only when
// inWantGameObject is true.
Object *CoerceReference(Object *inObject, const TypeInfo *inWantComponent, bool inWantGameObject) {
    if (!inObject) return nullptr;
    auto *go = dynamic_cast<GameObject *>(inObject);
    auto *comp = dynamic_cast<Component *>(inObject);
    if (inWantGameObject) return go ? go : comp->gameObject();
    // A component that already fits is kept as it is. Looking it up through the owner could return
    // a different component of the same type.
    if (comp && comp->GetType().IsA(*inWantComponent)) return comp;
    GameObject *owner = go ? go : comp->gameObject();
    if (Component *c = owner->GetComponent(*inWantComponent)) return c;
    throw LoadError("object '" + owner->name() + "' has no " + inWantComponent->name);
}

} // namespace detail

// Integers are ids local to the document being loaded. The "$handle" form, which points at a live
// object outside it, is accepted only when the context allows handles.
Object *LoadContext::Resolve(const Json &inRef) const {
    if (inRef.is_number_integer()) {
        auto it = locals.find(inRef.get<int64_t>());
        if (it == locals.end()) throw LoadError("dangling reference: no object or component with id " + inRef.dump() + " in this file");
        return it->second;
    }
    if (allowHandles && inRef.is_object() && inRef.contains("$handle")) {
        const Json &h = inRef["$handle"];
        if (!h.is_array() || h.size() != 2) detail::ThrowType("a handle [index, generation]", h);
        return ObjectTable::Resolve({h[0].get<uint32_t>(), h[1].get<uint32_t>()});
    }
    detail::ThrowType("an object id", inRef);
}

// The counterpart of LoadContext::Resolve. Objects in locals are written as their local id, and
// others as a handle: index 7, generation 2 becomes {"$handle": [7, 2]}. The order must match the
// one Resolve reads.
Json SaveContext::Reference(const Object *inObject) const {
    if (!inObject) return nullptr;
    auto it = locals.find(inObject);
    if (it != locals.end()) return it->second;
    ObjectId id = inObject->GetId();
    return Json{{"$handle", Json::array({id.index, id.generation})}};
}

// --- values ----------------------------------------------------------------------------------------

namespace {

void LoadColor(const Json &j, Color &v);
void LoadCurve(const Json &j, AnimationCurve &v);
Json SaveCurve(const AnimationCurve &v);
void LoadCallbacks(const Json &j, BoundAction &v, LoadContext &c);
Json SaveCallbacks(const BoundAction &v, SaveContext &c);

// outFloats must point at inCount floats lying next to each other; callers pass the address of a
// vector's x and rely on its members following in order. The list length must match exactly.
void LoadFloats(const Json &j, float *outFloats, int inCount, const char *inExpected) {
    if (!j.is_array() || j.size() != (size_t)inCount) detail::ThrowType(inExpected, j);
    for (int i = 0; i < inCount; ++i) outFloats[i] = detail::ReadFloat(j[i]);
}

Json SaveFloats(const float *inFloats, int inCount) {
    Json a = Json::array();
    for (int i = 0; i < inCount; ++i) a.push_back(inFloats[i]);
    return a;
}

// Writes into elements that already exist, so the container must hold at least j.size() of them.
// LoadValue ensures this by resizing a list first and by limiting the entry count for a fixed
// array.
void LoadElements(const FieldType &inType, void *ioValue, const Json &j, LoadContext &c) {
    const FieldType &element = inType.element();
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            LoadValue(element, inType.at(ioValue, i), j[i], c);
        } catch (LoadError &e) {
            throw LoadError(e.what(), detail::JoinPath("[" + std::to_string(i) + "]", e.path));
        }
    }
}

Json SaveElements(const FieldType &inType, const void *inValue, SaveContext &c) {
    const FieldType &element = inType.element();
    // The accessor `at` takes a mutable pointer, so const is cast away; the elements are only read
    // here.
    void *v = const_cast<void *>(inValue);
    Json a = Json::array();
    for (size_t i = 0, n = inType.count(inValue); i < n; ++i) a.push_back(SaveValue(element, inType.at(v, i), c));
    return a;
}

// The pointers refer into inRecord.fields, so the record must outlive the returned list.
std::vector<const FieldInfo *> FieldsOf(const RecordInfo &inRecord) {
    std::vector<const FieldInfo *> fields;
    for (const FieldInfo &f : inRecord.fields) fields.push_back(&f);
    return fields;
}

} // namespace

// v must point at an object of the type that t.kind stands for, as the casts are unchecked. Each
// case returns or throws; the throw after the switch catches kinds that have no case.
void LoadValue(const FieldType &t, void *v, const Json &j, LoadContext &c) {
    switch (t.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) detail::ThrowType("a bool", j);
        *static_cast<bool *>(v) = j.get<bool>();
        return;
    case FieldKind::Int:
        // True for signed and unsigned storage alike, while 1.0 is stored as a float and refused.
        // The two storage forms are then compared separately, because reading a huge unsigned
        // value as int64_t could turn it negative.
        if (!j.is_number_integer()) detail::ThrowType("an integer", j);
        // A 64-bit value would be cut down to another number on the way into an int.
        if ((j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT32_MAX)) ||
            (!j.is_number_unsigned() && (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX)))
            throw LoadError("expected a whole number from -2147483648 to 2147483647, got " + j.dump());
        *static_cast<int *>(v) = j.get<int>();
        return;
    case FieldKind::Float: *static_cast<float *>(v) = detail::ReadFloat(j); return;
    case FieldKind::Double:
        if (!j.is_number()) detail::ThrowType("a number", j);
        *static_cast<double *>(v) = j.get<double>();
        return;
    case FieldKind::String:
        if (!j.is_string()) detail::ThrowType("a string", j);
        *static_cast<std::string *>(v) = j.get<std::string>();
        return;
    case FieldKind::Vec2: LoadFloats(j, &static_cast<Vec2 *>(v)->x, 2, "[x, y]"); return;
    case FieldKind::Vec3: LoadFloats(j, &static_cast<Vec3 *>(v)->x, 3, "[x, y, z]"); return;
    case FieldKind::Vec4: LoadFloats(j, &static_cast<Vec4 *>(v)->x, 4, "[x, y, z, w]"); return;
    // Rotations are three Euler angles in the data but a quaternion in memory. SaveValue derives
    // the angles from the quaternion again, so they can differ from the numbers originally written
    // while describing the same rotation.
    case FieldKind::Quat: {
        Vec3 e;
        LoadFloats(j, &e.x, 3, "[x, y, z]");
        *static_cast<Quat *>(v) = Quat::Euler(e);
        return;
    }
    case FieldKind::Color: LoadColor(j, *static_cast<Color *>(v)); return;
    case FieldKind::Curve: LoadCurve(j, *static_cast<AnimationCurve *>(v)); return;
    case FieldKind::Callbacks: LoadCallbacks(j, *static_cast<BoundAction *>(v), c); return;
    case FieldKind::Enum:
        // Integers are accepted for named enums too, which SaveValue needs: it writes the number
        // when a value has no name.
        if (j.is_number_integer()) {
            t.setInt(v, j.get<int>());
            return;
        }
        if (t.setName && j.is_string()) {
            std::string s = j.get<std::string>();
            if (!t.setName(v, s)) throw LoadError("unknown enum value \"" + s + "\"");
            return;
        }
        detail::ThrowType("an enum value", j);
    case FieldKind::Reference: {
        if (j.is_null()) {
            t.setObject(v, nullptr);
            return;
        }
        Object *o = c.Resolve(j);
        // A plain Object field stores whatever was resolved; the other two kinds may swap an
        // object for its component or the reverse, or throw if the object lacks the wanted
        // component.
        switch (t.referenceKind) {
        case ReferenceKind::Object: break;
        case ReferenceKind::GameObject: o = detail::CoerceReference(o, nullptr, true); break;
        case ReferenceKind::Component: o = detail::CoerceReference(o, &t.componentType(), false); break;
        }
        t.setObject(v, o);
        return;
    }
    case FieldKind::Asset: {
        // Resetting first means that null or an empty path leaves the field without its former
        // asset.
        t.resetAsset(v);
        if (j.is_null()) return;
        if (!j.is_string()) detail::ThrowType("an asset path", j);
        // This reference points into the field itself, so the assignment below stores the path
        // there before resolveAsset is called on the field.
        std::string &path = t.assetPath(v);
        path = j.get<std::string>();
        if (path.empty()) return;
        std::string err;
        if (!t.resolveAsset(v, &err))
            throw LoadError(std::string("cannot load ") + t.name + " \"" + path + "\"" + (err.empty() ? "" : ": " + err));
        return;
    }
    case FieldKind::List:
        if (!j.is_array()) detail::ThrowType("a list", j);
        t.clearAndResize(v, j.size());
        LoadElements(t, v, j, c);
        return;
    case FieldKind::Array:
        // Fewer entries than the array holds are allowed, and the rest keep their present values:
        // two entries for an array of four leave elements 2 and 3 untouched.
        if (!j.is_array() || j.size() > t.fixedCount) detail::ThrowType("a list of at most N entries", j);
        LoadElements(t, v, j, c);
        return;
    case FieldKind::Record:
        if (!j.is_object()) detail::ThrowType("an object", j);
        LoadFields(v, FieldsOf(t.record()), j, c);
        return;
    }
    detail::ThrowType("a supported value", j);
}

Json SaveValue(const FieldType &t, const void *v, SaveContext &c) {
    switch (t.kind) {
    case FieldKind::Bool: return *static_cast<const bool *>(v);
    case FieldKind::Int: return *static_cast<const int *>(v);
    case FieldKind::Float: return *static_cast<const float *>(v);
    case FieldKind::Double: return *static_cast<const double *>(v);
    case FieldKind::String: return *static_cast<const std::string *>(v);
    case FieldKind::Vec2: return SaveFloats(&static_cast<const Vec2 *>(v)->x, 2);
    case FieldKind::Vec3: return SaveFloats(&static_cast<const Vec3 *>(v)->x, 3);
    case FieldKind::Vec4: return SaveFloats(&static_cast<const Vec4 *>(v)->x, 4);
    case FieldKind::Quat: {
        const Vec3 e = static_cast<const Quat *>(v)->EulerAngles();
        return SaveFloats(&e.x, 3);
    }
    case FieldKind::Color: {
        const Color &col = *static_cast<const Color *>(v);
        return Json::array({col.r, col.g, col.b, col.a});
    }
    case FieldKind::Curve: return SaveCurve(*static_cast<const AnimationCurve *>(v));
    case FieldKind::Callbacks: return SaveCallbacks(*static_cast<const BoundAction *>(v), c);
    case FieldKind::Enum:
        // getName is empty for enums without a name table and may return null for a value the
        // table lacks; both cases fall back to the integer.
        if (t.getName)
            if (const char *name = t.getName(v)) return name;
        return t.getInt(v);
    case FieldKind::Reference: return c.Reference(t.getObject(v));
    case FieldKind::Asset: {
        const std::string &path = t.assetPath(const_cast<void *>(v));
        // No asset is written as null, which LoadValue reads back as an empty field.
        return path.empty() ? Json() : Json(path);
    }
    case FieldKind::List:
    case FieldKind::Array: return SaveElements(t, v, c);
    case FieldKind::Record: return SaveFields(v, FieldsOf(t.record()), c);
    }
    return nullptr;
}

// --- fields ----------------------------------------------------------------------------------------

void LoadFields(void *ioTarget, const std::vector<const FieldInfo *> &inFields, const Json &inJson, LoadContext &ioCtx,
                const char *inSkipKeys[]) {
    // The loop goes over the JSON keys, not the fields, so a field missing from the data keeps the
    // value it already has, while a key without a field is an error. inSkipKeys is a
    // null-terminated array and may itself be null.
    for (auto it = inJson.begin(); it != inJson.end(); ++it) {
        const std::string &key = it.key();
        bool skip = false;
        for (const char **k = inSkipKeys; k && *k; ++k)
            if (key == *k) skip = true;
        if (skip) continue;
        // A field named like a skipped key ("type" of a component) is written with a leading '$'.
        std::string_view name = key;
        // The '$' is dropped only if the remainder is a skipped key. With "type" skipped, "$type"
        // finds the field "type", whereas "$speed" is looked up unchanged.
        if (name.size() > 1 && name[0] == '$')
            for (const char **k = inSkipKeys; k && *k; ++k)
                if (name.substr(1) == *k) name.remove_prefix(1);
        const FieldInfo *field = nullptr;
        // There is no break, so if two fields share a name the later one wins. SaveFields agrees,
        // since its later assignment to the same key replaces the earlier.
        for (const FieldInfo *f : inFields)
            if (f->name == name) field = f;
        if (!field) {
            std::string known;
            for (const FieldInfo *f : inFields) known += (known.empty() ? "" : ", ") + f->name;
            throw LoadError("unknown field (known: " + (known.empty() ? std::string("none") : known) + ")", key);
        }
        try {
            // The value is stored before its range is checked, so a thrown range error leaves the
            // target already changed. Both calls sit in the try so that either error gets this key
            // in its path.
            LoadValue(*field->type, field->In(ioTarget), it.value(), ioCtx);
            if (field->HasRange()) detail::CheckRange(it.value(), field->minValue, field->maxValue);
        } catch (LoadError &e) {
            throw LoadError(e.what(), detail::JoinPath(key, e.path));
        }
    }
}

Json SaveFields(const void *inTarget, const std::vector<const FieldInfo *> &inFields, SaveContext &ioCtx) {
    Json j = Json::object();
    for (const FieldInfo *f : inFields) j[f->name] = SaveValue(*f->type, f->In(inTarget), ioCtx);
    return j;
}

namespace {

void LoadColor(const Json &j, Color &v) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // stoul throws when it finds no hex digits, as in "#GG0000". The empty catch drops
            // that exception so that the LoadError below can quote the whole text.
            try {
                uint32_t rgb = (uint32_t)std::stoul(s.substr(1, 6), nullptr, 16);
                // Alpha is scaled from a byte to 0..1: "#FF800080" has alpha 0x80, so 128 / 255,
                // about 0.5. Without the last two digits the colour is opaque.
                float a = s.size() == 9 ? (float)std::stoul(s.substr(7, 2), nullptr, 16) / 255.0f : 1.0f;
                v = Color::Hex(rgb, a);
                return;
            } catch (...) {
            }
        }
        throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::ThrowType("a colour [r, g, b(, a)]", j);
    v = {detail::ReadFloat(j[0]), detail::ReadFloat(j[1]), detail::ReadFloat(j[2]), j.size() == 4 ? detail::ReadFloat(j[3]) : 1.0f};
}

// --- curves ----------------------------------------------------------------------------------------

void LoadCurve(const Json &j, AnimationCurve &v) {
    if (!j.is_array()) detail::ThrowType("a list of curve keys", j);
    v.keys.clear();
    bool anyWithoutTangents = false;
    for (const Json &k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) detail::ThrowType("a key [time, value(, in, out)]", k);
        CurveKey key{detail::ReadFloat(k[0]), detail::ReadFloat(k[1])};
        if (k.size() == 4) {
            key.inTangent = detail::ReadFloat(k[2]);
            key.outTangent = detail::ReadFloat(k[3]);
        } else {
            anyWithoutTangents = true;
        }
        // Keys with equal times are allowed; only a step backwards in time is refused.
        if (!v.keys.empty() && key.time < v.keys.back().time) throw LoadError("curve keys must be in time order");
        v.keys.push_back(key);
    }
    // One key given as just [time, value] is enough to call this for the curve, and it waits until
    // the last key is in the list.
    if (anyWithoutTangents) v.SmoothTangents();
}

Json SaveCurve(const AnimationCurve &v) {
    Json a = Json::array();
    // Tangents are written for every key, so a saved curve loads with exactly these and never
    // triggers SmoothTangents.
    for (const CurveKey &k : v.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

// --- bound callbacks -------------------------------------------------------------------------------

// An argument is a bool, a number, a text, or {"object": id} for an object or component of the same
// document (an operation taking an object: "the button that was pressed").
Value ReadArg(const Json &j, LoadContext &c) {
    switch (j.type()) {
    case Json::value_t::object: {
        if (j.size() != 1 || !j.contains("object")) detail::ThrowType("an argument (bool, number, string or {\"object\": id})", j);
        Object *o = nullptr;
        // Resolve knows nothing of where the reference stands, so the place is added here.
        // LoadCallbacks then puts the call's index, such as "[0]", in front.
        try {
            o = c.Resolve(j["object"]);
        } catch (LoadError &e) {
            throw LoadError(e.what(), "arg.object");
        }
        // An unknown id has already thrown inside Resolve; this catches a reference that resolved
        // to a null object.
        if (!o) throw LoadError("no object with the id " + j["object"].dump(), "arg.object");
        return Value::FromObject(o);
    }
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return Value(j.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return Value(j.get<int>());
    case Json::value_t::number_float: return Value(j.get<float>());
    case Json::value_t::string: return Value(j.get<std::string>());
    default: detail::ThrowType("an argument (bool, number, string or {\"object\": id})", j);
    }
}

Json WriteArg(const Value &v, SaveContext &c) {
    switch (v.GetKind()) {
    case Value::Kind::Object: return Json{{"object", c.Reference(v.AsObject())}};
    case Value::Kind::Bool: return v.AsBool();
    case Value::Kind::Int: return v.AsInt();
    case Value::Kind::Float: return v.AsFloat();
    case Value::Kind::String: return v.AsString();
    default: return nullptr;
    }
}

void LoadCallbacks(const Json &j, BoundAction &v, LoadContext &c) {
    if (!j.is_array()) detail::ThrowType("a list of callbacks", j);
    // Loading replaces the existing calls instead of adding to them.
    v.calls.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        const Json &e = j[i];
        std::string at = "[" + std::to_string(i) + "]";
        if (!e.is_object()) throw LoadError("expected a callback {\"target\", \"op\"}", at);
        // Rejecting unknown keys turns a misspelt "arg" or "component" into a load error instead
        // of a call that silently lacks it.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg" && it.key() != "component")
                throw LoadError("unknown key in callback", at + "." + it.key());
        if (!e.contains("op") || !e["op"].is_string()) throw LoadError("callback needs an \"op\" name", at);
        BoundCall call;
        call.op = e["op"].get<std::string>();
        if (e.contains("arg")) {
            try {
                call.arg = ReadArg(e["arg"], c);
            } catch (LoadError &err) {
                throw LoadError(err.what(), detail::JoinPath(at, err.path));
            }
        }
        Object *target = e.contains("target") ? c.Resolve(e["target"]) : nullptr;
        if (!target) throw LoadError("callback needs a \"target\"", at);
        auto *go = dynamic_cast<GameObject *>(target);
        auto *comp = dynamic_cast<Component *>(target);
        // The optional "component" key picks a component by type name on the target object. If the
        // target is itself a component, the search runs on its owner.
        if (e.contains("component")) {
            const TypeInfo *t = e["component"].is_string() ? TypeRegistry::Find(e["component"].get<std::string>()) : nullptr;
            if (!t) throw LoadError("unknown component type " + e["component"].dump(), at);
            GameObject *owner = go ? go : comp->gameObject();
            comp = owner->GetComponent(*t);
            if (!comp) throw LoadError("object '" + owner->name() + "' has no " + t->name, at);
            // Clearing go forces the component branch below, even when the operation's name is
            // also one of the game object's own.
            go = nullptr;
        }
        // For a bare game object target its own operations come first; otherwise the first
        // component in order whose type has the operation is bound. Each call ends up with either
        // targetObject or targetComponent set, which SaveCallbacks uses to choose what to write.
        if (go && IsGameObjectOperation(call.op)) {
            call.targetObject = go;
        } else {
            if (go) {
                for (auto &cc : go->Components())
                    if (cc->GetType().FindOp(call.op)) {
                        comp = cc.get();
                        break;
                    }
                if (!comp) throw LoadError("object '" + go->name() + "' has no operation '" + call.op + "'", at);
            } else if (!comp->GetType().FindOp(call.op)) {
                throw LoadError(comp->GetType().name + " has no operation '" + call.op + "'", at);
            }
            call.targetComponent = comp;
        }
        v.calls.push_back(std::move(call));
    }
}

Json SaveCallbacks(const BoundAction &v, SaveContext &c) {
    Json a = Json::array();
    for (const BoundCall &call : v.calls) {
        Json e;
        // A component target is saved by its own reference, without a "component" key, so loading
        // binds that very component and repeats no search by operation name.
        e["target"] = call.targetObject ? c.Reference(call.targetObject.Get()) : c.Reference(call.targetComponent.Get());
        e["op"] = call.op;
        if (!call.arg.IsNone()) e["arg"] = WriteArg(call.arg, c);
        a.push_back(std::move(e));
    }
    return a;
}

} // namespace

} // namespace eng
