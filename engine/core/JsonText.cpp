#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace eng {

namespace {

// The game's own reader, one pass over the text straight into the document, with the nesting limit
// checked as lists and objects open. It builds exactly the document the library's parser builds
// (the same kinds of value, the same numbers, the last of repeated keys) and accepts exactly what that
// parser accepts; it only needs to say "not accepted", since ParseJson then asks the library's
// parser, whose messages say where and what.
class OnePassReader {
public:
    explicit OnePassReader(std::string_view inText) : mAt(inText.data()), mEnd(inText.data() + inText.size()) {}

    bool Read(Json &outDocument, int inMaxDepth) {
        if (mEnd - mAt >= 3 && std::memcmp(mAt, "\xEF\xBB\xBF", 3) == 0) mAt += 3;  // the library skips a BOM
        std::vector<Json *> open;  // the lists and objects still open, innermost last
        open.reserve(32);
        // The items of the list open at each depth gather here and move into the list when it closes,
        // which then holds them in one allocation of the right size (most lists are short: a position,
        // a colour), instead of growing one item at a time.
        std::vector<std::vector<Json>> items;
        std::string key;
        Json *target = &outDocument;  // where the next value goes
        for (;;) {
            SkipSpace();
            if (mAt == mEnd) return false;
            bool opened = false;
            switch (*mAt) {
            case '{':
            case '[': {
                // Nesting is counted as CheckJsonDepth counts it: a list or object that opens deeper
                // than the limit is refused.
                if (int(open.size()) >= inMaxDepth) return false;
                const bool isObject = *mAt++ == '{';
                *target = isObject ? Json::value_t::object : Json::value_t::array;
                SkipSpace();
                if (mAt != mEnd && *mAt == (isObject ? '}' : ']')) {
                    ++mAt;
                } else {
                    open.push_back(target);
                    if (items.size() < open.size()) items.emplace_back();
                    opened = true;
                }
                break;
            }
            case '"':
                *target = Json::value_t::string;
                if (!ReadString(target->get_ref<Json::string_t &>())) return false;
                break;
            case 't':
                if (!ReadWord("true", 4)) return false;
                *target = true;
                break;
            case 'f':
                if (!ReadWord("false", 5)) return false;
                *target = false;
                break;
            case 'n':
                if (!ReadWord("null", 4)) return false;
                break;  // a new slot is already null
            default:
                if (!ReadNumber(*target)) return false;
            }
            // Close what ends here, then find the slot of the next value.
            for (;;) {
                if (open.empty()) {
                    // One value and nothing after it. The library's parser takes a NUL byte there for
                    // the end of the text and ignores the rest, which the depth check still scans.
                    SkipSpace();
                    if (mAt == mEnd) return true;
                    std::string ignored;
                    return *mAt == '\0' && CheckJsonDepth(std::string_view(mAt, size_t(mEnd - mAt)), inMaxDepth, ignored);
                }
                Json *const container = open.back();
                const bool isObject = container->is_object();
                if (!opened) {
                    SkipSpace();
                    if (mAt == mEnd) return false;
                    if (*mAt == (isObject ? '}' : ']')) {
                        ++mAt;
                        if (!isObject) {
                            std::vector<Json> &gathered = items[open.size() - 1];
                            container->get_ref<Json::array_t &>().assign(std::make_move_iterator(gathered.begin()),
                                                                          std::make_move_iterator(gathered.end()));
                            gathered.clear();
                        }
                        open.pop_back();
                        continue;
                    }
                    if (*mAt != ',') return false;
                    ++mAt;
                    SkipSpace();
                }
                if (isObject) {
                    if (mAt == mEnd || *mAt != '"') return false;
                    key.clear();
                    if (!ReadString(key)) return false;
                    SkipSpace();
                    if (mAt == mEnd || *mAt != ':') return false;
                    ++mAt;
                    // Keys mostly come in order (the game writes its files with sorted keys), so the
                    // end is tried first. A repeated key keeps its last value, as with the library's parser.
                    Json::object_t &members = container->get_ref<Json::object_t &>();
                    const size_t count = members.size();
                    const auto slot = members.try_emplace(members.end(), std::move(key));
                    if (members.size() == count) slot->second = nullptr;
                    target = &slot->second;
                } else {
                    target = &items[open.size() - 1].emplace_back();
                }
                break;
            }
        }
    }

private:
    const char *mAt;
    const char *const mEnd;

