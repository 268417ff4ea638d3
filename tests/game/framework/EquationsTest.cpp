// Easing equations: all 41 in Ease order, each starting at b and ending at b + c, with the
// characteristic values of each family (Penner's constants) and the Out-then-In halves of OutIn.
#include "game/framework/Equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Index arithmetic for the whole enum: Linear takes 0, then each family fills four slots in the
// order of variants, so 1 + 10 * 4 gives the 41 entries. A new ease placed in the middle shifts
// every later number and fails here.
TEST(Equations, TheTableHasOneFunctionPerEaseInNameOrder) {
    ASSERT_EQ(Equations::Table().size(), (size_t)kEaseCount);
    auto names = eng::EnumNames<Ease>::Get();
    // Fatal on purpose: the loop below indexes names up to 40, so a shorter list has to stop the
    // test first.
    ASSERT_EQ(names.size(), (size_t)kEaseCount);
    const char *families[] = {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Elastic", "Back", "Bounce"};
    const char *variants[] = {"EaseIn", "EaseOut", "EaseInOut", "EaseOutIn"};
    EXPECT_STREQ(names[0].first, "Linear");
    for (int f = 0; f < 10; ++f)
        for (int v = 0; v < 4; ++v) {
            // Bounce is family 9, so its In variant lands on 1 + 9 * 4 + 0 = 37 and its Out
            // variant on 38, the two literals checked below.
            int i = 1 + f * 4 + v;
            EXPECT_EQ(std::string(names[(size_t)i].first), std::string(variants[v]) + families[f]);
            EXPECT_EQ((int)names[(size_t)i].second, i);
        }
    EXPECT_EQ((int)Ease::EaseInBounce, 37);
    EXPECT_EQ((int)Ease::EaseOutBounce, 38);
    // Every entry is its own curve (no copy-paste slot pointing at a neighbour).
    for (int i = 0; i < kEaseCount; ++i)
        for (int j = i + 1; j < kEaseCount; ++j) EXPECT_NE(Equations::Table()[(size_t)i], Equations::Table()[(size_t)j]) << i << " " << j;
}

class EveryEase : public ::testing::TestWithParam<int> {};

// Back and Elastic leave the range between b and b + c on the way, so only the two ends are
// compared with values; the points between them just have to be finite.
TEST_P(EveryEase, StartsAtBeginAndEndsAtBeginPlusChange) {
    Ease e = (Ease)GetParam();
    // A unit curve, a falling one with a duration other than 1, and one from a negative start. The
    // second must run from 3 to 3 - 8 = -5 in 2.5.
    for (auto [b, c, d] : {std::tuple{0.0f, 1.0f, 1.0f}, std::tuple{3.0f, -8.0f, 2.5f}, std::tuple{-100.0f, 250.0f, 0.4f}}) {
        // The tolerance grows with the size of the change, since float error does too: for c = -8
        // it is about 0.0008 here and about 0.008 at the end.
        EXPECT_NEAR(Equations::ChangeFloat(0, b, c, d, e), b, 1e-4f * std::abs(c) + 1e-5f) << GetParam();
        EXPECT_NEAR(Equations::ChangeFloat(d, b, c, d, e), b + c, 1e-3f * std::abs(c) + 1e-5f) << GetParam();
        for (int k = 0; k <= 20; ++k) {
            float v = Equations::ChangeFloat(d * k / 20.0f, b, c, d, e);
            EXPECT_TRUE(std::isfinite(v)) << GetParam() << " at " << k;
        }
    }
}

// Range leaves out its upper bound, so the parameters run from 0 to 40.
INSTANTIATE_TEST_SUITE_P(All41, EveryEase, ::testing::Range(0, kEaseCount));

struct Sample {
    Ease ease;
    float t;
    float expected;  // for b = 0, c = 1, d = 1
};

class KnownValues : public ::testing::TestWithParam<Sample> {};

// With b = 0 and c = 1 the result is the eased fraction itself, so expected values can be worked
// out by hand.
TEST_P(KnownValues, MatchPennersCurves) {
    const Sample &s = GetParam();
    EXPECT_NEAR(Equations::ChangeFloat(s.t, 0, 1, 1, s.ease), s.expected, 1e-4f) << "ease " << (int)s.ease << " at " << s.t;
}

// In mirrors Out: EaseInBounce at 0.8 is 1 minus EaseOutBounce at 0.2, or 1 - 0.3025 = 0.6975.
// EaseInOutQuad at 0.25 is half of (2 * 0.25) squared, 0.125.
INSTANTIATE_TEST_SUITE_P(
    Curves, KnownValues,
    ::testing::Values(Sample{Ease::Linear, 0.3f, 0.3f}, Sample{Ease::EaseInQuad, 0.5f, 0.25f}, Sample{Ease::EaseOutQuad, 0.5f, 0.75f},
                      Sample{Ease::EaseInOutQuad, 0.25f, 0.125f}, Sample{Ease::EaseInCubic, 0.5f, 0.125f},
                      Sample{Ease::EaseOutCubic, 0.5f, 0.875f}, Sample{Ease::EaseInQuart, 0.5f, 0.0625f},
                      Sample{Ease::EaseOutQuart, 0.5f, 0.9375f}, Sample{Ease::EaseInQuint, 0.5f, 0.03125f},
                      Sample{Ease::EaseOutQuint, 0.5f, 0.96875f}, Sample{Ease::EaseInSine, 0.5f, 1 - std::cos(0.25f * 3.14159265f)},
                      Sample{Ease::EaseOutSine, 0.5f, std::sin(0.25f * 3.14159265f)}, Sample{Ease::EaseInExpo, 0.5f, std::pow(2.0f, -5.0f)},
                      Sample{Ease::EaseOutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)}, Sample{Ease::EaseInCirc, 0.6f, 1 - std::sqrt(1 - 0.36f)},
                      Sample{Ease::EaseOutCirc, 0.4f, std::sqrt(1 - 0.36f)},
                      // Back dips below the start by the 1.70158 overshoot: minimum at t = 2s/(3(s+1)).
                      Sample{Ease::EaseInBack, 0.5f, 0.125f * (2.70158f * 0.5f - 1.70158f) * 2},
                      Sample{Ease::EaseOutBack, 0.5f, 1 + 0.25f * (2.70158f * -0.5f + 1.70158f)},
                      // Bounce: 7.5625 t^2 up to 1/2.75, then the three smaller arcs.
                      Sample{Ease::EaseOutBounce, 0.2f, 7.5625f * 0.04f},
                      Sample{Ease::EaseOutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
                      Sample{Ease::EaseOutBounce, 0.85f, 7.5625f * (0.85f - 2.25f / 2.75f) * (0.85f - 2.25f / 2.75f) + 0.9375f},
                      Sample{Ease::EaseOutBounce, 0.95f, 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
                      Sample{Ease::EaseInBounce, 0.8f, 1 - 7.5625f * 0.04f},
                      // Elastic: period 0.3 d, phase shifted by a quarter period: a crest at t = 0.15.
                      Sample{Ease::EaseOutElastic, 0.15f, std::pow(2.0f, -1.5f) + 1},
                      Sample{Ease::EaseInElastic, 0.85f, -std::pow(2.0f, -1.5f)}));

TEST(Equations, InOutAndOutInMeetHalfwayAndOutInIsOutThenIn) {
    for (int family = 0; family < 10; ++family) {
        // Offsets within a family follow the enum order: In 0, Out 1, InOut 2, OutIn 3. For Cubic
        // (family 1) that makes 5, 6, 7 and 8.
        Ease inOut = (Ease)(1 + family * 4 + 2), outIn = (Ease)(1 + family * 4 + 3);
        Ease in = (Ease)(1 + family * 4), out = (Ease)(1 + family * 4 + 1);
        EXPECT_NEAR(Equations::ChangeFloat(1.0f, 0, 10, 2, inOut), 5.0f, 1e-3f) << "family " << family;
        EXPECT_NEAR(Equations::ChangeFloat(1.0f, 0, 10, 2, outIn), 5.0f, 1e-3f) << "family " << family;
        // Each t stays below 1, half the duration, so t * 2 stays within 2. At t = 0.6 the first
        // check compares with Out at 1.2 going 0 to 5, the second with In at 1.2 going 5 to 10.
        for (float t : {0.2f, 0.6f, 0.9f}) {
            // First half: Out over half the change at double speed; second half: In from the middle.
            EXPECT_NEAR(Equations::ChangeFloat(t, 0, 10, 2, outIn), Equations::ChangeFloat(t * 2, 0, 5, 2, out), 1e-4f);
            EXPECT_NEAR(Equations::ChangeFloat(1 + t, 0, 10, 2, outIn), Equations::ChangeFloat(t * 2, 5, 5, 2, in), 1e-4f);
        }
    }
}

TEST(Equations, ChangeVectorEasesEachComponentAndUnknownEasesAreLinear) {
    // Quad In at half time gives 0.25 of the change, per component: 0 + 0.5, 10 - 2.5 and -4 + 2.
    eng::Vec3 v = Equations::ChangeVector(0.5f, {0, 10, -4}, {2, -10, 8}, 1, Ease::EaseInQuad);
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 7.5f);
    EXPECT_FLOAT_EQ(v.z, -2.0f);
    // Values past either end of the enum must fall back to the linear curve rather than index the
    // table.
    EXPECT_FLOAT_EQ(Equations::ChangeFloat(0.25f, 0, 1, 1, (Ease)99), 0.25f);
    EXPECT_FLOAT_EQ(Equations::ChangeFloat(0.25f, 0, 1, 1, (Ease)-1), 0.25f);
}

} // namespace
