// Static helpers: Remap, Search, rounding and number parsing, the random pickers and the
// wait-then-callback routine, and the sender payload.
#include "FrameworkFixture.h"

#include "game/framework/Extensions.h"
#include "game/framework/KestHelper.h"
#include "game/framework/MenuStates.h"
#include "game/framework/Sender.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

using namespace fwtest;

namespace {

// Rows fill these fields by position, so the order of the fields is part of the table below:
// input, source range, target range, clamp flag, wanted result. Swapping two of the floats would
// still compile and silently change what a row tests.
struct RemapCase {
    float value, from1, to1, from2, to2;
    bool clamped;
    float expected;
};

// Every row becomes a test of its own, so one wrong mapping does not hide the others.
class RemapTest : public ::testing::TestWithParam<RemapCase> {};

// Unclamped, the result is from2 + (value - from1) / (to1 - from1) * (to2 - from2). For 2.5 from
// [0, 10] to [20, 0] that is 20 + 0.25 * -20 = 15, so a falling target range needs no special
// case. The comparison allows a few units of float rounding, not an exact match.
TEST_P(RemapTest, MapsAsDocumented) {
    const RemapCase &c = GetParam();
    EXPECT_FLOAT_EQ(Extensions::Remap(c.value, c.from1, c.to1, c.from2, c.to2, c.clamped), c.expected)
        << c.value << " from [" << c.from1 << ", " << c.to1 << "] to [" << c.from2 << ", " << c.to2 << "]"
        << (c.clamped ? " clamped" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemapTest,
    ::testing::Values(RemapCase{5, 0, 10, 0, 1, false, 0.5f}, RemapCase{15, 0, 10, 0, 1, false, 1.5f},
                      RemapCase{15, 0, 10, 0, 1, true, 1.0f}, RemapCase{-5, 0, 10, 0, 1, false, -0.5f},
                      RemapCase{-5, 0, 10, 0, 1, true, 0.0f}, RemapCase{2.5f, 0, 10, 20, 0, false, 15.0f},
                      RemapCase{12, 10, 20, 0, 100, true, 20.0f},
                      // from1 above to1: clamped values below from1 map to from2, every other to to2.
                      RemapCase{5, 10, 0, 0, 1, true, 0.0f}, RemapCase{-3, 10, 0, 0, 1, true, 0.0f},
                      RemapCase{10, 10, 0, 0, 1, true, 1.0f}, RemapCase{15, 10, 0, 0, 1, true, 1.0f},
                      // ... and without clamping the reversed range simply maps backwards.
                      RemapCase{5, 10, 0, 0, 1, false, 0.5f}, RemapCase{15, 10, 0, 0, 1, false, -0.5f}));

// A value halfway between two integers goes to the even one, so 2.5 gives 2 while 3.5 gives 4, and
// the sign makes no difference: -2.5 gives -2. Rounding halves away from zero would fail four of
// these rows.
TEST(RoundToInt, HalvesGoToTheEvenNeighbour) {
    // 2.4999 and 2.5001 sit on either side of a half and show that only exact halves get the even
    // rule.
    const std::vector<std::pair<float, int>> cases = {{2.5f, 2}, {3.5f, 4}, {0.5f, 0}, {1.5f, 2}, {-2.5f, -2}, {-3.5f, -4},
                                                      {2.4999f, 2}, {2.5001f, 3}, {9.99f, 10}, {-0.4f, 0}, {20.0f, 20}};
    for (auto [in, out] : cases) EXPECT_EQ(Extensions::RoundToInt(in), out) << in;
    // A float outside the range of int cannot simply be cast, because that is undefined in C++.
    // The function has to saturate at the nearest limit instead, and it maps a NaN, which has no
    // nearest limit, to 0.
    EXPECT_EQ(Extensions::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Extensions::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Extensions::RoundToInt(std::nanf("")), 0);
}

// The whole text must be one decimal integer. One sign and surrounding spaces are accepted, and
// the range check is exact: 2147483647 parses, while one more is refused rather than wrapped.
TEST(TryParseInt, AcceptsWholeNumbersOnly) {
    const std::vector<std::pair<const char *, int>> good = {{"5", 5}, {"-12", -12}, {"+7", 7}, {" 42 ", 42}, {"0", 0}, {"2147483647", 2147483647}};
    for (auto [text, value] : good) {
        // None of the good values is -999, so finding the expected number afterwards proves that
        // the parser wrote it.
        int v = -999;
        EXPECT_TRUE(Extensions::TryParseInt(text, v)) << text;
        EXPECT_EQ(v, value) << text;
    }
    // Each text breaks a different part of the rule: nothing to read, trailing letters, a
    // fraction, a doubled sign, one past the largest int, a hexadecimal prefix and two numbers in
    // one string.
    for (const char *bad : {"", " ", "abc", "12abc", "1.5", "+-3", "--3", "2147483648", "0x10", "1 2"}) {
        int v = -999;
        EXPECT_FALSE(Extensions::TryParseInt(bad, v)) << bad;
        // Callers can rely on this by putting a default into the variable before parsing.
        EXPECT_EQ(v, -999) << "unchanged on failure: " << bad;
    }
}

class SearchTest : public FrameworkFixture {};

// Two objects share the name Target and differ only in their tag, which is how the test tells
// which one was found. The deep one lies three levels below Root, the shallow one directly below
// it, so a breadth-first search would return the wrong one.
TEST_F(SearchTest, FindsTheFirstMatchDepthFirst) {
    LoadSceneJson(R"({"objects": [{"name": "Root", "children": [
        {"name": "A", "children": [{"name": "A1", "children": [{"name": "Target", "tag": "deep"}]}]},
        {"name": "Target", "tag": "shallow"},
        {"name": "Off", "active": false, "children": [{"name": "Lost"}]}]}]})");
    eng::Transform *root = Obj("Root")->transform();
    eng::Transform *hit = Extensions::Search(root, "Target");
    // Fatal on purpose, since the next check dereferences the hit.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject()->tag(), "deep") << "depth first: the first child's subtree is searched before its sibling";
    // The starting transform is itself a candidate, not only its descendants.
    EXPECT_EQ(Extensions::Search(root, "Root"), root);
    // Lost has no inactive flag of its own. It is hidden through its parent Off, and the search
    // still walks into that branch.
    EXPECT_NE(Extensions::Search(root, "Lost"), nullptr) << "inactive objects are part of the tree";
    EXPECT_EQ(Extensions::Search(root, "Targ"), nullptr) << "names match exactly";
    EXPECT_EQ(Extensions::Search(nullptr, "Target"), nullptr);
}

