#include "engine/text/Utf8.h"

namespace eng::Utf8 {

namespace {
inline bool IsContinuation(unsigned char inByte) { return (inByte & 0xC0) == 0x80; }

// A U+FFFD that was really in the text (EF BF BD) rather than one standing in for bad bytes.
inline bool IsEncodedReplacement(std::string_view inText, size_t inStart, size_t inEnd) {
    return inEnd - inStart == 3 && static_cast<unsigned char>(inText[inStart]) == 0xEF;
}
} // namespace

char32_t Next(std::string_view inText, size_t &ioPos) {
    const size_t size = inText.size();
    const auto b0 = static_cast<unsigned char>(inText[ioPos]);
    if (b0 < 0x80) {
        ++ioPos;
        return b0;
    }
    // Length and the valid range of the second byte, per the well-formed byte sequence table of
    // Unicode chapter 3 (this is what rules out overlongs and surrogates without a second pass).
    int length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t code = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        ++ioPos; // stray continuation byte or a byte that never starts a sequence
        return kReplacementChar;
    }
    size_t pos = ioPos + 1;
    for (int i = 1; i < length; ++i, ++pos) {
        if (pos >= size) {
            ioPos = pos;
            return kReplacementChar;
        }
        const auto b = static_cast<unsigned char>(inText[pos]);
        const bool ok = i == 1 ? (b >= lo && b <= hi) : IsContinuation(b);
        if (!ok) {
            // The offending byte is not consumed: it may start the next character.
            ioPos = pos;
            return kReplacementChar;
        }
        code = (code << 6) | (b & 0x3F);
    }
    ioPos = pos;
    return code;
}

bool Decode(std::string_view inText, std::u32string &ioOut) {
    bool clean = true;
    size_t pos = 0;
    while (pos < inText.size()) {
        const size_t start = pos;
        const char32_t c = Next(inText, pos);
        if (c == kReplacementChar && !IsEncodedReplacement(inText, start, pos)) clean = false;
        ioOut.push_back(c);
    }
    return clean;
}

void Append(char32_t inCode, std::string &ioOut) {
    if (inCode > 0x10FFFF || (inCode >= 0xD800 && inCode <= 0xDFFF)) inCode = kReplacementChar;
    if (inCode < 0x80) {
        ioOut.push_back(static_cast<char>(inCode));
    } else if (inCode < 0x800) {
        ioOut.push_back(static_cast<char>(0xC0 | (inCode >> 6)));
        ioOut.push_back(static_cast<char>(0x80 | (inCode & 0x3F)));
    } else if (inCode < 0x10000) {
        ioOut.push_back(static_cast<char>(0xE0 | (inCode >> 12)));
        ioOut.push_back(static_cast<char>(0x80 | ((inCode >> 6) & 0x3F)));
        ioOut.push_back(static_cast<char>(0x80 | (inCode & 0x3F)));
    } else {
        ioOut.push_back(static_cast<char>(0xF0 | (inCode >> 18)));
        ioOut.push_back(static_cast<char>(0x80 | ((inCode >> 12) & 0x3F)));
        ioOut.push_back(static_cast<char>(0x80 | ((inCode >> 6) & 0x3F)));
        ioOut.push_back(static_cast<char>(0x80 | (inCode & 0x3F)));
    }
}

std::string Encode(std::u32string_view inCodes) {
    std::string out;
    out.reserve(inCodes.size() * 2);
    for (char32_t c : inCodes) Append(c, out);
    return out;
}

bool IsValid(std::string_view inText) {
    size_t pos = 0;
    while (pos < inText.size()) {
        const size_t start = pos;
        if (Next(inText, pos) == kReplacementChar && !IsEncodedReplacement(inText, start, pos)) return false;
    }
    return true;
}

} // namespace eng::Utf8
