/*
 * Builds the JSON fragments that menu generators assemble into scenes. Rectangles all come from
 * Rect, and the shorter forms only fix its anchors and pivot. Plain objects take a rectangle as a
 * typed component and then their text, while prefab instances carry overrides under "set", which
 * Set and Place fill in. Optional keys are left out rather than written with a default.
 */
#include "UiJson.h"

namespace contentgen::ui {

json Rect(float aminX, float aminY, float amaxX, float amaxY, float pivX, float pivY, float x, float y, float w, float h) {
    return {{"anchorMin", V2(aminX, aminY)}, {"anchorMax", V2(amaxX, amaxY)}, {"pivot", V2(pivX, pivY)},
            {"anchoredPosition", V2(x, y)}, {"sizeDelta", V2(w, h)}};
}
json At(float ax, float ay, float x, float y, float w, float h) { return Rect(ax, ay, ax, ay, ax, ay, x, y, w, h); }
// The offset is negated because y goes up: yDown 20 becomes an anchored y of -20.
json TopLeft(float x, float yDown, float w, float h) { return At(0, 1, x, -yDown, w, h); }
// The anchors span the parent, so a zero sizeDelta means no difference from its size, not an empty
// rectangle.
json Fill() { return Rect(0, 0, 1, 1, 0.5f, 0.5f, 0, 0, 0, 0); }
json RectComponent(json inRect) {
    inRect["type"] = "RectTransform";
    return inRect;
}

json Instance(const std::string &inPrefab, const std::string &inName, int inId) {
    json o;
    o["prefab"] = "prefabs/ui/" + inPrefab + ".json";
    // Id 0 means no id, and the key is omitted.
    if (inId) o["id"] = inId;
    o["name"] = inName;
    o["set"] = json::object();
    return o;
}
void Set(json &ioInstance, const std::string &inKey, const json &inFields) {
    // Merges field by field: a later call for the same key replaces repeated fields and keeps the
    // others.
    for (auto it = inFields.begin(); it != inFields.end(); ++it) ioInstance["set"][inKey][it.key()] = it.value();
}
void Place(json &ioInstance, json inRect) { Set(ioInstance, "RectTransform", inRect); }

json UiObj(const std::string &inName, json inRect, int inId) {
    json o = Obj(inName, inId);
    Add(o, RectComponent(std::move(inRect)));
    return o;
}
json TextComponent(const std::string &inText, int inSize, const char *inColor, bool inBold, const char *inAlign) {
    json t{{"type", "Text"}, {"text", inText}, {"fontSize", inSize}, {"color", inColor}};
    if (inBold) t["bold"] = true;
    if (inAlign) t["alignment"] = inAlign;
    return t;
}
json ImageComponent(const std::string &inSprite, const char *inColor, bool inTouches) {
    json i{{"type", "Image"}, {"color", inColor}};
    if (!inSprite.empty()) i["sprite"] = inSprite;
    // Only false is written; a picture that takes touches has no such key.
    if (!inTouches) i["raycastTarget"] = false;
    return i;
}
json Label(const std::string &inName, const std::string &inText, json inRect, int inSize, const char *inColor, bool inBold,
           const char *inAlign, int inId) {
    json o = UiObj(inName, std::move(inRect), inId);
    Add(o, TextComponent(inText, inSize, inColor, inBold, inAlign));
    return o;
}
json Call(int inTarget, const std::string &inComponent, const std::string &inOp) {
    json c{{"target", inTarget}, {"op", inOp}};
    if (!inComponent.empty()) c["component"] = inComponent;
    return c;
}
json CallWith(int inTarget, const std::string &inComponent, const std::string &inOp, json inArg) {
    json c = Call(inTarget, inComponent, inOp);
    c["arg"] = std::move(inArg);
    return c;
}

} // namespace contentgen::ui
