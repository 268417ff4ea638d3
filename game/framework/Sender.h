// Sender: the payload slot of every hub event (KestEvents.h). It carries nothing, a text (a sound,
// menu, action or button name), a boxed integer, or the raising object.
//
// A text sender only views the characters: building one from a literal or from a std::string the
// caller owns costs nothing, and the caller's string must outlive the raise. A handler that keeps
// the text past its call copies it. An object sender is a plain pointer, valid for the raise only.
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <string_view>

class Sender {
public:
    enum class Kind : unsigned char { None, Text, Int, Object };

    constexpr Sender() = default;
    constexpr Sender(const char *inText) : mKind(Kind::Text), mText(inText ? std::string_view(inText) : std::string_view{}) {}
    constexpr Sender(std::string_view inText) : mKind(Kind::Text), mText(inText) {}
    Sender(const std::string &inText) : mKind(Kind::Text), mText(inText) {}

    static constexpr Sender Int(int inValue) {
        Sender s;
        s.mKind = Kind::Int;
        s.mInt = inValue;
        return s;
    }
    static constexpr Sender Of(eng::Object *inObject) {
        Sender s;
        s.mKind = inObject ? Kind::Object : Kind::None;
        s.mObject = inObject;
        return s;
    }

    constexpr Kind kind() const { return mKind; }
    constexpr bool IsNone() const { return mKind == Kind::None; }
    /// The text, or an empty view when the sender is not a text.
    constexpr std::string_view Text() const { return mKind == Kind::Text ? mText : std::string_view{}; }
    /// The boxed integer, or 0 when the sender is not one.
    constexpr int AsInt() const { return mKind == Kind::Int ? mInt : 0; }
    constexpr eng::Object *AsObject() const { return mKind == Kind::Object ? mObject : nullptr; }
    /// The sending object as T, or null when it is none or of another type.
    template <class T> T *As() const { return dynamic_cast<T *>(AsObject()); }

private:
    Kind mKind = Kind::None;
    int mInt = 0;
    std::string_view mText;
    eng::Object *mObject = nullptr;
};

/// The second argument of every hub event; always empty, kept so handlers read like the originals.
struct KestEventArgs {};
