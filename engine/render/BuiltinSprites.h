// The generated pictures UI data can name as "builtin:<name>" instead of a PNG in content.
//
// Each is a white shape on transparent, anti-aliased, so an Bitmap's colour tints it: "circle",
// "round" (rounded square), "ring", "arrow" (pointing right), "arrow_left", "arrow_right",
// "arrow_up", "arrow_down", "pause", "play", "square", and the icons "restart" (a circular arrow),
// "home", "speaker", "speaker_off" (crossed out), "star", "gear", "globe", "lock", "share", "close",
// "plus", "check", "cart", "coin", "exit" (a door with an arrow leaving it), "music" and "tilt" (a
// phone held sideways, tilted). Shapes are drawn from signed distances at kBuiltinSpriteSize texels,
// so they stay smooth when scaled up to a big button.
//
// Failure: an unknown name gives false and leaves the image empty (the caller falls back to white).
#pragma once

#include "engine/render/Bitmap.h"

#include <string_view>

namespace eng {

constexpr int kBuiltinSpriteSize = 128;

/// The picture for a builtin name (without the "builtin:" prefix).
bool BuildBuiltinSprite(std::string_view inName, Bitmap &outImage);

} // namespace eng
