// UI helpers shared by the generators of menu scenes: rectangles in canvas units (1280 x 720, y up),
// prefab instances of prefabs/ui/ with their overrides, plain UI objects, texts and images, bound
// calls. A look lives in its prefab; a generator says where each piece goes and what it says.
#pragma once

#include "ContentJson.h"

#include <string>

namespace contentgen::ui {

// --- the palette of the game's menus -------------------------------------------------------------------
inline const char *const kAmber = "#ffa62b";     // primary buttons
inline const char *const kGreen = "#3ecf6e";
inline const char *const kRed = "#e5484d";
inline const char *const kBlue = "#4aa3ff";
inline const char *const kSecondary = "#2b3650"; // secondary buttons
inline const char *const kWhite = "#ffffff";
inline const char *const kMuted = "#c9d3e6";
inline const char *const kDim = "#8ea0c2";
inline const char *const kGold = "#ffd27a";
inline const char *const kInk = "#1b1f2a";       // writing on amber

// --- rectangles --------------------------------------------------------------------------------------
json Rect(float aminX, float aminY, float amaxX, float amaxY, float pivX, float pivY, float x, float y, float w, float h);
/// Anchored and pivoted at one point of the parent: (0, 1) top left, (0.5, 0.5) centre, ...
json At(float ax, float ay, float x, float y, float w, float h);
/// From the parent's top-left corner, y going down.
json TopLeft(float x, float yDown, float w, float h);
/// Filling the parent.
json Fill();
json RectComponent(json inRect);

// --- objects -----------------------------------------------------------------------------------------
/// A prefab instance of prefabs/ui/<inPrefab>.json.
json Instance(const std::string &inPrefab, const std::string &inName, int inId = 0);
/// Overrides fields of a component of an instance ("Type" or "Child/Path/Type").
void Set(json &ioInstance, const std::string &inKey, const json &inFields);
void Place(json &ioInstance, json inRect);
/// A plain UI object with a rectangle.
json UiObj(const std::string &inName, json inRect, int inId = 0);
json TextComponent(const std::string &inText, int inSize, const char *inColor, bool inBold = false, const char *inAlign = nullptr);
/// A picture that takes no touches ("builtin:star", a colour).
json ImageComponent(const std::string &inSprite, const char *inColor, bool inTouches = false);
/// A plain text object.
json Label(const std::string &inName, const std::string &inText, json inRect, int inSize, const char *inColor, bool inBold = false,
           const char *inAlign = nullptr, int inId = 0);
/// A bound call (Button.onClick, PointerEvents): target id, component type (or none: the object), op, argument.
json Call(int inTarget, const std::string &inComponent, const std::string &inOp);
json CallWith(int inTarget, const std::string &inComponent, const std::string &inOp, json inArg);

} // namespace contentgen::ui
