// Content paths: every asset, scene and setting is addressed by a path relative to the content
// folder ("prefabs/Crate.json"). Paths that are absolute or climb out of the folder are refused, so
// data can never make the game read arbitrary files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng::Content {

void SetRoot(std::string inDirectory);
const std::string &Root();
/// The file system path for a content path, or nothing when the path is unsafe.
std::optional<std::string> Resolve(std::string_view inContentPath);
bool Exists(std::string_view inContentPath);
/// The largest content file read (64 MiB): a scene, level or settings file is a few kilobytes.
inline constexpr size_t kMaxFileBytes = size_t(64) << 20;
/// Reads a whole content file; nothing when it is missing, unreadable, unsafe, not a regular file
/// (a folder, a device) or larger than kMaxFileBytes.
std::optional<std::string> ReadText(std::string_view inContentPath);

} // namespace eng::Content
