/*
 * Answers by-name queries over the type tables and keeps the registry of component types. Look-ups
 * on a type climb the base chain from the most derived type, so a derived entry hides a base entry
 * of the same name. The registry stores pointers, not copies, so a registered TypeInfo must
 * outlive its use.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace eng {

const FieldInfo *RecordInfo::FindField(std::string_view inName) const {
    for (const FieldInfo &f : fields)
        if (f.name == inName) return &f;
    return nullptr;
}

const OpInfo *TypeInfo::FindOp(std::string_view inName) const {
    for (const TypeInfo *t = this; t; t = t->base)
        for (const OpInfo &o : t->ops)
            if (o.name == inName) return &o;
    return nullptr;
}

const FieldInfo *TypeInfo::FindField(std::string_view inName) const {
    for (const TypeInfo *t = this; t; t = t->base)
        for (const FieldInfo &f : t->fields)
            if (f.name == inName) return &f;
    return nullptr;
}

// The chain is collected derived first and walked backwards, so C deriving from B deriving from A
// lists A's fields, then B's, then C's.
std::vector<const FieldInfo *> TypeInfo::AllFields() const {
    std::vector<const TypeInfo *> chain;
    for (const TypeInfo *t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo *> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo &f : (*it)->fields) out.push_back(&f);
    return out;
}

// The map is built on first call, whatever the static initialisation order. The transparent
// comparator lets Find search with a string_view without building a string.
static std::map<std::string, const TypeInfo *, std::less<>> &Types() {
    static std::map<std::string, const TypeInfo *, std::less<>> sTypes;
    return sTypes;
}

void TypeRegistry::Add(const TypeInfo &inType) {
    // Every library's list registers the libraries it builds on, so most calls name a type already
    // in: those return at once (the core types are listed some thirty times at start-up).
    if (inType.mRegistered) return;
    auto [it, added] = Types().emplace(inType.name, &inType);
    // The first type keeps a contested name; the second stays unregistered, so
    // World::AttachComponent refuses it.
    if (!added && it->second != &inType) {
        Log::Error("two component types are both called '{}'", inType.name);
        return;
    }
    inType.mRegistered = true;
}

const TypeInfo *TypeRegistry::Find(std::string_view inName) {
    auto it = Types().find(inName);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo *> TypeRegistry::All() {
    std::vector<const TypeInfo *> out;
    for (auto &[name, t] : Types()) out.push_back(t);
    return out;
}

} // namespace eng
