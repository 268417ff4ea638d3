// Reading and writing reflected fields as JSON: the one place that turns a FieldType into data.
//
// Used by the scene loader (load, save, clone, validate) and by tests of the format; behaviour code
// never needs it. A value of the wrong kind throws LoadError with the problem and, in `path`, where it
// sits inside the value ("[2].spring"); callers prefix the field and report file and object.
#pragma once

#include "engine/core/FieldType.h"
#include "engine/core/LoadError.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

using Json = nlohmann::json;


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

/// Reads one value of the given type into `ioValue` (which must hold a value of that type).
void LoadValue(const FieldType &inType, void *ioValue, const Json &inJson, LoadContext &ioCtx);
Json SaveValue(const FieldType &inType, const void *inValue, SaveContext &ioCtx);

template <class F> void LoadAs(const Json &inJson, F &ioValue, LoadContext &ioCtx) {
    LoadValue(FieldTypeOf<F>(), &ioValue, inJson, ioCtx);
}

/// Reads every key of a JSON object into fields; unknown keys are errors.
void LoadFields(void *ioTarget, const std::vector<const FieldInfo *> &inFields, const Json &inJson, LoadContext &ioCtx,
                const char *inSkipKeys[] = nullptr);
Json SaveFields(const void *inTarget, const std::vector<const FieldInfo *> &inFields, SaveContext &ioCtx);

namespace detail {
/// "a" + "b" -> "a.b"; "a" + "[2].c" -> "a[2].c".
inline std::string JoinPath(const std::string &inHead, const std::string &inTail) {
    if (inTail.empty()) return inHead;
    return inTail[0] == '[' ? inHead + inTail : inHead + "." + inTail;
}
[[noreturn]] void ThrowType(const char *inExpected, const Json &inGot);
/// Throws LoadError (with the place inside the value, "[1][0]") when a number in `inValue` (itself, or
/// in its lists and objects) lies outside [inMin, inMax].
void CheckRange(const Json &inValue, double inMin, double inMax);
} // namespace detail

} // namespace eng
