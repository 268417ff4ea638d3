// A writer killed with SIGKILL at random moments must leave a store that opens cleanly and holds
// exactly the last frame it committed.
//
// The writer (a forked child) commits frames: every key gets a value derived from the frame number,
// and the frame number itself is stored in the same transaction. After Commit() returns it reports
// the frame through a pipe. Since reporting follows committing, after the kill the store must hold the
// last reported frame or the one after it (committed but not yet reported), and every key must match
// the stored frame exactly.
#include "engine/storage/KeyValueStore.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

using namespace eng;
using eng::test::RawDb;
using eng::test::TempDir;

namespace {

constexpr int kKeysPerKind = 150;
constexpr int kRounds = 60;

std::string IntKey(int inI) { return "int_" + std::to_string(inI); }
std::string FloatKey(int inI) { return "float_" + std::to_string(inI); }
std::string StringKey(int inI) { return "строка_" + std::to_string(inI); }

int32_t IntFor(int inFrame, int inI) { return inFrame * 7919 + inI; }
float FloatFor(int inFrame, int inI) { return (float)inFrame + (float)inI * 0.25f; }
std::string StringFor(int inFrame, int inI) {
    return "frame " + std::to_string(inFrame) + " · ключ " + std::to_string(inI);
}

[[noreturn]] void RunWriter(const std::filesystem::path &inPath, int inReportFd) {
    // Never outlive the test, whatever happens to it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Log::SetConsoleEnabled(false);
    std::vector<std::string> intKeys, floatKeys, stringKeys;
    for (int i = 0; i < kKeysPerKind; ++i) {
        intKeys.push_back(IntKey(i));
        floatKeys.push_back(FloatKey(i));
        stringKeys.push_back(StringKey(i));
    }
    auto store = KeyValueStore::Open(inPath);
    if (!store->IsPersistent()) _exit(3);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = store->GetInt("frame") + 1; std::chrono::steady_clock::now() < giveUp; ++frame) {
        for (int i = 0; i < kKeysPerKind; ++i) {
            store->SetInt(intKeys[i], IntFor(frame, i));
            store->SetFloat(floatKeys[i], FloatFor(frame, i));
            store->SetString(stringKeys[i], StringFor(frame, i));
        }
        store->SetInt("frame", frame);
        if (!store->Commit()) _exit(2);
        if (write(inReportFd, &frame, sizeof frame) != (ssize_t)sizeof frame) _exit(4);
    }
    _exit(0);
}

// Reads frame reports until the deadline passes; returns the last one seen (or inLast).
int ReadReports(int inFd, int inLast, std::chrono::steady_clock::time_point inDeadline, bool inUntilEof) {
    int last = inLast;
    for (;;) {
        int timeoutMs = 0;
        if (!inUntilEof) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(inDeadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return last;
            timeoutMs = (int)left.count();
        } else {
            timeoutMs = 5000;
        }
        pollfd pfd{inFd, POLLIN, 0};
        if (poll(&pfd, 1, timeoutMs) <= 0) return last;
        int frame = 0;
        ssize_t n = read(inFd, &frame, sizeof frame);
        if (n == 0) return last; // writer gone and pipe drained
        if (n == (ssize_t)sizeof frame) last = frame;
        // Pipe writes this small are atomic, so a partial read cannot happen.
    }
}

// Checks every key against the stored frame; returns the number of mismatching keys.
int CountMismatches(const KeyValueStore &inStore, int inFrame) {
    int bad = 0;
    for (int i = 0; i < kKeysPerKind; ++i) {
        bad += inStore.GetInt(IntKey(i), -1) != IntFor(inFrame, i);
        bad += inStore.GetFloat(FloatKey(i), -1.0f) != FloatFor(inFrame, i);
        bad += inStore.GetString(StringKey(i)) != StringFor(inFrame, i);
    }
    return bad;
}

} // namespace

TEST(KeyValueStoreCrash, KilledWriterLeavesExactlyTheLastCommittedFrame) {
    TempDir dir;
    const std::filesystem::path path = dir / "save.db";
    std::mt19937 rng(0x7e57);
    std::uniform_int_distribution<int> shortDelay(0, 40), longDelay(40, 150), pick(0, 3);

    int storedFrame = 0; // what the store held after the previous round
    int roundsWithNewFrames = 0, roundsKilledBeforeReport = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(path, fds[1]);
        }
        close(fds[1]);

        // Mostly short lives (kills during open, recovery and the first commits), sometimes longer.
        const int delayMs = pick(rng) == 0 ? longDelay(rng) : shortDelay(rng);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        int reported = ReadReports(fds[0], -1, deadline, false);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with code " << WEXITSTATUS(status);
        reported = ReadReports(fds[0], reported, deadline, true);
        close(fds[0]);

        {
            // Checked behind the store's back first, before anything of ours touches the file.
            RawDb raw(path, false);
            if (raw.IsOpen()) {
                EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
            }
        }

        LogCapture log;
        auto store = KeyValueStore::Open(path);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        ASSERT_NE(store->Status(), StoreStatus::Recovered);
        ASSERT_NE(store->Status(), StoreStatus::MemoryOnly);

        const int frame = store->GetInt("frame");
        const int atLeast = std::max(storedFrame, reported);
        const int atMost = (reported >= 0 ? reported : storedFrame) + 1;
        EXPECT_GE(frame, atLeast) << "a reported commit was lost (reported " << reported << ")";
        EXPECT_LE(frame, atMost) << "reported " << reported;
        if (frame > 0) {
            EXPECT_EQ(CountMismatches(*store, frame), 0) << "keys do not all belong to frame " << frame;
        }
        if (frame > storedFrame) ++roundsWithNewFrames;
        if (frame > std::max(storedFrame, reported)) ++roundsKilledBeforeReport;
        storedFrame = frame;
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
    // Otherwise every kill landed before the first commit and the test proved little.
    EXPECT_GE(roundsWithNewFrames, kRounds / 4);
    RecordProperty("frames_committed", storedFrame);
    RecordProperty("rounds_with_new_frames", roundsWithNewFrames);
    RecordProperty("rounds_killed_between_commit_and_report", roundsKilledBeforeReport);
}
