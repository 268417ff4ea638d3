// Two JSON documents alike down to the kind of every value and the stored bits of every number
// (nlohmann's operator== holds 1 == 1.0 and 0.0 == -0.0, which hides a reader that stores the wrong
// kind). Header only: the unit tests and the fuzz targets both use it.
#pragma once

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <string>

namespace testjson {

/// The kind of a value, the three kinds of number told apart.
inline std::string KindName(const nlohmann::json &inValue) {
    switch (inValue.type()) {
    case nlohmann::json::value_t::number_unsigned: return "unsigned integer";
    case nlohmann::json::value_t::number_integer: return "signed integer";
    case nlohmann::json::value_t::number_float: return "double";
    default: return inValue.type_name();
    }
}

/// Empty when `inA` and `inB` are alike; otherwise where they first differ ("/objects/3/name: ...").
inline std::string Difference(const nlohmann::json &inA, const nlohmann::json &inB, const std::string &inPath = "") {
    using nlohmann::json;
    const std::string where = inPath.empty() ? "/" : inPath;
    if (inA.type() != inB.type())
        return where + ": " + KindName(inA) + " against " + KindName(inB) + " (" + inA.dump() + " against " +
               inB.dump() + ")";
    switch (inA.type()) {
    case json::value_t::object: {
        if (inA.size() != inB.size()) return where + ": " + std::to_string(inA.size()) + " keys against " + std::to_string(inB.size());
        for (auto a = inA.begin(), b = inB.begin(); a != inA.end(); ++a, ++b) {
            if (a.key() != b.key()) return where + ": key \"" + a.key() + "\" against \"" + b.key() + "\"";
            if (std::string d = Difference(a.value(), b.value(), inPath + "/" + a.key()); !d.empty()) return d;
        }
        return "";
    }
    case json::value_t::array:
        if (inA.size() != inB.size()) return where + ": " + std::to_string(inA.size()) + " items against " + std::to_string(inB.size());
        for (size_t i = 0; i < inA.size(); ++i)
            if (std::string d = Difference(inA[i], inB[i], inPath + "/" + std::to_string(i)); !d.empty()) return d;
        return "";
    case json::value_t::number_float:
        if (std::bit_cast<uint64_t>(inA.get<double>()) != std::bit_cast<uint64_t>(inB.get<double>()))
            return where + ": " + inA.dump() + " against " + inB.dump();
        return "";
    default:
        return inA == inB ? "" : where + ": " + inA.dump() + " against " + inB.dump();
    }
}

} // namespace testjson
