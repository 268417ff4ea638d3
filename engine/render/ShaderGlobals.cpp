#include "engine/render/ShaderGlobals.h"

namespace eng::Shader {

static std::vector<std::pair<std::string, Vec4>> &Table() {
    static std::vector<std::pair<std::string, Vec4>> sTable;
    return sTable;
}

static Vec4 *Find(std::string_view inName) {
    for (auto &[n, v] : Table())
        if (n == inName) return &v;
    return nullptr;
}

void SetGlobalVector(std::string_view inName, const Vec4 &inValue) {
    if (Vec4 *v = Find(inName))
        *v = inValue;
    else
        Table().emplace_back(std::string(inName), inValue);
}
void SetGlobalFloat(std::string_view inName, float inValue) { SetGlobalVector(inName, {inValue, 0, 0, 0}); }
Vec4 GetGlobalVector(std::string_view inName) {
    const Vec4 *v = Find(inName);
    return v ? *v : Vec4{};
}
float GetGlobalFloat(std::string_view inName) { return GetGlobalVector(inName).x; }
const std::vector<std::pair<std::string, Vec4>> &Globals() { return Table(); }

} // namespace eng::Shader