// --- random pickers ---------------------------------------------------------------------------------

TEST(KestHelperPickers, TheLastElementIsNeverChosenAndASingleOneAlways) {
    // A fixed seed makes the draws repeatable, so the counts below do not change from run to run.
    KestHelper::Seed(7);
    // With the last element out of reach, 3000 draws are shared by three values, about 1000 each.
    // The floor of 800 leaves room for chance but would catch a clearly uneven picker.
    const std::vector<int> four = {10, 20, 30, 40};
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[KestHelper::GetOneFromList(four)];
    EXPECT_EQ(seen.count(40), 0u);
    EXPECT_GT(seen[10], 800);
    EXPECT_GT(seen[20], 800);
    EXPECT_GT(seen[30], 800);

    // Leaving out the last element of a one-element list would leave nothing to choose, so this
    // size is an exception to the rule above.
    const std::vector<std::string> one = {"only"};
    EXPECT_EQ(KestHelper::GetOneFromArray(one), "only");
    const int fixed[] = {5, 6};
    // Two elements is the smallest size where the exclusion applies: only index 0 remains, and
    // fifty draws must all return 5.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(KestHelper::GetOneFromArray(std::span<const int>(fixed)), 5);
    EXPECT_EQ(KestHelper::GetOneFromList(std::vector<int>{}), 0) << "empty: a default instead of reading past the end";
}

// Three elements have 3! = 6 orders, so 3000 shuffles give about 500 of each. The floor of 350
// catches a shuffle that strongly favours some orders.
TEST(KestHelperPickers, RandomizeListPermutesAndReachesEveryOrder) {
    KestHelper::Seed(11);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 3000; ++i) {
        // The list is rebuilt in each round so that every shuffle starts from the same order.
        // Shuffling the previous result again could hide a bias.
        std::vector<int> v = {1, 2, 3};
        KestHelper::randomizeList(v);
        // Sorting works on a copy because v must keep its shuffled order for the tally.
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        // Comparing the sorted copy shows that no element was lost or doubled, whatever the order.
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        ++orders[v];
    }
    EXPECT_EQ(orders.size(), 6u);
    for (auto &[order, n] : orders) EXPECT_GT(n, 350) << "each order about a sixth of the time";
    std::vector<int> empty;
    KestHelper::randomizeList(empty);
    EXPECT_TRUE(empty.empty());
}

class BoxPointTest : public FrameworkFixture {};

