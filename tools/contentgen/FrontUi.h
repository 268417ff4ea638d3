// UI pieces for the start-up and main_menu generators (FrontScenes.cpp, MainMenuScene.cpp): rectangles in canvas units,
// prefab instances of prefabs/ui/ with overrides, texts, buttons bound to operations, and the menu's
// palette. A look lives in its prefab; these helpers say where a piece goes, what it says and what it
// calls.
#pragma once

#include "ContentJson.h"
#include "UiJson.h"

#include <string>

namespace contentgen::front {

// --- the palette (the round's cards and buttons use the same) ---------------------------------------------
using ui::kAmber;
inline constexpr const char *kAmberDeep = "#c9731a";
using ui::kGold;
using ui::kGreen;
using ui::kRed;
using ui::kBlue;
using ui::kSecondary;
inline constexpr const char *kFace = "#121826f2";    // card faces
using ui::kInk;
using ui::kWhite;
using ui::kMuted;
using ui::kDim;
inline constexpr const char *kNight = "#0b0f18";

// --- rectangles (canvas units, y up) ----------------------------------------------------------------------
using ui::Rect;
using ui::At;
using ui::TopLeft;
/// Centred on the parent's centre, moved by (x, y).
json Centre(float x, float y, float w, float h);
/// Filling the parent (inset by `inInset` on every side).
json Fill(float inInset = 0.0f);
using ui::RectComponent;

// --- objects ----------------------------------------------------------------------------------------------
using ui::UiObj;
using ui::TextComponent;
json ImageComponent(const char *inColor, const std::string &inSprite = {}, bool inRaycast = false);
using ui::Label;
/// An image object (a sprite "builtin:..." or a flat colour).
json Picture(const std::string &inName, json inRect, const char *inColor, const std::string &inSprite = {}, int inId = 0);

using ui::Instance;
using ui::Set;
using ui::Place;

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
