// EnumNames<E>: the names an enum's values go by in scene data.
//
// Without a specialisation an enum field is read and written as its integer value. Specialise it
// (declare in the enum's header, define the table in a .cpp) and the field is written by name and
// read from a name or an integer; an unknown name is a load error:
//
//     template <> struct eng::EnumNames<Ease> {
//         static std::span<const std::pair<const char *, Ease>> Get();
//     };
#pragma once

#include <span>
#include <utility>

namespace eng {

template <class E> struct EnumNames {
    // Specialise with: static std::span<const std::pair<const char *, E>> Get();
};

template <class E>
concept NamedEnum = requires { EnumNames<E>::Get(); };

} // namespace eng
