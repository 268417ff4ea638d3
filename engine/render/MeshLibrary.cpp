#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshBuilder.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

namespace eng::MeshLibrary {

std::vector<std::string_view> SplitName(std::string_view inName) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t c = inName.find(':', start);
        parts.push_back(inName.substr(start, c == std::string_view::npos ? std::string_view::npos : c - start));
        if (c == std::string_view::npos) break;
        start = c + 1;
    }
    return parts;
}

float MeshNameArgs::FloatAt(size_t i, float inDefault) {
    if (i >= parts.size()) return inDefault;
    float v = 0;
    auto [p, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), v);
    if (ec != std::errc() || p != parts[i].data() + parts[i].size() || !std::isfinite(v)) {
        error = "\"" + std::string(parts[i]) + "\" is not a number";
        return inDefault;
    }
    return v;
}

uint32_t MeshNameArgs::UIntAt(size_t i, uint32_t inDefault) {
    if (i >= parts.size()) return inDefault;
    // Read as a number first ("3" and "3.0" alike), then checked before the conversion: a negative or
    // too large value would be undefined behaviour on the way into an unsigned int.
    const float v = FloatAt(i, float(inDefault));
    if (!error.empty()) return inDefault;
    if (!(v >= 0.0f && v <= 4294967040.0f) || v != std::floor(v)) {
        error = "\"" + std::string(parts[i]) + "\" is not a whole number from 0 to 4294967295";
        return inDefault;
    }
    return uint32_t(v);
}

Color MeshNameArgs::ColorAt(size_t i, Color inDefault) {
    if (i >= parts.size()) return inDefault;
    std::string_view s = parts[i];
    if (s.size() != 7 || s[0] != '#') {
        error = "\"" + std::string(s) + "\" is not a colour #rrggbb";
        return inDefault;
    }
    uint32_t rgb = 0;
    auto [p, ec] = std::from_chars(s.data() + 1, s.data() + 7, rgb, 16);
    if (ec != std::errc() || p != s.data() + 7) error = "\"" + std::string(s) + "\" is not a colour #rrggbb";
    return Color::Hex(rgb);
}

namespace {

std::shared_ptr<const MeshData> Primitive(MeshNameArgs &a) {
    const std::string_view kind = a.parts[0];
    const Color grey = Color::Hex(0x9aa0a6);
    MeshBuilder b;
    if (kind == "box") b.Box({0, 0, 0}, {a.FloatAt(1, 1), a.FloatAt(2, 1), a.FloatAt(3, 1)}, a.ColorAt(4, grey));
    if (kind == "cylinder") b.Cylinder({0, 0, 0}, a.FloatAt(1, 0.5f), a.FloatAt(2, 1.0f), 12, a.ColorAt(3, grey));
    if (kind == "sphere") b.Sphere({0, 0, 0}, a.FloatAt(1, 0.5f), 1, a.ColorAt(2, grey));
    if (!a.error.empty()) return nullptr;
    return std::make_shared<const MeshData>(b.Take());
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, MeshFamily, std::less<>> families{
        {"box", &Primitive}, {"cylinder", &Primitive}, {"sphere", &Primitive}};
    std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> cache;
};

Registry &Shared() {
    static Registry sRegistry;
    return sRegistry;
}

} // namespace

void RegisterFamily(std::string_view inFamily, MeshFamily inBuild) {
    Registry &r = Shared();
    std::lock_guard lock(r.mutex);
    if (auto it = r.families.find(inFamily); it != r.families.end() && it->second == inBuild) return;
    r.families.insert_or_assign(std::string(inFamily), inBuild);
    for (auto it = r.cache.begin(); it != r.cache.end();) {
        if (SplitName(it->first)[0] == inFamily) it = r.cache.erase(it);
        else ++it;
    }
}

bool HasFamily(std::string_view inFamily) {
    Registry &r = Shared();
    std::lock_guard lock(r.mutex);
    return r.families.find(inFamily) != r.families.end();
}

std::shared_ptr<const MeshData> Get(std::string_view inName, std::string *outError) {
    Registry &r = Shared();
    std::lock_guard lock(r.mutex);
    if (auto it = r.cache.find(inName); it != r.cache.end()) return it->second;
    MeshNameArgs args{SplitName(inName)};
    auto family = r.families.find(args.parts[0]);
    if (family == r.families.end()) {
        if (outError) *outError = "unknown mesh \"" + std::string(args.parts[0]) + "\"";
        return nullptr;
    }
    std::shared_ptr<const MeshData> mesh = family->second(args);
    if (mesh && !args.error.empty()) mesh = nullptr;
    if (!mesh) {
        if (outError) *outError = args.error.empty() ? "cannot build \"" + std::string(inName) + "\"" : args.error;
        return nullptr;
    }
    r.cache.emplace(std::string(inName), mesh);
    return mesh;
}

} // namespace eng::MeshLibrary
