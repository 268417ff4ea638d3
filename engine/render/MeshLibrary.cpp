#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshBuilder.h"

#include <charconv>
#include <map>
#include <mutex>
#include <vector>

namespace eng::MeshLibrary {

namespace {

std::vector<std::string_view> Split(std::string_view inName) {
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

struct Args {
    std::vector<std::string_view> parts;
    std::string error;
    float F(size_t i, float inDefault) {
        if (i >= parts.size()) return inDefault;
        float v = 0;
        auto [p, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), v);
        if (ec != std::errc() || p != parts[i].data() + parts[i].size()) error = "\"" + std::string(parts[i]) + "\" is not a number";
        return v;
    }
    uint32_t U(size_t i, uint32_t inDefault) { return (uint32_t)F(i, (float)inDefault); }
    Color C(size_t i, Color inDefault) {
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
};

std::shared_ptr<const MeshData> FromModel(const Model &inModel, std::string_view inPart, std::string &outError) {
    if (inPart.empty() || inPart == "all") return std::make_shared<const MeshData>(inModel.Merged());
    if (const ModelPart *p = inModel.Find(inPart)) return std::make_shared<const MeshData>(p->mesh);
    outError = "no part \"" + std::string(inPart) + "\"";
    return nullptr;
}

std::shared_ptr<const MeshData> Build(std::string_view inName, std::string &outError) {
    Args a{Split(inName)};
    std::string_view kind = a.parts[0];
    MeshData m;
    if (kind == "cone") {
        m = BuildTrafficCone(a.F(1, 0.7f));
    } else if (kind == "barrel") {
        m = BuildBarrel(a.C(1, Color::Hex(0x2d6bc4)), a.F(2, 0.9f));
    } else if (kind == "crate") {
        m = BuildCrate(a.F(1, 1.0f), a.U(2, 3));
    } else if (kind == "pine") {
        m = BuildPineTree(a.F(1, 6.0f), a.U(2, 11));
    } else if (kind == "roundtree") {
        m = BuildRoundTree(a.F(1, 5.0f), a.U(2, 12));
    } else if (kind == "rock") {
        m = BuildRock(a.F(1, 1.2f), a.U(2, 13));
    } else if (kind == "fence") {
        m = BuildFence(a.F(1, 8.0f));
    } else if (kind == "flag") {
        m = BuildCheckpointFlag(a.C(1, Color::Hex(0xf2c12e)));
    } else if (kind == "arch") {
        m = BuildCheckpointArch(a.F(1, 4.5f));
    } else if (kind == "finish") {
        m = BuildFinishGate(a.F(1, 5.0f), a.F(2, 4.2f));
    } else if (kind == "ramp") {
        RampDesc d;
        d.length = a.F(1, 3.0f);
        d.height = a.F(2, 1.2f);
        d.width = a.F(3, 3.2f);
        m = BuildRamp(d);
    } else if (kind == "box" || kind == "cylinder" || kind == "sphere") {
        MeshBuilder b;
        if (kind == "box") b.Box({0, 0, 0}, {a.F(1, 1), a.F(2, 1), a.F(3, 1)}, a.C(4, Color::Hex(0x9aa0a6)));
        if (kind == "cylinder") b.Cylinder({0, 0, 0}, a.F(1, 0.5f), a.F(2, 1.0f), 12, a.C(3, Color::Hex(0x9aa0a6)));
        if (kind == "sphere") b.Sphere({0, 0, 0}, a.F(1, 0.5f), 1, a.C(2, Color::Hex(0x9aa0a6)));
        m = b.Take();
    } else if (kind == "wheel") {
        m = BuildWheel(a.F(1, 0.34f), a.F(2, 0.13f), a.C(3, Color::Hex(0x8a9099)));
    } else if (kind == "bike" || kind == "rider") {
        if (a.parts.size() < 2) {
            outError = "needs a colour scheme number";
            return nullptr;
        }
        int scheme = (int)a.F(1, 1);
        if (!a.error.empty()) {
            outError = a.error;
            return nullptr;
        }
        if (scheme < 1 || scheme > CharacterScheme::kPresetCount) {
            outError = "colour scheme must be 1 to 3";
            return nullptr;
        }
        CharacterScheme s = CharacterScheme::Preset(scheme - 1);
        Model model = kind == "bike" ? BuildBike(s) : BuildRider(s);
        return FromModel(model, a.parts.size() > 2 ? a.parts[2] : std::string_view{}, outError);
    } else {
        outError = "unknown mesh \"" + std::string(kind) + "\"";
        return nullptr;
    }
    if (!a.error.empty()) {
        outError = a.error;
        return nullptr;
    }
    return std::make_shared<const MeshData>(std::move(m));
}

std::mutex sMutex;
std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> &Cache() {
    static std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> sCache;
    return sCache;
}

} // namespace

std::shared_ptr<const MeshData> Get(std::string_view inName, std::string *outError) {
    std::lock_guard lock(sMutex);
    auto &cache = Cache();
    if (auto it = cache.find(inName); it != cache.end()) return it->second;
    std::string err;
    auto mesh = Build(inName, err);
    if (!mesh) {
        if (outError) *outError = err;
        return nullptr;
    }
    cache.emplace(std::string(inName), mesh);
    return mesh;
}

bool PartPivot(std::string_view inName, Vec3 &outPivot) {
    auto parts = Split(inName);
    if (parts.size() < 3 || (parts[0] != "bike" && parts[0] != "rider")) return false;
    int scheme = parts[1].empty() ? 1 : parts[1][0] - '0';
    if (scheme < 1 || scheme > CharacterScheme::kPresetCount) return false;
    CharacterScheme s = CharacterScheme::Preset(scheme - 1);
    Model model = parts[0] == "bike" ? BuildBike(s) : BuildRider(s);
    if (const ModelPart *p = model.Find(parts[2])) {
        outPivot = p->pivot;
        return true;
    }
    return false;
}

} // namespace eng::MeshLibrary
