// MenuScenes: how the round leaves a level for a menu scene by name ("MainMenu", "main_menu").
//
// A requested scene that is not part of the build order (the second menu scene "MainMenu" comes later)
// is replaced by the first menu, "main_menu", or, without that, by the first scene of the build order,
// with one info line, so every home button of the round leads to a menu. Once the requested scene is
// in the build order it is loaded as asked, and nothing here needs to change.
#pragma once

#include <string_view>

namespace MenuScenes {

/// True when a scene of that name is in the build order.
bool Exists(std::string_view inSceneName);
/// The scene a request for `inSceneName` leads to: itself when it exists, else "main_menu", else the
/// first of the build order (empty when the build order is empty).
std::string_view Resolve(std::string_view inSceneName);
/// Starts a background load of the resolved scene.
void Load(std::string_view inSceneName);

} // namespace MenuScenes
