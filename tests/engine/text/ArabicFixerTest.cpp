// ArabicFixer: the contract a left-to-right label relies on (presentation forms, lam-alef
// ligatures, visual order, marks and digits on request) and that non-Arabic text is left alone.
#include "engine/text/ArabicFixer.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

using namespace eng;
using eng::test::CodesOf;
using eng::test::Describe;

namespace {

struct ShapeCase {
    const char *name;
    const char *input;
    bool tashkeel;
    bool hindu;
    std::u32string expected;
};

class ArabicShaping : public testing::TestWithParam<ShapeCase> {};

TEST_P(ArabicShaping, GivesPresentationFormsInVisualOrder) {
    const ShapeCase &c = GetParam();
    const std::u32string got = CodesOf(ArabicFixer::Fix(c.input, c.tashkeel, c.hindu));
    EXPECT_EQ(Describe(got), Describe(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Contract, ArabicShaping,
    testing::Values(
        // ل ع ب: initial lam, medial ain, final beh, drawn from the left: beh first.
        ShapeCase{"LamAinBeh", "لعب", true, false, U"\uFE90\uFECC\uFEDF"},
        // A lone lam-alef pair is one isolated ligature; the filler FriBidi leaves is gone.
        ShapeCase{"LamAlefAlone", "لا", true, false, U"\uFEFB"},
        // Inside a word the ligature takes its final form (joined to the seen before it).
        ShapeCase{"LamAlefFinal", "سلام", true, false, U"\uFEE1\uFEFC\uFEB3"},
        // Lam with alef-hamza above takes the hamza ligature.
        ShapeCase{"LamAlefHamza", "لأ", true, false, U"\uFEF7"},
        // Two words: the first word (logically) ends up on the right.
        ShapeCase{"TwoWords", "خط النهاية", true, false,
                  U"\uFE94\uFEF3\uFE8E\uFEEC\uFEE8\uFEDF\uFE8D \uFEC2\uFEA7"},
        // Digits keep their own left-to-right order inside the right-to-left line.
        ShapeCase{"DigitsStayInOrder", "المستوى 12", true, false,
                  U"12 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D"},
        ShapeCase{"HinduDigitsOnRequest", "المستوى 12", true, true,
                  U"\u0661\u0662 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D"},
        // Vowel marks follow their letter in the visual string (the pen draws the letter first).
        ShapeCase{"MarksKept", "مَرْحَبًا", true, false,
                  U"\uFE8E\uFE92\u064B\uFEA3\u064E\uFEAE\u0652\uFEE3\u064E"},
        // Dropping the marks must not break the joining across the letters they sat on.
        ShapeCase{"MarksDropped", "مَرْحَبًا", false, false, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // Brackets are mirrored inside the right-to-left run, so they still open and close the word.
        ShapeCase{"BracketsMirrored", "(مرحبا)", true, false, U"(\uFE8E\uFE92\uFEA3\uFEAE\uFEE3)"},
        // Latin inside Arabic keeps its spelling; the Arabic word that comes first sits to the right.
        ShapeCase{"ArabicThenLatin", "مرحبا Throttle", true, false, U"Throttle \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // A line that starts with a Latin word is still an Arabic sentence: it reads from the right.
        ShapeCase{"LatinThenArabic", "Throttle مرحبا", true, false, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3 Throttle"},
        // Each line is ordered on its own and the lines stay in their order.
        ShapeCase{"LinesStayInOrder", "لا\nلعب", true, false, U"\uFEFB\n\uFE90\uFECC\uFEDF"}),
    [](const testing::TestParamInfo<ShapeCase> &inInfo) { return std::string(inInfo.param.name); });

TEST(ArabicFixer, OneArgumentFormKeepsMarksAndLatinDigits) {
    EXPECT_EQ(ArabicFixer::Fix("مَرْحَبًا 42"), ArabicFixer::Fix("مَرْحَبًا 42", true, false));
    EXPECT_NE(ArabicFixer::Fix("مَرْحَبًا 42"), ArabicFixer::Fix("مَرْحَبًا 42", false, false));
    EXPECT_NE(CodesOf(ArabicFixer::Fix("مَرْحَبًا 42")).find(U"42"), std::u32string::npos);
}

TEST(ArabicFixer, NoFillerOrBidiControlsSurvive) {
    // Every lam-alef form, with marks and explicit direction marks around them.
    const std::string out = ArabicFixer::Fix("\u200Fلا سلام لأ لإ لآ \u202Bكلا\u202C", true, false);
    for (char32_t c : CodesOf(out)) {
        EXPECT_NE(c, U'\uFEFF');
        EXPECT_FALSE(c == 0x200F || c == 0x202B || c == 0x202C) << Describe(std::u32string(1, c));
    }
}

TEST(ArabicFixer, TextWithoutArabicComesBackByteForByte) {
    const char *samples[] = {
        "Ride to the finish!", "Bitiş çizgisine sür!", "Доберись до финиша!", "¡Llega a la meta!",
        "Về đích nhanh nhất!", "骑到终点！", "ゴールまで走れ！", "Level 12 (3/4)", "tab\tand\nnewline", "",
        "\xEF\xBF\xBD already a replacement char",
    };
    for (const char *s : samples) {
        EXPECT_EQ(ArabicFixer::Fix(s), s);
        EXPECT_EQ(ArabicFixer::Fix(s, false, false), s);
        EXPECT_EQ(ArabicFixer::Fix(s, true, false), s);
    }
}

TEST(ArabicFixer, HinduDigitsAreTheOnlyChangeToLatinTextWhenAskedFor) {
    EXPECT_EQ(ArabicFixer::Fix("Level 1234567890", true, true), "Level \u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660");
    EXPECT_EQ(ArabicFixer::Fix("Level 12", true, false), "Level 12");
}

TEST(ArabicFixer, EmptyInEmptyOut) {
    EXPECT_EQ(ArabicFixer::Fix(""), "");
    EXPECT_EQ(ArabicFixer::Fix("", false, true), "");
}

TEST(ArabicFixer, InvalidUtf8BecomesReplacementCharacters) {
    // A stray continuation byte, a truncated sequence and an overlong slash, mixed into Arabic and
    // into Latin text; the output must be valid UTF-8 with one U+FFFD per bad sequence.
    const std::string arabic = std::string("\x80") + "لعب" + "\xE2\x82" + " " + "\xC0\xAF";
    const std::u32string got = CodesOf(ArabicFixer::Fix(arabic));
    EXPECT_TRUE(Utf8::IsValid(ArabicFixer::Fix(arabic)));
    EXPECT_EQ(std::count(got.begin(), got.end(), kReplacementChar), 4) << Describe(got);
    EXPECT_NE(got.find(U"\uFE90\uFECC\uFEDF"), std::u32string::npos) << Describe(got);

    const std::string latin = "abc\xFF" "def\xF0\x9F";
    EXPECT_EQ(ArabicFixer::Fix(latin), "abc\uFFFDdef\uFFFD");
}

} // namespace
