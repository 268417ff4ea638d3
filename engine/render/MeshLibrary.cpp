/*
 * Turns a mesh name into a shared mesh through one registry behind one mutex. Get and Check look
 * the name up first and otherwise go through Answer, which splits the name and runs its family;
 * Get then stores the mesh, while Check usually notes only that the name is good. A name moves
 * from the checked set to the cache when it is built, and back again on Release. Failures are not
 * stored, so a bad name is tried afresh at each request.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshBuilder.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

namespace eng::MeshLibrary {

// The parts are views into inName, so its characters must outlive them. There is at least one
// part, even for an empty name, which is why callers may read element 0 unchecked. Empty parts are
// kept: "box:1::3" gives "box", "1", "" and "3".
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
    // The whole part must be used up, so "1.5x" fails although 1.5 was read. An empty part fails
    // too: only a part missing from the end takes the default.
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
    // An error left by an earlier argument also ends here; the name fails as a whole, so the value
    // no longer matters.
    if (!error.empty()) return inDefault;
    // 4294967040 is the largest float below 2^32. The comparison is written so that NaN would fail
    // it, and the floor test turns away 2.5.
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
    // Parsing stops at the first character that is not a hex digit, so "#12x456" ends early and is
    // refused. The colour returned then is unused, since Make sees the error and returns null.
    if (ec != std::errc() || p != s.data() + 7) error = "\"" + std::string(s) + "\" is not a colour #rrggbb";
    return Color::Hex(rgb);
}

const std::shared_ptr<const MeshData> &MeshNameArgs::CheckedStandIn() {
    // One object for the whole run: Check recognises it by its address, as its contents are just
    // an empty mesh.
    static const std::shared_ptr<const MeshData> sStandIn = std::make_shared<const MeshData>();
    return sStandIn;
}

namespace {

std::shared_ptr<const MeshData> Box(MeshNameArgs &a) {
    // Missing sizes fall back to 1, so "box:2" is 2 by 1 by 1. Arguments must be read before Make,
    // which decides from `error` and `checkOnly` whether to run the lambda.
    const Vec3 size{a.FloatAt(1, 1), a.FloatAt(2, 1), a.FloatAt(3, 1)};
    const Color color = a.ColorAt(4, Color::Hex(0x9aa0a6));
    return a.Make([&] {
        MeshBuilder b;
        b.Box({0, 0, 0}, size, color);
        return b.Take();
    });
}

std::shared_ptr<const MeshData> Cylinder(MeshNameArgs &a) {
    const float radius = a.FloatAt(1, 0.5f), height = a.FloatAt(2, 1.0f);
    const Color color = a.ColorAt(3, Color::Hex(0x9aa0a6));
    return a.Make([&] {
        MeshBuilder b;
        b.Cylinder({0, 0, 0}, radius, height, 12, color);
        return b.Take();
    });
}

std::shared_ptr<const MeshData> Sphere(MeshNameArgs &a) {
    const float radius = a.FloatAt(1, 0.5f);
    const Color color = a.ColorAt(2, Color::Hex(0x9aa0a6));
    return a.Make([&] {
        MeshBuilder b;
        b.Sphere({0, 0, 0}, radius, 1, color);
        return b.Take();
    });
}

// The mutex guards all three containers. std::less<> lets them be searched with a string_view
// without building a string.
struct Registry {
    std::mutex mutex;
    std::map<std::string, MeshFamily, std::less<>> families{{"box", &Box}, {"cylinder", &Cylinder}, {"sphere", &Sphere}};
    std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> cache;
    /// Names Check found good that are not built yet.
    std::set<std::string, std::less<>> checked;
};

/// Runs the family of a name (under the registry's lock): the mesh, or null and why. What else the
/// family made is cached too.
std::shared_ptr<const MeshData> Answer(Registry &r, std::string_view inName, bool inCheckOnly, std::string *outError) {
    // The family runs with the registry locked, so it must not call Get, Check or another function
    // here that takes the lock; extra meshes go back through `alsoMade` instead.
    MeshNameArgs args{SplitName(inName)};
    args.checkOnly = inCheckOnly;
    auto family = r.families.find(args.parts[0]);
    if (family == r.families.end()) {
        if (outError) *outError = "unknown mesh \"" + std::string(args.parts[0]) + "\"";
        return nullptr;
    }
    std::shared_ptr<const MeshData> mesh = family->second(args);
    // Covers a family that built a mesh in spite of a malformed argument.
    if (mesh && !args.error.empty()) mesh = nullptr;
    if (!mesh && outError) *outError = args.error.empty() ? "cannot build \"" + std::string(inName) + "\"" : args.error;
    // The requested name is left for Get to store. A name already cached keeps its mesh, so
    // holders and later callers share the same one.
    if (mesh && !inCheckOnly)
        for (auto &[name, other] : args.alsoMade)
            if (other && name != inName && r.cache.emplace(name, std::move(other)).second) r.checked.erase(name);
    return mesh;
}

Registry &Shared() {
    static Registry sRegistry;
    return sRegistry;
}

} // namespace

void RegisterFamily(std::string_view inFamily, MeshFamily inBuild) {
    Registry &r = Shared();
    std::lock_guard lock(r.mutex);
    // Registering the same builder again must not throw away built meshes.
    if (auto it = r.families.find(inFamily); it != r.families.end() && it->second == inBuild) return;
    r.families.insert_or_assign(std::string(inFamily), inBuild);
    // What the old family built or passed is forgotten.
    auto ofFamily = [&](std::string_view inName) { return SplitName(inName)[0] == inFamily; };
    std::erase_if(r.cache, [&](const auto &inEntry) { return ofFamily(inEntry.first); });
    std::erase_if(r.checked, ofFamily);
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
    std::shared_ptr<const MeshData> mesh = Answer(r, inName, false, outError);
    if (!mesh) return nullptr;
    // Keeps a name out of the checked set once it is cached.
    if (auto it = r.checked.find(inName); it != r.checked.end()) r.checked.erase(it);
    r.cache.emplace(std::string(inName), mesh);
    return mesh;
}

bool Check(std::string_view inName, std::string *outError) {
    Registry &r = Shared();
    std::lock_guard lock(r.mutex);
    if (r.cache.find(inName) != r.cache.end() || r.checked.find(inName) != r.checked.end()) return true;
    std::shared_ptr<const MeshData> answer = Answer(r, inName, true, outError);
    if (!answer) return false;
    if (answer == MeshNameArgs::CheckedStandIn()) r.checked.emplace(inName);
    else r.cache.emplace(std::string(inName), std::move(answer));  // a family that built anyway
    return true;
}

void Release(std::string_view inName) {
    Registry &r = Shared();
    std::lock_guard lock(r.mutex);
    auto it = r.cache.find(inName);
    if (it == r.cache.end()) return;
    // The name is copied to the checked set before the erase, which destroys the key it is read
    // from. A name that is not built is left alone.
    r.checked.emplace(it->first);
    r.cache.erase(it);
}

bool IsBuilt(std::string_view inName) {
    Registry &r = Shared();
    std::lock_guard lock(r.mutex);
    return r.cache.find(inName) != r.cache.end();
}

} // namespace eng::MeshLibrary
