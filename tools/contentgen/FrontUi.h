// UI pieces for the start-up and main_menu generators (FrontScenes.cpp, MainMenuScene.cpp): rectangles in canvas units,
// prefab instances of prefabs/ui/ with overrides, texts, buttons bound to operations, and the menu's
// palette. A look lives in its prefab; these helpers say where a piece goes, what it says and what it
// calls.
#pragma once

#include "ContentJson.h"

#include <string>

namespace contentgen::front {

// --- the palette (the round's cards and buttons use the same) ---------------------------------------------
inline constexpr const char *kAmber = "#ffa62b";     // primary buttons
inline constexpr const char *kAmberDeep = "#c9731a";
inline constexpr const char *kGold = "#ffd27a";      // coins, highlights
inline constexpr const char *kGreen = "#3ecf6e";
inline constexpr const char *kRed = "#e5484d";
inline constexpr const char *kBlue = "#4aa3ff";
inline constexpr const char *kSecondary = "#2b3650"; // secondary buttons
inline constexpr const char *kFace = "#121826f2";    // card faces
inline constexpr const char *kInk = "#1b1f2a";       // writing on amber
inline constexpr const char *kWhite = "#ffffff";
inline constexpr const char *kMuted = "#c9d3e6";
inline constexpr const char *kDim = "#8ea0c2";
inline constexpr const char *kNight = "#0b0f18";

// --- rectangles (canvas units, y up) ----------------------------------------------------------------------
json Rect(float aminX, float aminY, float amaxX, float amaxY, float pivX, float pivY, float x, float y, float w, float h);
/// Anchored and pivoted at one point of the parent: (0, 1) top left, (0.5, 1) top centre, ...
json At(float ax, float ay, float x, float y, float w, float h);
/// From the parent's top-left corner, y going down (how a card's content is laid out).
json TopLeft(float x, float yDown, float w, float h);
/// Centred on the parent's centre, moved by (x, y).
json Centre(float x, float y, float w, float h);
/// Filling the parent (inset by `inInset` on every side).
json Fill(float inInset = 0.0f);
json RectComponent(json inRect);

// --- objects ----------------------------------------------------------------------------------------------
/// A plain UI object with a rectangle.
json UiObj(const std::string &inName, json inRect, int inId = 0);
json TextComponent(const std::string &inText, int inSize, const char *inColor, bool inBold = false, const char *inAlign = nullptr);
json ImageComponent(const char *inColor, const std::string &inSprite = {}, bool inRaycast = false);
/// A text object.
json Label(const std::string &inName, const std::string &inText, json inRect, int inSize, const char *inColor, bool inBold = false,
           const char *inAlign = nullptr, int inId = 0);
/// An image object (a sprite "builtin:..." or a flat colour).
json Picture(const std::string &inName, json inRect, const char *inColor, const std::string &inSprite = {}, int inId = 0);

/// A prefab instance of prefabs/ui/<inPrefab>.json.
json Instance(const std::string &inPrefab, const std::string &inName, int inId = 0);
/// Overrides fields of the component `inKey` ("Type" on the root, "Child/Type" below it).
void Set(json &ioInstance, const std::string &inKey, const json &inFields);
void Place(json &ioInstance, json inRect);

/// A call of an operation of a component, for Button.onClick and the like.
json Call(int inTarget, const std::string &inComponent, const std::string &inOp);
json Call(int inTarget, const std::string &inComponent, const std::string &inOp, json inArg);

/// A big button (prefabs/ui/Button.json): `inPrimary` gives the amber face with dark writing, else the
/// dark face with white. Its KestButton stays silent: the menu's own cue (playFX) clicks.
json Button(const std::string &inName, const std::string &inLabel, const std::string &inIcon, json inRect, bool inPrimary,
            json inCalls = json::array(), int inId = 0);
/// A square icon button (prefabs/ui/IconButton.json).
json IconButton(const std::string &inName, const std::string &inIcon, json inRect, json inCalls = json::array(), int inId = 0);
/// A card (prefabs/ui/Card.json): the rim colour says what the panel is about.
json Card(const std::string &inName, const char *inRim, json inRect, int inId = 0);
/// A full-screen panel, hidden unless `inShown`.
json Panel(const std::string &inName, int inId, bool inShown = false);
/// A full-screen shade that catches every touch under a prompt.
json Shade(const std::string &inName, const char *inColor = "#05070cb0");

} // namespace contentgen::front
