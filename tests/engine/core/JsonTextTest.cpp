// ParseJson's one-pass reader against the library's parser: every text it accepts gives the document
// the library gives, value kinds and stored numbers included (integers that outgrow their kind become
// doubles, "-0" stays a signed integer, the last repeated key wins), and every text it refuses still
// gets the library's own message or the depth check's. The fuzz target fuzz_json compares the two on
// any input.
#include "engine/core/JsonText.h"
#include "tests/support/SameJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace eng;
using nlohmann::json;
using namespace std::literals;
namespace fs = std::filesystem;

namespace {

/// What the library alone makes of `inText` (the game's reading before the one-pass reader).
json LibraryDocument(std::string_view inText) { return json::parse(inText.begin(), inText.end()); }

// Compares three readings of one text: the one-pass reader with the library, then ParseJson with
// the one-pass reader. Difference gives an empty string when two documents match; it is used
// instead of == because the library's == calls 1 and 1.0 equal, which would hide a wrong number
// kind. A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next
// text.
void ExpectSameAsLibrary(std::string_view inText, const std::string &inLabel) {
    json fast;
    // Called directly first, because success from ParseJson alone would not tell which reader had
    // built the document.
    ASSERT_TRUE(ReadJsonOnePass(inText, fast)) << inLabel << " was not accepted";
    EXPECT_EQ(testjson::Difference(fast, LibraryDocument(inText)), "") << inLabel;
    json viaParse;
    std::string err;
    ASSERT_TRUE(ParseJson(inText, viaParse, err)) << inLabel << ": " << err;
    EXPECT_EQ(testjson::Difference(viaParse, fast), "") << inLabel;
}

} // namespace

// The long integers sit on both sides of a limit: 18446744073709551615 is the largest unsigned
// 64-bit value and one more becomes a double, as does -9223372036854775809, one below the smallest
// signed value. Underflow is accepted where overflow is not: -1e-400 becomes negative zero, while
// 1e400 is among the refused texts further down. The texts with a NUL byte need the sv suffix,
// since a view made from a plain literal would end at that byte.
TEST(JsonText, OnePassReaderBuildsTheLibrarysDocument) {
    const std::string_view texts[] = {
        // numbers: the kind follows the library's rules, the value is the same bits
        "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "9223372036854775808",
        "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890", "1.0", "-0.0", "1e2", "1E+2",
        "-1e-2", "0.1", "0.30000000000000004", "1.7976931348623157e308", "2.2250738585072014e-308", "4e-320", "5e-324",
        "2.4703282292062327e-324", "-1e-400", "0e99999", "[1.5, -2, 3]",
        // literals, space, empty containers, a byte order mark
        "true", "false", "null", " \t\r\n[ true ,false, null ] \n", "{}", "[]", "[[], {}, [[]]]", "\xEF\xBB\xBF{\"a\": 1}",
        // strings: runs, every escape, \u to UTF-8 (surrogate pairs too), raw UTF-8, NUL by escape
        R"("")", R"("plain text")", R"("\" \\ \/ \b \f \n \r \t")", R"("\u0041\u00e9\u20AC\uD83D\uDE00\uFFFF")",
        R"("a\u0000b")", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"", R"("x\ty")",
        // objects: keys sorted as the library keeps them, the last of a repeated key wins whole
        R"({"b": 1, "a": [2, {"c": "d"}], "": null})", R"({"a": 1, "b": 2, "a": [3]})",
        R"({"a": {"x": 1}, "a": {"y": 2}})", R"({"k": "1", "k": 1, "k": 1.0})", R"({"a": [1], "a": null})",
        R"({"objects": [{"name": "n", "children": [{"name": "m", "position": [0.5, -1e-3, 2E2]}]}]})",
        // the library ends the text at a NUL byte between tokens and ignores what follows
        "[1]\0 not read"sv, "7 \0{"sv,
    };
    for (std::string_view text : texts) ExpectSameAsLibrary(text, "text " + std::string(text));
}

