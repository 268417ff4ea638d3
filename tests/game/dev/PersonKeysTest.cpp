// A person's keys: key scripts as read from a file or the command line, a window's frame times, and
// presses, releases and auto-repeats delivered through the platform layer to the real rider input,
// with the frames of delay a window has.
#include "GameFixture.h"

#include "game/dev/PersonKeys.h"
#include "game/ride/InputController.h"

#include "engine/core/World.h"

#include <cmath>

using namespace eng;

TEST(KeyScript, ReadsEventsCommentsAndBlankLines) {
    std::string err;
    // The text mixes what a hand-written script may hold: a comment on its own line and one after
    // an event, an empty line, leading spaces, a tab and a carriage return. Two events share the
    // time 1.5; equal times are accepted and keep their order.
    auto s = KeyScript::Parse("# a short ride\n0 up down\n\n  1.5\tup up  # let go\n1.5 left down\r\n2.25 left up\n", "ride.keys", err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->events.size(), 4u);
    EXPECT_EQ(s->events[0].key, KeyCode::UpArrow);
    EXPECT_TRUE(s->events[0].down);
    EXPECT_DOUBLE_EQ(s->events[1].time, 1.5);
    EXPECT_FALSE(s->events[1].down);
    EXPECT_EQ(s->events[2].key, KeyCode::LeftArrow);
    EXPECT_DOUBLE_EQ(s->events[3].time, 2.25);
}

