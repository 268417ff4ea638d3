/*
 * Reads and writes component fields as JSON. LoadFields walks the keys of the document and
 * SaveFields walks the list of fields, and both hand the value to the field's own load or save
 * function. The codecs here cover colours, curves and bound callbacks, while references to objects
 * go through LoadContext when read and SaveContext when written. Bad data ends in a LoadError, and
 * each nested LoadFields puts its key in front of the error's path, so the message that arrives at
 * the top names the exact place.
 */
#include "engine/core/Reflection.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/BoundAction.h"
#include "engine/core/Log.h"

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

void ThrowType(const char *inExpected, const Json &inGot) {
    // The quoted value is kept to 40 characters, 37 of its own and three dots, so a large list or
    // object cannot flood the message.
    std::string got = inGot.dump();
    if (got.size() > 40) got = got.substr(0, 37) + "...";
    throw LoadError(std::string("expected ") + inExpected + ", got " + JsonTypeName(inGot) + " " + got);
}

float ReadFloat(const Json &j) {
    // Integers pass as well as floats, so 1 and 1.0 are equally good in the data.
    if (!j.is_number()) ThrowType("a number", j);
    return j.get<float>();
}

// Fits a resolved reference to the kind the field wants. A component can stand for its game
// object, and an object or component can stand for a component on the same object; null stays
// null. When the owner has no component of the wanted type this throws, so null is never the
// answer to a mismatch.
Object *CoerceReference(Object *inObject, const TypeInfo *inWantComponent, bool inWantGameObject) {
    if (!inObject) return nullptr;
    auto *go = dynamic_cast<GameObject *>(inObject);
    auto *comp = dynamic_cast<Component *>(inObject);
    if (inWantGameObject) return go ? go : comp->gameObject();
    // Tested before the lookup on the owner, so that a reference to one of several components of
    // the same type keeps that very one.
    if (comp && comp->GetType().IsA(*inWantComponent)) return comp;
    GameObject *owner = go ? go : comp->gameObject();
    if (Component *c = owner->GetComponent(*inWantComponent)) return c;
    throw LoadError("object '" + owner->name() + "' has no " + inWantComponent->name);
}

} // namespace detail

// Plain integers are ids local to the document. The "$handle" form is accepted only where
// allowHandles is set, and it can yield null when its object has since been destroyed. Anything
// else, JSON null included, is a type error.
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

// Prefers the id local to the document. An object outside it is written as index and generation,
// which means something only while the object table of this run exists and which Resolve reads
// only with allowHandles.
Json SaveContext::Reference(const Object *inObject) const {
    if (!inObject) return nullptr;
    auto it = locals.find(inObject);
    if (it != locals.end()) return it->second;
    ObjectId id = inObject->GetId();
    return Json{{"$handle", Json::array({id.index, id.generation})}};
}

// Fields that the document does not mention keep the value they had in the target. An error stops
// the loop at once, and the fields read before it stay changed. inSkipKeys may be null; otherwise
// it must end with a null pointer, since that is what stops the scan.
void LoadFields(void *ioTarget, const std::vector<const FieldInfo *> &inFields, const Json &inJson, LoadContext &ioCtx,
                const char *inSkipKeys[]) {
    for (auto it = inJson.begin(); it != inJson.end(); ++it) {
        const std::string &key = it.key();
        bool skip = false;
        for (const char **k = inSkipKeys; k && *k; ++k)
            if (key == *k) skip = true;
        if (skip) continue;
        // The search does not stop at the first match, so if a name is listed twice the later
        // field wins, as it does in SaveFields, where the later value overwrites the earlier.
        const FieldInfo *field = nullptr;
        for (const FieldInfo *f : inFields)
            if (f->name == key) field = f;
        if (!field) {
            std::string known;
            for (const FieldInfo *f : inFields) known += (known.empty() ? "" : ", ") + f->name;
            throw LoadError("unknown field (known: " + (known.empty() ? std::string("none") : known) + ")", key);
        }
        try {
            field->load(ioTarget, it.value(), ioCtx);
        } catch (LoadError &e) {
            // The path grows from the inside out: the innermost level throws, and each level it
            // passes through adds its own key in front.
            throw LoadError(e.what(), detail::JoinPath(key, e.path));
        }
    }
}

Json SaveFields(const void *inTarget, const std::vector<const FieldInfo *> &inFields, SaveContext &ioCtx) {
    Json j = Json::object();
    for (const FieldInfo *f : inFields) j[f->name] = f->save(inTarget, ioCtx);
    return j;
}

