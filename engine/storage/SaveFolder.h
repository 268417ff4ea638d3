// Where the player's saved data lives.
//
// On desktop this follows the XDG base directory rules: $XDG_DATA_HOME/throttle when that variable
// holds an absolute path, else ~/.local/share/throttle. The game's --save-dir option overrides it
// (tests and side-by-side installs use that). Nothing here touches the disk: the folder is created
// when the store is opened. A mobile build supplies its own folder as the override.
#pragma once

#include <filesystem>
#include <string_view>

namespace eng {

/// The folder for saved data; inOverrideDir, when not empty, is used as given.
std::filesystem::path SaveFolder(std::string_view inOverrideDir = {});

/// The key-value store's file inside a save folder.
std::filesystem::path SaveStorePath(const std::filesystem::path &inFolder);

} // namespace eng