    static bool IsDigit(char inC) { return inC >= '0' && inC <= '9'; }

    void SkipSpace() {
        while (mAt != mEnd && (*mAt == ' ' || *mAt == '\n' || *mAt == '\r' || *mAt == '\t')) ++mAt;
    }

    bool ReadWord(const char *inWord, size_t inLength) {
        if (size_t(mEnd - mAt) < inLength || std::memcmp(mAt, inWord, inLength) != 0) return false;
        mAt += inLength;
        return true;
    }

    /// Bytes of the well-formed UTF-8 sequence at `mAt` (its first byte 0x80 or above), 0 when it is
    /// not one: no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut short.
    size_t Utf8Length() const {
        const auto byte = [&](ptrdiff_t i) { return i < mEnd - mAt ? static_cast<unsigned char>(mAt[i]) : 0u; };
        const auto tail = [&](ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return byte(i) >= lo && byte(i) <= hi; };
        const unsigned b = byte(0);
        if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 0;
        if (b == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
        if (b == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
        if (b >= 0xE1 && b <= 0xEF) return tail(1) && tail(2) ? 3 : 0;
        if (b == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
        if (b >= 0xF1 && b <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
        if (b == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
        return 0;
    }

    /// The four hex digits of a \u escape, -1 when they are not.
    int ReadHex4() {
        if (mEnd - mAt < 4) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *mAt++;
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    static void AppendUtf8(std::string &ioText, unsigned inCode) {
        if (inCode < 0x80) {
            ioText += char(inCode);
        } else if (inCode < 0x800) {
            const char bytes[] = {char(0xC0 | (inCode >> 6)), char(0x80 | (inCode & 0x3F))};
            ioText.append(bytes, 2);
        } else if (inCode < 0x10000) {
            const char bytes[] = {char(0xE0 | (inCode >> 12)), char(0x80 | ((inCode >> 6) & 0x3F)), char(0x80 | (inCode & 0x3F))};
            ioText.append(bytes, 3);
        } else {
            const char bytes[] = {char(0xF0 | (inCode >> 18)), char(0x80 | ((inCode >> 12) & 0x3F)),
                                  char(0x80 | ((inCode >> 6) & 0x3F)), char(0x80 | (inCode & 0x3F))};
            ioText.append(bytes, 4);
        }
    }

    /// A string from its opening quote, appended to `outText`: runs without escapes are copied whole.
    bool ReadString(std::string &outText) {
        const char *run = ++mAt;
        for (;;) {
            while (mAt != mEnd) {
                const auto c = static_cast<unsigned char>(*mAt);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++mAt;
            }
            if (mAt == mEnd) return false;
            const auto c = static_cast<unsigned char>(*mAt);
            if (c == '"') {
                outText.append(run, mAt);
                ++mAt;
                return true;
            }
            if (c < 0x20) return false;  // control characters must be escaped
            if (c >= 0x80) {
                const size_t n = Utf8Length();
                if (n == 0) return false;
                mAt += n;
                continue;
            }
            outText.append(run, mAt);
            if (++mAt == mEnd) return false;
            switch (*mAt++) {
            case '"': outText += '"'; break;
            case '\\': outText += '\\'; break;
            case '/': outText += '/'; break;
            case 'b': outText += '\b'; break;
            case 'f': outText += '\f'; break;
            case 'n': outText += '\n'; break;
            case 'r': outText += '\r'; break;
            case 't': outText += '\t'; break;
            case 'u': {
                int code = ReadHex4();
                if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
                if (code >= 0xD800 && code <= 0xDBFF) {  // a high surrogate needs its low one next
                    if (mEnd - mAt < 2 || mAt[0] != '\\' || mAt[1] != 'u') return false;
                    mAt += 2;
                    const int low = ReadHex4();
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(outText, unsigned(code));
                break;
            }
            default: return false;
            }
            run = mAt;
        }
    }

    /// True when a number from_chars found out of range lies above the doubles rather than below:
    /// the decimal exponent of its first significant digit is positive.
    static bool BeyondLargest(const char *inAt, const char *inEnd) {
        if (*inAt == '-') ++inAt;
        long long exponent = 0;
        bool significant = false;
        for (; inAt != inEnd && IsDigit(*inAt); ++inAt)
            if (significant || *inAt != '0') {
                significant = true;
                ++exponent;
            }
        if (inAt != inEnd && *inAt == '.')
            for (++inAt; inAt != inEnd && IsDigit(*inAt); ++inAt)
                if (!significant) {
                    if (*inAt == '0') --exponent;
                    else significant = true;
                }
        if (inAt != inEnd) {  // 'e' or 'E'
            ++inAt;
            const bool negative = *inAt == '-';
            if (*inAt == '+' || *inAt == '-') ++inAt;
            long long written = 0;
            for (; inAt != inEnd; ++inAt)
                if (written < 1'000'000'000) written = written * 10 + (*inAt - '0');
            exponent += negative ? -written : written;
        }
        return exponent > 0;
    }

    /// A number as the library reads it: an integer without sign that fits 64 bits unsigned, a
    /// negative one that fits 64 bits signed ("-0" included), a double otherwise (a fraction, an
    /// exponent, or an integer too long for its kind); a double beyond the largest is refused.
    bool ReadNumber(Json &outValue) {
        const char *const start = mAt;
        const bool negative = *mAt == '-';
        if (negative) ++mAt;
        if (mAt == mEnd) return false;
        uint64_t magnitude = 0;
        bool tooLong = false;
        if (*mAt == '0') {
            ++mAt;
        } else if (*mAt >= '1' && *mAt <= '9') {
            for (; mAt != mEnd && IsDigit(*mAt); ++mAt) {
                const unsigned digit = unsigned(*mAt - '0');
                if (magnitude > (UINT64_MAX - digit) / 10) tooLong = true;
                else if (!tooLong) magnitude = magnitude * 10 + digit;
            }
        } else {
            return false;
        }
        bool integer = true;
        if (mAt != mEnd && *mAt == '.') {
            ++mAt;
            if (mAt == mEnd || !IsDigit(*mAt)) return false;
            while (mAt != mEnd && IsDigit(*mAt)) ++mAt;
            integer = false;
        }
        if (mAt != mEnd && (*mAt == 'e' || *mAt == 'E')) {
            ++mAt;
            if (mAt != mEnd && (*mAt == '+' || *mAt == '-')) ++mAt;
            if (mAt == mEnd || !IsDigit(*mAt)) return false;
            while (mAt != mEnd && IsDigit(*mAt)) ++mAt;
            integer = false;
        }
        if (integer && !tooLong) {
            if (!negative) {
                outValue = Json::number_unsigned_t(magnitude);
                return true;
            }
            if (magnitude <= uint64_t(INT64_MAX)) {
                outValue = Json::number_integer_t(-int64_t(magnitude));
                return true;
            }
            if (magnitude == uint64_t(INT64_MAX) + 1) {
                outValue = Json::number_integer_t(INT64_MIN);
                return true;
            }
        }
        // Correctly rounded like the library's strtod, and free of the locale.
        double value = 0.0;
        const auto [end, error] = std::from_chars(start, mAt, value);
        if (end != mAt) return false;
        if (error == std::errc::result_out_of_range) {
            if (BeyondLargest(start, mAt)) return false;  // infinite: the library refuses it
            value = negative ? -0.0 : 0.0;                // below the smallest: strtod gives a zero
        } else if (error != std::errc()) {
            return false;
        }
        outValue = value;
        return true;
    }
};

} // namespace

bool ReadJsonOnePass(std::string_view inText, Json &outDocument, int inMaxDepth) {
    Json document;
    if (!OnePassReader(inText).Read(document, inMaxDepth)) return false;
    outDocument = std::move(document);
    return true;
}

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
    if (ReadJsonOnePass(inText, outDocument, inMaxDepth)) return true;
    // Not accepted: the depth check and the library's parser say where and what.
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