void Codec<Color>::Load(const Json &j, Color &v, LoadContext &) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                uint32_t rgb = (uint32_t)std::stoul(s.substr(1, 6), nullptr, 16);
                // The last two digits are scaled from 0..255 to 0..1: "#FF800080" has alpha 0x80,
                // 128 / 255, about 0.5. The seven-character form is opaque.
                float a = s.size() == 9 ? (float)std::stoul(s.substr(7, 2), nullptr, 16) / 255.0f : 1.0f;
                v = Color::Hex(rgb, a);
                return;
            } catch (...) {
            }
        }
        throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    }
    // List components are taken as written, without the division by 255 that the alpha digits get,
    // and a missing fourth one means alpha 1.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::ThrowType("a colour [r, g, b(, a)]", j);
    v = {detail::ReadFloat(j[0]), detail::ReadFloat(j[1]), detail::ReadFloat(j[2]), j.size() == 4 ? detail::ReadFloat(j[3]) : 1.0f};
}

// --- curves ----------------------------------------------------------------------------------------

void Codec<AnimationCurve>::Load(const Json &j, AnimationCurve &v, LoadContext &) {
    if (!j.is_array()) detail::ThrowType("a list of curve keys", j);
    v.keys.clear();
    // A single key in the short [time, value] form is enough to run SmoothTangents on the curve at
    // the end. Save writes all four numbers for each key, so a saved curve loads without that
    // step.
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
        // Only a step back in time is refused; two keys with the same time are allowed.
        if (!v.keys.empty() && key.time < v.keys.back().time) throw LoadError("curve keys must be in time order");
        v.keys.push_back(key);
    }
    if (anyWithoutTangents) v.SmoothTangents();
}

Json Codec<AnimationCurve>::Save(const AnimationCurve &v, SaveContext &) {
    Json a = Json::array();
    for (const CurveKey &k : v.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

// --- bound callbacks -------------------------------------------------------------------------------

static Value ReadArg(const Json &j) {
    // The way a number is spelled decides its kind: 1 becomes an Int and 1.0 a Float. Null gives
    // an empty Value.
    switch (j.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return Value(j.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return Value(j.get<int>());
    case Json::value_t::number_float: return Value(j.get<float>());
    case Json::value_t::string: return Value(j.get<std::string>());
    default: detail::ThrowType("an argument (bool, number or string)", j);
    }
}

static Json WriteArg(const Value &v) {
    switch (v.GetKind()) {
    case Value::Kind::Bool: return v.AsBool();
    case Value::Kind::Int: return v.AsInt();
    case Value::Kind::Float: return v.AsFloat();
    case Value::Kind::String: return v.AsString();
    // Other kinds have no form in the data and become null, which ReadArg turns into an empty
    // Value.
    default: return nullptr;
    }
}

// Each entry ends up bound to either a game object or one component, and the operation's name is
// checked here, so a misspelt one fails at load time instead of when the callback fires.
void Codec<BoundAction>::Load(const Json &j, BoundAction &v, LoadContext &c) {
    if (!j.is_array()) detail::ThrowType("a list of callbacks", j);
    v.calls.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        const Json &e = j[i];
        std::string at = "[" + std::to_string(i) + "]";
        if (!e.is_object()) throw LoadError("expected a callback {\"target\", \"op\"}", at);
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg" && it.key() != "component")
                throw LoadError("unknown key in callback", at + "." + it.key());
        if (!e.contains("op") || !e["op"].is_string()) throw LoadError("callback needs an \"op\" name", at);
        BoundCall call;
        call.op = e["op"].get<std::string>();
        if (e.contains("arg")) call.arg = ReadArg(e["arg"]);
        Object *target = e.contains("target") ? c.Resolve(e["target"]) : nullptr;
        // Covers both a missing "target" key and a handle whose object is gone.
        if (!target) throw LoadError("callback needs a \"target\"", at);
        auto *go = dynamic_cast<GameObject *>(target);
        auto *comp = dynamic_cast<Component *>(target);
        // "component" picks a component by type on the target's object, even when the target is
        // itself a different component.
        if (e.contains("component")) {
            const TypeInfo *t = e["component"].is_string() ? TypeRegistry::Find(e["component"].get<std::string>()) : nullptr;
            if (!t) throw LoadError("unknown component type " + e["component"].dump(), at);
            GameObject *owner = go ? go : comp->gameObject();
            comp = owner->GetComponent(*t);
            if (!comp) throw LoadError("object '" + owner->name() + "' has no " + t->name, at);
            // Clearing go sends the call to the chosen component even if the operation's name is
            // also one of the game object's own.
            go = nullptr;
        }
        // For a plain object target, the game object's own operations come before those of its
        // components.
        if (go && IsGameObjectOperation(call.op)) {
            call.targetObject = go;
        } else {
            if (go) {
                // The first component that offers the operation gets the call; data that means a
                // later one has to say so with "component" or target it by id.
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

Json Codec<BoundAction>::Save(const BoundAction &v, SaveContext &c) {
    Json a = Json::array();
    for (const BoundCall &call : v.calls) {
        Json e;
        // A component is referenced directly, so the "component" key is not needed when the entry
        // is read back.
        e["target"] = call.targetObject ? c.Reference(call.targetObject.Get()) : c.Reference(call.targetComponent.Get());
        e["op"] = call.op;
        if (!call.arg.IsNone()) e["arg"] = WriteArg(call.arg);
        a.push_back(std::move(e));
    }
    return a;
}

} // namespace eng
