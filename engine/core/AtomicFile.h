// Writing a file whole or not at all: the bytes go to a temporary file next to the target, which is
// flushed to the disk and renamed over the target only when every byte was written. A failure (a
// folder that does not exist or cannot be written, a full disk, the target being a folder) leaves
// any old file exactly as it was and no temporary file behind, and says why in one line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

/// Writes `inBytes` to `inPath` atomically; false with `outError` (names the file) on failure.
bool WriteFileAtomically(const std::filesystem::path &inPath, std::string_view inBytes, std::string *outError = nullptr);

/// Whether a file could be written at `inPath` now (its folder exists and takes new files, and the
/// path is not a folder); false with the reason. Used to refuse a bad output path before work starts.
bool CanWriteFileAt(const std::filesystem::path &inPath, std::string *outError = nullptr);

} // namespace eng