// A folder that does not exist makes the iterator throw, which fails the test, so the count at the
// end is there for a folder that exists but holds no .json file.
TEST(JsonText, OnePassReaderReadsEveryContentFileAsTheLibraryDoes) {
    const fs::path content = fs::path(THROTTLE_TEST_DATA_DIR) / "../../../content";
    int files = 0;
    for (const auto &entry : fs::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode keeps line endings and every other byte as stored, so both readers get the
        // file's real content.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The temporary string from str() lives until the call returns, which is long enough for
        // the view the helper takes.
        ExpectSameAsLibrary(text.str(), entry.path().string());
        ++files;
    }
    EXPECT_GT(files, 0) << "no content files under " << content;
}

// Depth counts the lists and objects open at once. In the first text the outer list is 1, the
// object 2 and the list under "a" 3, which just fits a limit of 3; one more list around the 1
// makes it 4 and the text is refused.
TEST(JsonText, NestingAtTheLimitIsReadAndDeeperIsRefused) {
    json doc;
    EXPECT_TRUE(ReadJsonOnePass(R"([{"a": [1]}, [[]]])", doc, 3));
    EXPECT_EQ(doc, json::parse(R"([{"a": [1]}, [[]]])"));
    EXPECT_FALSE(ReadJsonOnePass(R"([{"a": [[1]]}])", doc, 3));
    // A limit of 0 still admits a bare value, as a number opens no list or object, but even an
    // empty list already needs one level.
    EXPECT_TRUE(ReadJsonOnePass("1", doc, 0));
    EXPECT_FALSE(ReadJsonOnePass("[]", doc, 0));
    // Brackets inside strings do not count.
    EXPECT_TRUE(ReadJsonOnePass(R"(["[[[[{{{{"])", doc, 1));
    EXPECT_EQ(doc, json::array({"[[[[{{{{"}));
}

TEST(JsonText, RefusedTextsKeepTheirMessages) {
    struct Case {
        std::string text;
        int depth;
        std::string error;
    };
    // The depth check wins over a syntax error: "[[[[x" with a limit of 2 is reported at its third
    // bracket, not at the x. It also looks past a NUL byte, where the library would stop: in the
    // text "[1]", NUL, space, "[[[" the third of the later brackets is at column 8. That text
    // needs the s suffix to keep what follows its NUL.
    const Case cases[] = {
        {"", 128, "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"  \n ", 128, "line 2, column 2: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"[1,]", 128, "line 1, column 4: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal"},
        {"{\"a\": 1,}", 128, "line 1, column 9: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"{\"a\" 1}", 128, "line 1, column 6: syntax error while parsing object separator - unexpected number literal; expected ':'"},
        {"{1: 2}", 128, "line 1, column 2: syntax error while parsing object key - unexpected number literal; expected string literal"},
        {"[1 2]", 128, "line 1, column 4: syntax error while parsing array - unexpected number literal; expected ']'"},
        {"01", 128, "line 1, column 2: syntax error while parsing value - unexpected number literal; expected end of input"},
        {"1.", 128, "line 1, column 3: syntax error while parsing value - invalid number; expected digit after '.'; last read: '1.'"},
        {"-", 128, "line 1, column 2: syntax error while parsing value - invalid number; expected digit after '-'; last read: '-'"},
        {".5", 128, "line 1, column 1: syntax error while parsing value - invalid literal; last read: '.'"},
        {"1e", 128, "line 1, column 3: syntax error while parsing value - invalid number; expected '+', '-', or digit after exponent; last read: '1e'"},
        {"1e+", 128, "line 1, column 4: syntax error while parsing value - invalid number; expected digit after exponent sign; last read: '1e+'"},
        {"+1", 128, "line 1, column 1: syntax error while parsing value - invalid literal; last read: '+'"},
        {"1e400", 128, "number overflow parsing '1e400'"},
        {"[-1e400]", 128, "number overflow parsing '-1e400'"},
        {"{\"big\": 123456789e999}", 128, "number overflow parsing '123456789e999'"},
        {"tru", 128, "line 1, column 4: syntax error while parsing value - invalid literal; last read: 'tru'"},
        {"nul", 128, "line 1, column 4: syntax error while parsing value - invalid literal; last read: 'nul'"},
        {"True", 128, "line 1, column 1: syntax error while parsing value - invalid literal; last read: 'T'"},
        {"nan", 128, "line 1, column 2: syntax error while parsing value - invalid literal; last read: 'na'"},
        {"\"abc", 128, "line 1, column 5: syntax error while parsing value - invalid string: missing closing quote; last read: '\"abc'"},
        {"\"a\tb\"", 128, "line 1, column 3: syntax error while parsing value - invalid string: control character U+0009 (HT) must be escaped to \\u0009 or \\t; last read: '\"a<U+0009>'"},
        {"\"a\nb\"", 128, "line 2, column 0: syntax error while parsing value - invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"a<U+000A>'"},
        {"\"\\x\"", 128, "line 1, column 3: syntax error while parsing value - invalid string: forbidden character after backslash; last read: '\"\\x'"},
        {"\"\\u12\"", 128, "line 1, column 6: syntax error while parsing value - invalid string: '\\u' must be followed by 4 hex digits; last read: '\"\\u12\"'"},
        {"\"\\u12G4\"", 128, "line 1, column 6: syntax error while parsing value - invalid string: '\\u' must be followed by 4 hex digits; last read: '\"\\u12G'"},
        {"\"\\uD800\"", 128, "line 1, column 8: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\uD800\"'"},
        {"\"\\uD800\\u0041\"", 128, "line 1, column 13: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\uD800\\u0041'"},
        {"\"\\uDC00\"", 128, "line 1, column 7: syntax error while parsing value - invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF; last read: '\"\\uDC00'"},
        {"\"\xC0\x80\"", 128, "line 1, column 2: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xC0'"},
        {"\"\xED\xA0\x80\"", 128, "line 1, column 3: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xED\xA0'"},
        {"\"\xF4\x90\x80\x80\"", 128, "line 1, column 3: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xF4\x90'"},
        {"\"\xE2\x82\"", 128, "line 1, column 4: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xE2\x82\"'"},
        {"\"\xFF\"", 128, "line 1, column 2: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xFF'"},
        {"\"\x80\"", 128, "line 1, column 2: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\x80'"},
        {"[1] x", 128, "line 1, column 5: syntax error while parsing value - invalid literal; last read: '1] x'; expected end of input"},
        {"{} {}", 128, "line 1, column 4: syntax error while parsing value - unexpected '{'; expected end of input"},
        {"\xEF\xBB", 128, "line 1, column 3: syntax error while parsing value - invalid BOM; must be 0xEF 0xBB 0xBF if given; last read: '\xEF\xBB'"},
        {"[[[1]]]", 2, "line 1, column 3: nested deeper than 2 levels of lists and objects"},
        {"[{\"a\": [\"[[\", [1]]}]", 2, "line 1, column 8: nested deeper than 2 levels of lists and objects"},
        {"[1, [2, [3]]]\n", 1, "line 1, column 5: nested deeper than 1 levels of lists and objects"},
        {"[", 128, "line 1, column 2: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"{\"a\": 1", 128, "line 1, column 8: syntax error while parsing object - unexpected end of input; expected '}'"},
        {"// c\n1", 128, "line 1, column 1: syntax error while parsing value - invalid literal; last read: '/'"},
        {"[1]\0 [[["s, 2, "line 1, column 8: nested deeper than 2 levels of lists and objects"},
        {"[[[[x", 2, "line 1, column 3: nested deeper than 2 levels of lists and objects"},
        {"[}", 128, "line 1, column 2: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        {"{]", 128, "line 1, column 2: syntax error while parsing object key - unexpected ']'; expected string literal"},
    };
    for (const Case &c : cases) {
        // A fresh marker value for each case shows whether a refused text leaves the caller's
        // document alone. It is checked after each of the two calls, so a reader that stored a
        // half-built document before failing would be caught.
        json doc = "untouched";
        EXPECT_FALSE(ReadJsonOnePass(c.text, doc, c.depth)) << c.text;
        EXPECT_EQ(doc, "untouched") << c.text;
        std::string err;
        // Only ParseJson reports a message, so the expected text is compared here, in full. The
        // case's own depth goes to both readers, so they refuse the text under the same limit.
        EXPECT_FALSE(ParseJson(c.text, doc, err, c.depth)) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
        EXPECT_EQ(doc, "untouched") << c.text;
    }
}
