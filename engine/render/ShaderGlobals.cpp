/*
 * Stores shader values by name for the whole process, in the order first set. Setters overwrite or
 * append, and RenderSystem::Render walks Globals() by index, asking GlobalIsFloat which device
 * call fits.
 */
#include "engine/render/ShaderGlobals.h"

namespace eng::Shader {

// Built on first call, so setters work even during static initialisation.
static std::vector<std::pair<std::string, Vec4>> &Table() {
    static std::vector<std::pair<std::string, Vec4>> sTable;
    return sTable;
}

// Parallel to Table(): whether each entry was set as a float.
static std::vector<bool> &Kinds() {
    static std::vector<bool> sKinds;
    return sKinds;
}

static void Set(std::string_view inName, const Vec4 &inValue, bool inFloat) {
    auto &table = Table();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].first == inName) {
            table[i].second = inValue;
            // The latest setter decides the kind: a vector set again as a float becomes a float.
            Kinds()[i] = inFloat;
            return;
        }
    table.emplace_back(std::string(inName), inValue);
    // Keeps both lists the same length, since one index serves both.
    Kinds().push_back(inFloat);
}

static const Vec4 *Find(std::string_view inName) {
    for (auto &[n, v] : Table())
        if (n == inName) return &v;
    return nullptr;
}

void SetGlobalVector(std::string_view inName, const Vec4 &inValue) { Set(inName, inValue, false); }
void SetGlobalFloat(std::string_view inName, float inValue) { Set(inName, {inValue, 0, 0, 0}, true); }
bool GlobalIsFloat(size_t inIndex) { return inIndex < Kinds().size() && Kinds()[inIndex]; }
Vec4 GetGlobalVector(std::string_view inName) {
    const Vec4 *v = Find(inName);
    return v ? *v : Vec4{};
}
// A vector (2, 3, 4, 5) reads as 2.
float GetGlobalFloat(std::string_view inName) { return GetGlobalVector(inName).x; }
const std::vector<std::pair<std::string, Vec4>> &Globals() { return Table(); }

} // namespace eng::Shader
