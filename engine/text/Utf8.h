// UTF-8 to code points and back, for the text module and its callers.
//
// Decoding never fails: every ill-formed sequence (stray continuation byte,
// truncated sequence, overlong form, surrogate, value above U+10FFFF) becomes
// one U+FFFD per maximal ill-formed subpart, the way browsers and ICU count
// them, and decoding resumes at the next byte that can start a sequence. So
// text from a translator's file or a download can never make shaping or
// layout read past the end of a buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

constexpr char32_t kReplacementChar = 0xFFFD;

namespace Utf8 {

/// Decodes the code point starting at ioPos and moves ioPos past it.
/// Precondition: ioPos < inText.size().
char32_t Next(std::string_view inText, size_t &ioPos);

/// Appends the code points of inText to ioOut; returns false when any sequence had to be replaced.
bool Decode(std::string_view inText, std::u32string &ioOut);

/// Appends the UTF-8 form of inCode to ioOut (a value that is not a scalar value is written as U+FFFD).
void Append(char32_t inCode, std::string &ioOut);

/// UTF-8 form of a whole code-point string.
std::string Encode(std::u32string_view inCodes);

/// True when inText is well-formed UTF-8.
bool IsValid(std::string_view inText);

} // namespace Utf8
} // namespace eng
