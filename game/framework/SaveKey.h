// SaveKey: a key of the per-user store with its kind in its type, so the compiler checks what the
// store would only find out at run time.
//
//   Key<int32_t>, Key<float>, Key<std::string>: a key of the catalogue (SaveKeys.h), a constant with its
//     name and how it gets its first value (FirstLaunch).
//   BuiltKey<...>: a key whose name is made at run time (a family: "Level_" + number), same kinds.
//
// Reads and writes go through Prefs, one function per kind, each taking only keys of its kind:
// Prefs::GetInt(Keys::total_coins) compiles, Prefs::GetInt(Keys::music_value) does not, and neither
// does Prefs::SetInt(Keys::total_coins, 2.5f). A key that is absent reads as the default given (0, 0.0
// or the empty string unless stated). Keys whose names come from scene data (a button's key) have no
// kind to check and use the engine's PlayerPrefs directly.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

/// How a key of the catalogue gets its first value.
enum class FirstLaunch : uint8_t {
    Absent,       ///< nobody writes it until the game does something; reads give the reader's default
    Write,        ///< the first-launch writer stores the value where the key is absent
    WriteSetting, ///< the same, with a value that comes from a setting of the preloading scene
    EveryStart,   ///< the first-launch writer stores the value at every start, present or not
    OnFirstUse,   ///< the behaviour that first reads or shows it creates it with the value
    DeletedAtStart, ///< removed at every start (by the advert mediation)
};

/// The value a key starts with and how it gets it. `T` is the stored kind; strings are views of
/// literals. `setting` names the setting of a WriteSetting value.
template <class T> struct FirstValue {
    FirstLaunch rule = FirstLaunch::Absent;
    T value{};
    std::string_view setting{};
};

namespace first {
constexpr FirstValue<int32_t> Write(int32_t inValue) { return {FirstLaunch::Write, inValue}; }
constexpr FirstValue<float> Write(float inValue) { return {FirstLaunch::Write, inValue}; }
constexpr FirstValue<std::string_view> Write(std::string_view inValue) { return {FirstLaunch::Write, inValue}; }
constexpr FirstValue<int32_t> EveryStart(int32_t inValue) { return {FirstLaunch::EveryStart, inValue}; }
constexpr FirstValue<int32_t> OnFirstUse(int32_t inValue) { return {FirstLaunch::OnFirstUse, inValue}; }
constexpr FirstValue<float> OnFirstUse(float inValue) { return {FirstLaunch::OnFirstUse, inValue}; }
constexpr FirstValue<std::string_view> OnFirstUse(std::string_view inValue) { return {FirstLaunch::OnFirstUse, inValue}; }
/// Written at first launch from the setting `inSetting` (its meaning is the key's own).
template <class T> constexpr FirstValue<T> FromSetting(std::string_view inSetting) {
    return {FirstLaunch::WriteSetting, T{}, inSetting};
}
template <class T> constexpr FirstValue<T> DeletedAtStart() { return {FirstLaunch::DeletedAtStart, T{}}; }
} // namespace first

/// The kind a first value is given in: strings as views.
template <class T> using FirstKind = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

template <class T> class Key {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store keeps 32-bit integers, floats and strings");

public:
    using value_type = T;
    constexpr explicit Key(std::string_view inName, FirstValue<FirstKind<T>> inFirst = {}) : mName(inName), mFirst(inFirst) {}
    constexpr std::string_view name() const { return mName; }
    constexpr const FirstValue<FirstKind<T>> &first() const { return mFirst; }

private:
    std::string_view mName;
    FirstValue<FirstKind<T>> mFirst;
};

template <class T> class BuiltKey {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store keeps 32-bit integers, floats and strings");

public:
    using value_type = T;
    explicit BuiltKey(std::string inName) : mName(std::move(inName)) {}
    std::string_view name() const { return mName; }

private:
    std::string mName;
};

/// A key of any kind: a catalogue constant or a built one.
template <class K>
concept SaveKey = requires(const K &k) {
    typename K::value_type;
    { k.name() } -> std::convertible_to<std::string_view>;
};
/// A key of kind T.
template <class K, class T>
concept SaveKeyOf = SaveKey<K> && std::is_same_v<typename K::value_type, T>;

namespace Prefs {

namespace detail {
bool Has(std::string_view inKey);
int32_t GetInt(std::string_view inKey, int32_t inDefault);
float GetFloat(std::string_view inKey, float inDefault);
std::string GetString(std::string_view inKey, std::string_view inDefault);
void SetInt(std::string_view inKey, int32_t inValue);
void SetFloat(std::string_view inKey, float inValue);
void SetString(std::string_view inKey, std::string_view inValue);
void Delete(std::string_view inKey);
} // namespace detail

template <SaveKey K> bool HasKey(const K &inKey) { return detail::Has(inKey.name()); }
template <SaveKey K> void DeleteKey(const K &inKey) { detail::Delete(inKey.name()); }

template <SaveKeyOf<int32_t> K> int32_t GetInt(const K &inKey, int32_t inDefault = 0) { return detail::GetInt(inKey.name(), inDefault); }
template <SaveKeyOf<float> K> float GetFloat(const K &inKey, float inDefault = 0.0f) { return detail::GetFloat(inKey.name(), inDefault); }
template <SaveKeyOf<std::string> K> std::string GetString(const K &inKey, std::string_view inDefault = {}) {
    return detail::GetString(inKey.name(), inDefault);
}

template <SaveKeyOf<int32_t> K, class V>
    requires std::integral<V> && (!std::is_same_v<V, bool>)
void SetInt(const K &inKey, V inValue) { detail::SetInt(inKey.name(), static_cast<int32_t>(inValue)); }
template <SaveKeyOf<float> K, std::floating_point V> void SetFloat(const K &inKey, V inValue) {
    detail::SetFloat(inKey.name(), static_cast<float>(inValue));
}
template <SaveKeyOf<std::string> K> void SetString(const K &inKey, std::string_view inValue) { detail::SetString(inKey.name(), inValue); }

} // namespace Prefs
