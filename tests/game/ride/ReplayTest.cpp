// Ride records: a replay reproduces the recorded ride exactly (the same bike state hash after every
// physics step), for golden records kept in the repository and for a fresh recording; a record whose
// input was changed is caught at the step where the ride starts to differ.
#include "RideFixture.h"

#include "game/dev/Autopilot.h"

#include "engine/core/World.h"

#include <fstream>
#include <sstream>

using namespace eng;

namespace {

RideTape ReadTape(const std::string &inFile) {
    std::ifstream f(std::string(THROTTLE_TEST_DATA_DIR) + "/replays/" + inFile, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string err;
    auto tape = RideTape::FromJson(ss.str(), err);
    EXPECT_TRUE(tape.has_value()) << inFile << ": " << err;
    return tape ? *tape : RideTape{};
}

class Replay : public RideFixture {
protected:
    RideReplay *Play(const RideTape &inTape) {
        StartLevel(inTape.level, false);
        RideReplay *r = GameObject::Create("Replay")->AddComponent<RideReplay>();
        r->tape = inTape;
        RideToEnd(120.0);
        return r;
    }
};

} // namespace

TEST_F(Replay, GoldenRecordsReplayBitForBit) {
    // Levels 13 and 19 ride over a seesaw and two bridges, which move under the bike.
    for (const char *file : {"level_02.json", "level_05.json", "level_09.json", "level_13.json", "level_19.json"}) {
        SCOPED_TRACE(file);
        RideTape tape = ReadTape(file);
        ASSERT_GT(tape.steps(), 100u);
        RideReplay *r = Play(tape);
        EXPECT_TRUE(watch()->finished);
        EXPECT_EQ(r->firstMismatch, -1) << "the ride differs from the record at physics step " << r->firstMismatch;
        EXPECT_EQ(r->step, tape.steps());
    }
}

TEST_F(Replay, TwoRecordingsOfTheSameRideAreIdenticalAndAChangedInputIsCaught) {
    auto record = [&] {
        StartLevel(4, true);
        RideRecorder *rec = GameObject::Create("Recorder")->AddComponent<RideRecorder>();
        rec->tape.level = 4;
        RideToEnd(120.0);
        return rec->tape;
    };
    RideTape a = record();
    RideTape b = record();
    ASSERT_GT(a.steps(), 100u);
    EXPECT_EQ(a.axes, b.axes);
    EXPECT_EQ(a.hashes, b.hashes);

    // Release the throttle for three seconds in the middle: the replay must notice, not before. (In the air
    // the throttle changes nothing the bike's body feels, so the difference shows on the ground.)
    RideTape changed = a;
    const size_t at = a.steps() / 2;
    for (size_t s = at; s < at + 150; ++s) changed.axes[2 * s + 1] = 0.0f;
    RideReplay *r = Play(changed);
    EXPECT_GE(r->firstMismatch, (long)at);
    EXPECT_LT(r->firstMismatch, (long)at + 150);
}

TEST_F(Replay, ARecordMadeDuringAReplayReplaysIdentically) {
    // The ride runner's order: the replay first, then the recorder, both after the bike.
    const RideTape golden = ReadTape("level_05.json");
    StartLevel(golden.level, false);
    GameObject *runner = GameObject::Create("Runner");
    RideReplay *replay = runner->AddComponent<RideReplay>();
    replay->tape = golden;
    RideRecorder *rec = runner->AddComponent<RideRecorder>();
    rec->tape.level = golden.level;
    RideToEnd(120.0);
    ASSERT_EQ(replay->firstMismatch, -1);
    const RideTape again = rec->tape;
    EXPECT_EQ(again.steps(), golden.steps());
    EXPECT_EQ(again.hashes, golden.hashes);

    RideReplay *second = Play(again);
    EXPECT_TRUE(watch()->finished);
    EXPECT_EQ(second->firstMismatch, -1) << "the record made during the replay differs at step " << second->firstMismatch;
    EXPECT_EQ(second->step, again.steps());
}

TEST(RideTapeFormat, EveryValueIsCheckedWhereItIsRead) {
    struct Case {
        const char *text;
        const char *error;  // part of the message
    } cases[] = {
        {R"({"axes": [0, 1e308]})", "axes[1] must be a number from -1 to 1, got 1e+308"},
        {R"({"axes": [0, -1.5]})", "axes[1] must be a number from -1 to 1"},
        {R"({"axes": [0, [1]]})", "axes[1] must be a number, got a list"},
        {R"({"axes": [0, {"a": 1}]})", "axes[1] must be a number, got an object"},
        {R"({"axes": [true, 0]})", "axes[0] must be a number, got a bool"},
        {R"({"axes": [0, 0], "hashes": [-1]})", "hashes[0] must be a whole number"},
        {R"({"axes": [0, 0], "hashes": [4294967296]})", "hashes[0] must be a whole number"},
        {R"({"axes": [0, 0], "hashes": [1.5]})", "hashes[0] must be a whole number"},
        {R"({"level": 1e9, "axes": []})", "\"level\" must be a whole number from 1 to 999"},
        {R"({"level": 0, "axes": []})", "\"level\" must be a whole number from 1 to 999"},
        {R"({"character": "x", "axes": []})", "\"character\" must be a whole number, got a string"},
        {R"({"axes": 3})", "\"axes\" must be a list, got a number"},
        {R"({"level": 2})", "no \"axes\" list"},
        {"{\"axes\": [0,\n 1,]}", "line 2, column 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string err;
        EXPECT_FALSE(RideTape::FromJson(c.text, err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    // Unknown keys are skipped whole, however deep.
    std::string err;
    auto ok = RideTape::FromJson(R"({"note": {"a": [[1], {"b": 2}]}, "level": 2, "axes": [-1, 1]})", err);
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(ok->level, 2);
    EXPECT_EQ(ok->axes, (std::vector<float>{-1.0f, 1.0f}));
}

TEST(RideTapeFormat, AFileIsReadUpToItsSizeCap) {
    std::string err;
    EXPECT_FALSE(RideTape::ReadFile("/dev/zero", err));
    EXPECT_NE(err.find("larger than 64 MiB"), std::string::npos) << err;
    EXPECT_FALSE(RideTape::ReadFile("/nonexistent/ride.json", err));
    EXPECT_NE(err.find("cannot read /nonexistent/ride.json"), std::string::npos) << err;
    auto golden = RideTape::ReadFile(std::string(THROTTLE_TEST_DATA_DIR) + "/replays/level_02.json", err);
    ASSERT_TRUE(golden) << err;
    EXPECT_GT(golden->steps(), 100u);
}

TEST(RideTapeFormat, RejectsWhatIsNotARideRecord) {
    std::string err;
    EXPECT_FALSE(RideTape::FromJson("[1, 2]", err));
    EXPECT_FALSE(RideTape::FromJson(R"({"axes": [1, 0, 1]})", err)) << "an odd number of axis values";
    EXPECT_FALSE(RideTape::FromJson(R"({"axes": [1, 0], "hashes": [1, 2]})", err)) << "hashes do not match the steps";
    EXPECT_FALSE(RideTape::FromJson(R"({"axes": ["a", 0]})", err));
    auto ok = RideTape::FromJson(R"({"level": 3, "axes": [0, 1, -1, 1], "hashes": [7, 8]})", err);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->level, 3);
    EXPECT_EQ(ok->steps(), 2u);
}