TEST(KeyScript, RefusesWhatIsNotAScriptWithTheLineThatSaysSo) {
    struct Row {
        const char *text;
        const char *says;
    };
    // Lines are counted from 1. The times -1, 1e9 and nan can all be read as numbers yet are
    // refused, so parsing as a number is not enough to be a valid time.
    const Row rows[] = {
        {"0 up down\nsoon up down\n", "ride.keys line 2: time \"soon\""},
        {"2 up down\n1 up up\n", "ride.keys line 2: time 1 goes back"},
        {"0 throttle down\n", "ride.keys line 1: unknown key \"throttle\""},
        {"0 up pressed\n", "ride.keys line 1: expected down or up"},
        {"0 up\n", "ride.keys line 1: expected \"SECONDS KEY down|up\""},
        {"-1 up down\n", "ride.keys line 1: time \"-1\""},
        {"1e9 up down\n", "ride.keys line 1: time \"1e9\""},
        {"nan up down\n", "ride.keys line 1: time \"nan\""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        std::string err;
        EXPECT_FALSE(KeyScript::Parse(r.text, "ride.keys", err));
        // rfind from position 0 is a "starts with" test, so a message may go on after the expected
        // text.
        EXPECT_EQ(err.rfind(r.says, 0), 0u) << err;
    }
}

TEST(KeyScript, ThrottleOptionsHoldOrFeatherTheUpArrow) {
    std::string err;
    auto held = KeyScript::FromThrottleOption("throttle:1", err);
    ASSERT_TRUE(held) << err;
    ASSERT_EQ(held->events.size(), 1u) << "held from the start, never let go";
    EXPECT_TRUE(held->events[0].down);
    auto feathered = KeyScript::FromThrottleOption("throttle:0.6:0.8", err);
    ASSERT_TRUE(feathered) << err;
    ASSERT_GE(feathered->events.size(), 4u);
    EXPECT_EQ(feathered->events[0].key, KeyCode::UpArrow);
    // The share is the pressed part of each period: 0.6 * 0.8 = 0.48 s down, then up until the
    // next press at 0.8 s.
    EXPECT_NEAR(feathered->events[1].time, 0.48, 1e-6) << "released after 0.6 of 0.8 s";
    EXPECT_NEAR(feathered->events[2].time, 0.8, 1e-6) << "pressed again a period on";
    // The refused forms are a share of 0 or above 1, a share that is no number, a period too short
    // or too long, and text without the throttle prefix.
    for (const char *bad : {"throttle:0", "throttle:1.5", "throttle:x", "throttle:0.5:0.01", "throttle:0.5:20", "throttle:nan", "full"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(KeyScript::FromThrottleOption(bad, err));
        EXPECT_NE(err.find("throttle:SHARE[:PERIOD]"), std::string::npos) << err;
    }
}

TEST(WindowFrames, LookLikeASixtyHertzWindowAndRepeatForASeed) {
    // The first two share a seed and must agree exactly. All three advance once per pass, so the
    // same frame index is compared each time.
    WindowFrames a(7), b(7), c(8);
    double sum = 0, longest = 0, shortest = 1;
    int missed = 0, different = 0;
    const int n = 6000;
    for (int i = 0; i < n; ++i) {
        double d = a.Next();
        EXPECT_EQ(d, b.Next()) << "frame " << i;
        if (c.Next() != d) ++different;
        sum += d;
        longest = std::max(longest, d);
        shortest = std::min(shortest, d);
        // 0.03 s lies between one refresh (16.7 ms) and two (33.3 ms), so this counts the frames
        // that took more than one.
        if (d > 0.03) ++missed;
    }
    // One frame in 40 lasts one refresh more and one in 300 lasts two more, giving a mean of 1/60
    // * 1.0317, about 17.2 ms.
    EXPECT_NEAR(sum / n, 1.0 / 60.0 * (1.0 + 1.0 / 40 + 2.0 / 300), 0.0005) << "a refresh, now and then two or three";
    EXPECT_GT(shortest, 0.014);
    EXPECT_LT(longest, 0.052);
    // At those rates 6000 frames hold about 150 + 20 = 170 long ones, well inside the bounds of
    // 100 and 300.
    EXPECT_GT(missed, n / 60) << "long frames happen";
    EXPECT_LT(missed, n / 20);
    EXPECT_GT(different, n / 2) << "another seed is another window";
}

namespace {

class KeysIntoTheRiderInput : public test::GameFixture {
protected:
    void SetUp() override {
        LoadSceneJson(R"({"objects": [{"name": "Input", "components": [{"type": "InputController"}]}]})");
        // The engine takes ownership, and the fixture keeps a plain pointer that is good only as
        // long as the engine holds the system.
        keys = engine().AddSystem(std::make_unique<PersonKeys>(engine().input(), 3));
        Frame();
        in = FindObjectOfType<InputController>();
        ASSERT_NE(in, nullptr);
    }
    // Each frame lasts as long as the simulated window says, so lengths vary and the tests wait on
    // keys->now() rather than on a number of frames.
    void Frame() { engine().RunFrame(keys->NextFrame()); }
    PersonKeys *keys = nullptr;
    InputController *in = nullptr;
};

} // namespace

TEST_F(KeysIntoTheRiderInput, APressReachesTheAxisTwoFramesOnAndAutoRepeatsAreNotNewPresses) {
    std::string err;
    keys->Play(*KeyScript::Parse("0 up down\n2 up up\n", "test", err));
    Frame();  // polled: the rider input sets its target in this frame's update
    EXPECT_EQ(in->targetVerticalAxis, 1.0f);
    EXPECT_EQ(in->VerticalAxis, 0.0f) << "published at the start of the next frame";
    Frame();
    EXPECT_EQ(in->VerticalAxis, 1.0f);
    int presses = 0;
    // The last pass begins before 1.9 s and a frame stays under 0.052 s, so the loop ends before
    // the release at 2 s. The later wait to 2.2 s leaves room for the two frames a key change
    // needs.
    while (keys->now() < 1.9) {
        Frame();
        // The press itself was consumed by the frames above, so anything counted here would be a
        // repeat mistaken for a new press.
        if (Input::GetKeyDown(KeyCode::UpArrow)) ++presses;
        EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow));
    }
    EXPECT_EQ(presses, 0) << "the window's auto-repeats (from 0.5 s) do not press the key again";
    EXPECT_EQ(in->VerticalAxis, 1.0f);
    while (keys->now() < 2.2) Frame();
    EXPECT_EQ(in->VerticalAxis, 0.0f) << "let go at 2 s";
}

TEST_F(KeysIntoTheRiderInput, AThumbRollingFromOneLeanKeyToTheOtherLandsOnTheOther) {
    // Pressing right in the frame left is let go would read as a press and a release in one frame:
    // no lean at all. The thumb lets go first and presses a frame later.
    keys->Hold(KeyCode::LeftArrow, true);
    Frame();
    Frame();
    EXPECT_EQ(in->horizontalAxis, -1.0f);
    // Left is never released by the test: holding right has to let it go, which the IsHeld check
    // below confirms.
    keys->Hold(KeyCode::RightArrow, true);
    // More frames than for a single press, because the release of left, the press of right and its
    // publishing follow one another.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FALSE(keys->IsHeld(KeyCode::LeftArrow));
    EXPECT_TRUE(keys->IsHeld(KeyCode::RightArrow));
    EXPECT_EQ(in->horizontalAxis, 1.0f);
    keys->Hold(KeyCode::RightArrow, false);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(in->horizontalAxis, 0.0f);
}
