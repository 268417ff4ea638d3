// Value: the one optional argument of a by-name operation (messages, delayed calls, bound callbacks).
//
// It holds nothing, a bool, an int, a float, a string or an object. Conversions between the numeric
// kinds are lenient (an int argument may be passed to a float operation); a string never turns into
// a number here: data that needs parsing says so where it is used.
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace eng {

class Value {
public:
    enum class Kind { None, Bool, Int, Float, String, Object };

    Value() = default;
    Value(bool v) : mKind(Kind::Bool), mInt(v ? 1 : 0) {}
    Value(int v) : mKind(Kind::Int), mInt(v) {}
    Value(float v) : mKind(Kind::Float), mFloat(v) {}
    Value(const char *v) : mKind(Kind::String), mString(v) {}
    Value(std::string v) : mKind(Kind::String), mString(std::move(v)) {}
    Value(std::string_view v) : mKind(Kind::String), mString(v) {}
    static Value FromObject(Object *inObject) {
        Value r;
        r.mKind = Kind::Object;
        r.mObject = inObject ? inObject->GetId() : ObjectId{};
        return r;
    }

    Kind GetKind() const { return mKind; }
    bool IsNone() const { return mKind == Kind::None; }

    bool AsBool() const { return mKind == Kind::Float ? mFloat != 0.0f : mInt != 0; }
    int AsInt() const { return mKind == Kind::Float ? (int)mFloat : mInt; }
    float AsFloat() const { return mKind == Kind::Float ? mFloat : (float)mInt; }
    const std::string &AsString() const { return mString; }
    Object *AsObject() const { return mKind == Kind::Object ? ObjectTable::Resolve(mObject) : nullptr; }

    bool operator==(const Value &o) const {
        return mKind == o.mKind && mInt == o.mInt && mFloat == o.mFloat && mString == o.mString &&
               mObject == o.mObject;
    }

private:
    Kind mKind = Kind::None;
    int mInt = 0;
    float mFloat = 0.0f;
    std::string mString;
    ObjectId mObject;
};

} // namespace eng
