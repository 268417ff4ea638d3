/*
 * Builds the JSON entries of game objects: each starts as a name with an optional id, then gains
 * its transform, components and children in place.
 */
#include "ContentJson.h"

#include <cmath>

namespace contentgen {

json V3(const Vec3 &v) {
    // Four decimals are kept: 0.5570255 becomes 0.557.
    auto r = [](float f) { return std::round(f * 10000.0f) / 10000.0f; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}
json V2(float x, float y) {
    auto r = [](float f) { return std::round(f * 1000.0f) / 1000.0f; };
    return json::array({r(x), r(y)});
}

json Obj(const std::string &inName, int inId) {
    json o;
    if (inId) o["id"] = inId;
    o["name"] = inName;
    return o;
}

void Pose(json &ioObj, const Vec3 &inPos, const Vec3 &inEuler, const Vec3 &inScale) {
    json t;
    if (!(inPos == Vec3{})) t["position"] = V3(inPos);
    if (!(inEuler == Vec3{})) t["rotation"] = V3(inEuler);
    if (!(inScale == Vec3{1, 1, 1})) t["scale"] = V3(inScale);
    // With every part at its default, t stays null and no transform key is written.
    if (!t.empty()) ioObj["transform"] = t;
}

void Add(json &ioObj, json inComponent) { ioObj["components"].push_back(std::move(inComponent)); }
// The child is taken by value, so finish it first: later changes to the caller's object don't
// reach the parent.
void Child(json &ioObj, json inChild) { ioObj["children"].push_back(std::move(inChild)); }

json Mesh(const std::string &inName, bool inShadow, float inShadowRadius) {
    json c{{"type", "MeshRenderer"}, {"mesh", inName}};
    if (inShadow) {
        c["castShadow"] = true;
        c["shadowRadius"] = inShadowRadius;
    }
    return c;
}

Vec3 AlongY(const Vec3 &inDir) {
    Vec3 d = inDir.Normalized();
    Vec3 axis = eng::Cross({0, 1, 0}, d);
    float s = axis.Length(), c = eng::Dot({0, 1, 0}, d);
    // Parallel to y the cross product vanishes and gives no axis, so straight down uses a half
    // turn about x.
    if (s < 1e-6f) return c > 0 ? Vec3{} : Vec3{180, 0, 0};
    eng::Quat q = eng::Quat::AngleAxis(std::atan2(s, c) * eng::kRadToDeg, axis);
    return q.EulerAngles();
}

} // namespace contentgen
