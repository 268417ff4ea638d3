// Reading JSON text from outside (content files, replays, settings) with the checks every such read
// needs before a document exists: nesting no deeper than a fixed limit (deeper text is refused in
// linear time, before any parser or recursive walk sees it), and errors that say where: "line 3,
// column 14: syntax error while parsing object - unexpected '}'; expected string literal".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <exception>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::json;

/// Deepest nesting of lists and objects any of the game's files may have. A scene object sits two
/// levels below its parent (the object, its "children" list), so this allows about 60 generations of
/// objects, far beyond any real scene, and keeps every recursive walk of a document shallow.
inline constexpr int kMaxJsonDepth = 128;

/// Parses `inText`. False with `outError` (where and what, without the file name) when the text is
/// not JSON or nests deeper than `inMaxDepth`.
bool ParseJson(std::string_view inText, Json &outDocument, std::string &outError, int inMaxDepth = kMaxJsonDepth);

/// ParseJson's own reader: one pass over the text, the depth limit checked as lists and objects open,
/// building the very document the library's parser builds (the same kinds of value and numbers, the
/// last of repeated keys). False, and `outDocument` untouched, for any text it does not accept; ParseJson
/// then asks the library's parser, which refuses the same texts and says where and why.
bool ReadJsonOnePass(std::string_view inText, Json &outDocument, int inMaxDepth = kMaxJsonDepth);

/// Only the depth check of ParseJson: false with the line and column of the first list or object
/// that opens deeper than `inMaxDepth`. Linear in the text; strings are skipped properly.
bool CheckJsonDepth(std::string_view inText, int inMaxDepth, std::string &outError);

/// The message of a parser exception without the library's "[json.exception...]" prefix.
std::string DescribeJsonError(const std::exception &inError);

} // namespace eng
