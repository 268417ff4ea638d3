#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

namespace eng {

bool CheckJsonDepth(std::string_view inText, int inMaxDepth, std::string &outError) {
    // Every document is scanned once before it is parsed, so the scan stays a tight loop: strings are
    // skipped to their closing quote, and the line and column are only counted for the message.
    int depth = 0;
    const size_t n = inText.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = inText[i];
        if (c == '"') {
            for (++i; i < n && inText[i] != '"'; ++i)
                if (inText[i] == '\\') ++i;  // the escaped character, a quote included
        } else if (c == '[' || c == '{') {
            if (++depth > inMaxDepth) {
                size_t line = 1, column = 0;
                for (size_t k = 0; k <= i; ++k) {
                    ++column;
                    if (inText[k] == '\n') {
                        ++line;
                        column = 0;
                    }
                }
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