// Spawner's world position is (101, 2, 3), which gives a centre of (102, 3, 3) and half sizes of
// (2, 0.5, 8). Points must therefore stay within x 100 to 104, y 2.5 to 3.5 and z -5 to 11, and
// also come close to those edges.
TEST_F(BoxPointTest, PointsFillTheScaledBoxAroundTheObjectPosition) {
    // The parent's offset of 100 separates world from local position. The 45 degree turn would
    // carry points well past the x limits if it were applied to the box.
    LoadSceneJson(R"({"objects": [{"name": "Parent", "transform": {"position": [100, 0, 0]}, "children": [
        {"name": "Spawner", "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0], "scale": [2, 1, 4]}}]}]})");
    const eng::Transform &t = *Obj("Spawner")->transform();
    // Centre = world position + scale x centre; half = scale x size / 2 (rotation ignored).
    const eng::Vec3 centre{101 + 2 * 0.5f, 2 + 1 * 1.0f, 3 + 4 * 0.0f}, half{2 * 1.0f, 1 * 0.5f, 4 * 2.0f};
    KestHelper::Seed(3);
    // The bounds start inverted and far away, so the first point replaces both of them on each
    // axis.
    eng::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 4000; ++i) {
        eng::Vec3 p = KestHelper::GetRandomPointInBoxCollider(t, {0.5f, 1.0f, 0.0f}, {2, 1, 4});
        for (int a = 0; a < 3; ++a) {
            // The small margin absorbs float rounding at the faces of the box.
            ASSERT_GE(p[a], centre[a] - half[a] - 1e-4f) << "axis " << a;
            ASSERT_LE(p[a], centre[a] + half[a] + 1e-4f) << "axis " << a;
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
    // Staying inside is not enough, because a picker that always returned the centre would pass
    // that. The extremes must come within 2% of the half size, which is 0.04 on x; 4000 even draws
    // get there with near certainty.
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], centre[a] - half[a], half[a] * 0.02f) << "axis " << a;
        EXPECT_NEAR(hi[a], centre[a] + half[a], half[a] * 0.02f) << "axis " << a;
    }
}

class WaitThenCallbackTest : public FrameworkFixture {};

TEST_F(WaitThenCallbackTest, CallsOnceAfterScaledGameTimeAndDiesWithItsObject) {
    LoadSceneJson(R"({"objects": [{"name": "Host", "components": [{"type": "Recorder"}]},
                                  {"name": "Doomed", "components": [{"type": "Recorder"}]}]})");
    // The callbacks hold references to these locals, so no routine may still be waiting to call
    // one when the test returns. One has finished by then and the other has gone with its object.
    int calls = 0, doomedCalls = 0;
    Obj("Host")->GetComponent<Recorder>()->StartRoutine(KestHelper::waitThenCallback(1.0f, [&] { ++calls; }));
    Obj("Doomed")->GetComponent<Recorder>()->StartRoutine(KestHelper::waitThenCallback(1.0f, [&] { ++doomedCalls; }));
    StepSeconds(0.5);
    eng::Time::SetTimeScale(0.0f);
    StepSeconds(2.0);
    EXPECT_EQ(calls, 0) << "the wait is in scaled time";
    eng::Time::SetTimeScale(1.0f);
    // Destroyed halfway through its wait. If the routine outlived its object, the steps below
    // would carry it past one second and raise doomedCalls.
    eng::Destroy(Obj("Doomed"));
    StepSeconds(0.4);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    // Two more seconds are enough for a repeating callback to show itself.
    StepSeconds(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doomedCalls, 0);
}

// --- payloads and menu states ---------------------------------------------------------------------

TEST(SenderPayload, EachKindReadsBackAndOthersReadEmpty) {
    // The text lives in a named string because the sender only points at its characters. It must
    // outlive every read through that sender.
    std::string owned = "Restart";
    const Sender text(owned), number = Sender::Int(12), none;
    EXPECT_EQ(text.kind(), Sender::Kind::Text);
    EXPECT_EQ(text.Text(), "Restart");
    EXPECT_EQ(text.Text().data(), owned.data()) << "a view of the caller's characters, not a copy";
    // Asking for a kind the sender does not hold is allowed and gives zero, an empty text or null,
    // so a receiver may read without checking the kind first.
    EXPECT_EQ(text.AsInt(), 0);
    EXPECT_EQ(number.AsInt(), 12);
    EXPECT_TRUE(number.Text().empty());
    EXPECT_TRUE(none.IsNone());
    EXPECT_EQ(none.AsObject(), nullptr);
    // A null object makes an empty sender, not an object sender that holds null.
    EXPECT_TRUE(Sender::Of(nullptr).IsNone());
}

// Both the spelling and the number of each state are fixed here. Inserting a state in the middle
// would shift the ones after it and fail the test.
TEST(MenuStatesNames, NumbersAndNamesMatchTheStoredValues) {
    const std::vector<std::pair<const char *, int>> expected = {
        {"mainMenu", 0}, {"PlaySelections", 1}, {"loading", 2}, {"Exit", 3}, {"LevelSelection", 4}, {"ControllerSelection", 5},
        {"StoreSelection", 6}, {"CreditMenu", 7}, {"InAppMenu", 8}, {"FreeCoinsScene", 9}, {"Airport", 10}, {"Jungle", 11},
        {"Water", 12}, {"Sky", 13}};
    auto names = eng::EnumNames<MenuStates>::Get();
    // Fatal, because the loop indexes names by the length of expected.
    ASSERT_EQ(names.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Compares the characters; a plain equality check on two C strings would compare their
        // addresses.
        EXPECT_STREQ(names[i].first, expected[i].first);
        EXPECT_EQ((int)names[i].second, expected[i].second) << expected[i].first;
    }
    // Both are statics shared by the whole process, so this checks their starting value only while
    // nothing run earlier has changed them.
    EXPECT_EQ(Menus::currentMenu, MenuStates::mainMenu);
    EXPECT_EQ(Menus::previousMenu, MenuStates::mainMenu);
}

} // namespace
