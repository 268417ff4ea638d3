/*
 * Builds JSON descriptions of UI pieces for the scene generators; nothing is drawn here. Picture,
 * Panel and Shade assemble new objects from a rectangle and components, while Button, IconButton
 * and Card instance a prefab and write only the overrides that differ. Callers may reserve an id
 * first and pass it in, so that other components or a Call can refer to the piece.
 */
#include "FrontUi.h"

namespace contentgen::front {

json Centre(float x, float y, float w, float h) { return Rect(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, x, y, w, h); }
// The anchors span the parent, so the size is relative to it: an inset of 3 gives -6 on each axis,
// 3 units off each side.
json Fill(float inInset) { return Rect(0, 0, 1, 1, 0.5f, 0.5f, 0, 0, -2 * inInset, -2 * inInset); }
json ImageComponent(const char *inColor, const std::string &inSprite, bool inRaycast) {
    // The colour and sprite swap places between this signature and the one in ui.
    return ui::ImageComponent(inSprite, inColor, inRaycast);
}

json Picture(const std::string &inName, json inRect, const char *inColor, const std::string &inSprite, int inId) {
    json o = UiObj(inName, std::move(inRect), inId);
    // Raycast stays at its default of false, so a picture does not take touches.
    Add(o, ImageComponent(inColor, inSprite));
    return o;
}

json Call(int inTarget, const std::string &inComponent, const std::string &inOp) {
    return {{"target", inTarget}, {"component", inComponent}, {"op", inOp}};
}
json Call(int inTarget, const std::string &inComponent, const std::string &inOp, json inArg) {
    json c = Call(inTarget, inComponent, inOp);
    // The key is written even for 0, as the consent dialog's refusal needs.
    c["arg"] = std::move(inArg);
    return c;
}

json Button(const std::string &inName, const std::string &inLabel, const std::string &inIcon, json inRect, bool inPrimary, json inCalls,
            int inId) {
    json b = Instance("Button", inName, inId);
    Place(b, std::move(inRect));
    Set(b, "Label/Text", {{"text", inLabel}});
    Set(b, "Icon/Image", {{"sprite", "builtin:" + inIcon}});
    // A primary button keeps the prefab's own colours.
    if (!inPrimary) {
        Set(b, "Image", {{"color", kSecondary}});
        Set(b, "Label/Text", {{"color", kWhite}});
        Set(b, "Icon/Image", {{"color", kWhite}});
    }
    Set(b, "KestButton", {{"canVibrate", false}});
    // Without calls, no onClick override is written.
    if (!inCalls.empty()) Set(b, "Button", {{"onClick", inCalls}});
    return b;
}

json IconButton(const std::string &inName, const std::string &inIcon, json inRect, json inCalls, int inId) {
    json b = Instance("IconButton", inName, inId);
    Place(b, std::move(inRect));
    Set(b, "Icon/Image", {{"sprite", "builtin:" + inIcon}});
    Set(b, "KestButton", {{"canVibrate", false}});
    if (!inCalls.empty()) Set(b, "Button", {{"onClick", inCalls}});
    return b;
}

json Card(const std::string &inName, const char *inRim, json inRect, int inId) {
    json c = Instance("Card", inName, inId);
    Place(c, std::move(inRect));
    Set(c, "Image", {{"color", inRim}});
    return c;
}

json Panel(const std::string &inName, int inId, bool inShown) {
    json p = UiObj(inName, Fill(), inId);
    if (!inShown) p["active"] = false;
    return p;
}

json Shade(const std::string &inName, const char *inColor) {
    json s = UiObj(inName, Fill());
    // A raycast target: touches on the shade stop there instead of reaching the panel underneath.
    Add(s, {{"type", "Image"}, {"color", inColor}});
    return s;
}

} // namespace contentgen::front
