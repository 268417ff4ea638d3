// UTF-8 decoding must turn every ill-formed sequence into U+FFFD without reading past the end,
// counting replacements the way the Unicode standard recommends (one per maximal bad subpart).
#include "engine/text/Utf8.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// For ill-formed bytes, codes still holds the full expected output, replacements included, and
// valid is the answer expected from both Decode and IsValid.
struct DecodeCase {
    const char *name;
    std::string bytes;
    std::u32string codes;
    bool valid;
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesCodePointsAndReplacements) {
    const DecodeCase &c = GetParam();
    std::u32string got;
    EXPECT_EQ(Utf8::Decode(c.bytes, got), c.valid) << c.name;
    // Comparing the described forms makes a failure print code points rather than raw char32_t
    // values.
    EXPECT_EQ(test::Describe(got), test::Describe(c.codes)) << c.name;
    EXPECT_EQ(Utf8::IsValid(c.bytes), c.valid) << c.name;
}

// A bad sequence costs one U+FFFD per maximal subpart, not per sequence. E4 BD is a good start of
// a three-byte character, so its two bytes share one replacement; after E0 the byte 80 can't
// follow, so E0 80 AF gives three. A genuine U+FFFD in the input is valid, so finding one in the
// output doesn't prove an error.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decode,
    testing::Values(DecodeCase{"Ascii", "Ride", U"Ride", true},
                    DecodeCase{"TwoThreeFourBytes", "ş\u0644骑\U0001F3C1", U"ş\u0644骑\U0001F3C1", true},
                    DecodeCase{"GenuineReplacementChar", "a\xEF\xBF\xBD", U"a\uFFFD", true},
                    DecodeCase{"StrayContinuation", "a\x80z", U"a\uFFFDz", false},
                    DecodeCase{"TruncatedAtEnd", "a\xE4\xBD", U"a\uFFFD", false},
                    // The byte that broke the sequence starts the next character.
                    DecodeCase{"TruncatedBeforeAscii", "\xE4\xBDz", U"\uFFFDz", false},
                    DecodeCase{"OverlongSlash", "\xC0\xAF", U"\uFFFD\uFFFD", false},
                    DecodeCase{"OverlongThreeByte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", false},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},
                    DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
                    DecodeCase{"NeverValidByte", "\xFF\xFE", U"\uFFFD\uFFFD", false},
                    DecodeCase{"Empty", "", U"", true}),
    [](const testing::TestParamInfo<DecodeCase> &inInfo) { return std::string(inInfo.param.name); });

TEST(Utf8, EncodeRoundTripsAndReplacesNonScalars) {
    // The characters take 1, 2, 2, 3 and 4 bytes, so each encoded length makes the round trip.
    const std::u32string codes = U"A\u00E7\u0644\u9A91\U0001F3C1";
    std::u32string back;
    EXPECT_TRUE(Utf8::Decode(Utf8::Encode(codes), back));
    EXPECT_EQ(back, codes);
    // A surrogate and a value just past U+10FFFF have no encoding, so each becomes the three bytes
    // of U+FFFD.
    EXPECT_EQ(Utf8::Encode(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
