#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

namespace eng {

bool CheckJsonDepth(std::string_view inText, int inMaxDepth, std::string &outError) {
    int depth = 0;
    size_t line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : inText) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > inMaxDepth) {
                outError = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": nested deeper than " +
                           std::to_string(inMaxDepth) + " levels of lists and objects";
                return false;
            }
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;  // unbalanced text is the parser's to report
        }
    }
    return true;
}

std::string DescribeJsonError(const std::exception &inError) {
    std::string what = inError.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
    if (what.starts_with("[json.exception.")) {
        const size_t close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    if (what.starts_with("parse error at ")) what.erase(0, 15);
    return what;
}

bool ParseJson(std::string_view inText, Json &outDocument, std::string &outError, int inMaxDepth) {
    if (!CheckJsonDepth(inText, inMaxDepth, outError)) return false;
    try {
        outDocument = Json::parse(inText.begin(), inText.end());
        return true;
    } catch (const Json::exception &e) {
        outError = DescribeJsonError(e);
        return false;
    }
}

} // namespace eng
