// The ride runner fed a person's keys (`throttle --ride N --keys ...`), as the difficulty probe and
// people at a terminal use it: the real binary in a child process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// An `exitCode` of -1 means the pipe never opened or the child was ended by a signal, so it can't
// be mistaken for a code the game returned itself.
struct ChildRun {
    int exitCode = -1;
    std::string output;
};

ChildRun Throttle(const std::string &inArgs) {
    // Each call uses this one folder and nothing here clears it, so whatever a run stores there is
    // still present for the next.
    const fs::path saves = fs::temp_directory_path() / "throttle_keys_test_saves";
    // `THROTTLE_BIN` is a string literal pasted in at compile time. `2>&1` must stay last: it
    // folds the error stream into the pipe, and the tests look for refusal messages in `output`.
    const std::string cmd = "ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " THROTTLE_BIN " --save-dir " + saves.string() + " " +
                            inArgs + " 2>&1";
    ChildRun r;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    // Reading to end of file comes first, so the child can't block on a full pipe. `pclose`
    // returns a wait status, not an exit code, hence the unpacking below.
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// The runner's result line: the one that starts with "level " (log lines mention levels too).
std::string ResultLine(const std::string &inOutput) {
    // The last match wins. In "log\nlevel 1: x\n" the newline is at 3, so `at` becomes 4 and the
    // ten characters up to the newline at 14 are returned. A result on the very first line has no
    // newline before it and is caught by the test at position 0. Without a closing newline the
    // length is huge and `substr` stops at the end of the text.
    size_t at = inOutput.rfind("\nlevel ");
    at = at == std::string::npos ? (inOutput.rfind("level ", 0) == 0 ? 0 : at) : at + 1;
    return at == std::string::npos ? "" : inOutput.substr(at, inOutput.find('\n', at) - at);
}

} // namespace

TEST(RideKeysRun, AHeldThrottleRidesLevelOneToTheFinishTheSameWayEveryTime) {
    ChildRun a = Throttle("--ride 1 --keys throttle:1 --frame-seed 4");
    ChildRun b = Throttle("--ride 1 --keys throttle:1 --frame-seed 4");
    EXPECT_EQ(a.exitCode, 0) << a.output;
    EXPECT_NE(ResultLine(a.output).find("level 1: finished in"), std::string::npos) << a.output;
    // Two empty result lines would be equal too; the check above rules that out for the first run.
    EXPECT_EQ(ResultLine(a.output), ResultLine(b.output)) << "one seed, one ride";
}

TEST(RideKeysRun, TheAutopilotRidesOnTheKeys) {
    ChildRun r = Throttle("--ride 2 --keys autopilot");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(ResultLine(r.output).find("level 2: finished in"), std::string::npos) << r.output;
}

TEST(RideKeysRun, AKeyScriptFileIsRiddenAndABadOneRefusedWithItsLine) {
    const fs::path good = fs::temp_directory_path() / "throttle_keys_good.keys";
    const fs::path bad = fs::temp_directory_path() / "throttle_keys_bad.keys";
    // The temporary stream closes at the end of the statement, so the script is on disk before the
    // child opens it.
    std::ofstream(good) << "# feathered\n0 up down\n3 up up\n3.2 up down\n";
    std::ofstream(bad) << "0 up down\n1 up sideways\n";
    ChildRun ok = Throttle("--ride 1 --keys " + good.string());
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    ChildRun refused = Throttle("--ride 1 --keys " + bad.string());
    EXPECT_EQ(refused.exitCode, 2) << "a usage or content error" << refused.output;
    EXPECT_NE(refused.output.find(bad.string() + " line 2: expected down or up"), std::string::npos) << refused.output;
    ChildRun missing = Throttle("--ride 1 --keys /nonexistent/ride.keys");
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot read the key script /nonexistent/ride.keys"), std::string::npos) << missing.output;
    fs::remove(good);
    fs::remove(bad);
}

TEST(RideKeysRun, KeysOptionsThatDoNotGoTogetherAreRefused) {
    struct Row {
        const char *args;
        const char *says;
    };
    const Row rows[] = {{"--keys throttle:1", "--keys goes with --ride LEVEL"},
                        {"--ride 1 --keys throttle:1 --autopilot", "--keys rides by itself"},
                        {"--ride 1 --frame-seed 3", "--frame-seed goes with --keys"},
                        {"--ride 1 --keys throttle:1 --frame-seed -2", "--frame-seed needs a whole number"},
                        {"--ride 1 --keys throttle:1.5", "expected throttle:SHARE[:PERIOD]"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.args);
        ChildRun c = Throttle(r.args);
        // Only a non-zero code is asked for here; the message tells which rule refused the row.
        EXPECT_NE(c.exitCode, 0);
        EXPECT_NE(c.output.find(r.says), std::string::npos) << c.output;
    }
}
