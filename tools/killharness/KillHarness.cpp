// Kill harness: starts the game (the real start-up: its save store in a folder, the level screen),
// drives it as a person would — a tap on a level button, keys to ride, R to ride again, Esc to pause
// and the pause card's HOME back to the level screen — while it saves a frame's worth of values every frame, and kills it with SIGKILL
// at a random moment, over and over. After every kill the store must pass SQLite's integrity check,
// open as the game opens it (not set aside, not read-only), and hold exactly one committed frame:
// the last the game reported as saved or the one after it, every value of that frame as written.
//
//   throttle_kill_harness [--runs N] [--max-ms M] [--seed S] [--dir DIR] [--content DIR]
//
// It prints one line per 100 runs and the figures at the end: runs, kills (the game was still running
// when the signal came), where the kills fell (start-up, level screen, loading, riding), frames
// checked, failures. The status is non-zero when any run failed. The child side is the same program
// with --drive (it reports each committed frame's number on a pipe).
#include "Options.h"
#include "Runtime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace eng;

namespace {

constexpr int kKeysPerKind = 40;

// The values of one frame: every key depends on the run and the frame, so any mix of two frames shows.
int32_t IntFor(int inRun, int inFrame, int inI) { return inRun * 1000003 + inFrame * 7919 + inI; }
float FloatFor(int inRun, int inFrame, int inI) { return float(inRun) * 0.5f + float(inFrame) + float(inI) * 0.25f; }
std::string StringFor(int inRun, int inFrame, int inI) {
    return "run " + std::to_string(inRun) + " frame " + std::to_string(inFrame) + " · ключ " + std::to_string(inI) +
           std::string(size_t(inI % 7) * 9, 'x');
}
std::string Key(const char *inKind, int inI) { return std::string("kill.") + inKind + "." + std::to_string(inI); }

// Phases the child reports with each frame, so the figures say where kills fell.
enum Phase : int { kStarting = 0, kPicker = 1, kLoading = 2, kRiding = 3 };

struct Report {
    int frame;
    int phase;
};

// --- the game side -------------------------------------------------------------------------------

Vec2 ScreenPointOf(const char *inName) {
    GameObject *g = Find(inName);
    auto *rt = g ? g->GetComponent<RectTransform>() : nullptr;
    Canvas *c = rt ? rt->canvas() : nullptr;
    return c ? c->CanvasToScreen(rt->ScaledRect().center()) : Vec2{};
}

[[noreturn]] void Drive(const std::string &inDir, const std::string &inContent, int inRun, uint32_t inSeed, int inReportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the harness
    Log::SetConsoleEnabled(false);
    app::Options options;
    options.headless = true;
    options.saveDir = inDir;
    options.contentDir = inContent;
    app::Runtime runtime(options);
    std::string err;
    if (!runtime.Boot(err)) {
        std::fprintf(stderr, "kill harness: the game did not start: %s\n", err.c_str());
        _exit(3);
    }
    Engine &engine = runtime.engine();
    if (!PlayerPrefs::Store() || !PlayerPrefs::Store()->CanSave()) _exit(4);
    std::mt19937 rng(inSeed);
    auto pick = [&](int inLo, int inHi) { return std::uniform_int_distribution<int>(inLo, inHi)(rng); };
    const char *keys[] = {"up", "down", "left", "right"};
    std::vector<std::string> intKeys, floatKeys, stringKeys;
    for (int i = 0; i < kKeysPerKind; ++i) {
        intKeys.push_back(Key("int", i));
        floatKeys.push_back(Key("float", i));
        stringKeys.push_back(Key("string", i));
    }
    int wait = pick(30, 300);  // frames until the next action
    int rideLeft = 0;
    bool goHome = false;  // paused to go back to the level screen
    bool held[4] = {};
    for (int frame = 0;; ++frame) {
        const std::string &scene = engine.scenes().GetActiveScene().name;
        Phase phase = kPicker;
        if (scene == "LevelPicker") {
            if (--wait <= 0) {
                char name[16];
                std::snprintf(name, sizeof name, "Level%02d", pick(1, 12));
                const Vec2 p = ScreenPointOf(name);
                engine.input().QueuePointerButton(0, true, p);
                engine.RunFrame(1.0 / 60.0);
                engine.input().QueuePointerButton(0, false, p);
                phase = kLoading;
                rideLeft = pick(60, 900);
                wait = pick(2, 30);
            }
        } else if (scene == "Airport_1") {
            phase = kRiding;
            // A person's thumbs: keys go down and up every few frames.
            if (--wait <= 0) {
                const int k = pick(0, 3);
                held[k] = !held[k];
                engine.input().QueueKey(keys[k], held[k]);
                wait = pick(1, 40);
            }
            if (--rideLeft == 0) {
                for (int k = 0; k < 4; ++k)
                    if (held[k]) engine.input().QueueKey(keys[k], held[k] = false);
                // R rides again; otherwise Esc pauses and the pause card's HOME goes back.
                const bool again = pick(0, 4) == 0;
                engine.input().QueueKey(again ? "r" : "escape", true);
                goHome = !again;
                rideLeft = pick(60, 900);
                // HOME is pressed once the pause card has dropped in (40 paused frames at most).
                wait = again ? pick(2, 30) : pick(45, 75);
            } else if (goHome && wait > 0 && wait < 3) {
                GameObject *home = Find("Mainmenu");
                if (home && home->activeInHierarchy()) {
                    const Vec2 p = ScreenPointOf("Mainmenu");
                    engine.input().QueuePointerButton(0, true, p);
                    engine.RunFrame(1.0 / 60.0);
                    engine.input().QueuePointerButton(0, false, p);
                    wait = pick(30, 300);  // a look at the level screen before the next choice
                }
                goHome = false;
            }
        } else {
            phase = kLoading;
        }
        // A frame's worth of saved values, committed by the store at the end of the frame.
        for (int i = 0; i < kKeysPerKind; ++i) {
            PlayerPrefs::SetInt(intKeys[i], IntFor(inRun, frame, i));
            PlayerPrefs::SetFloat(floatKeys[i], FloatFor(inRun, frame, i));
            PlayerPrefs::SetString(stringKeys[i], StringFor(inRun, frame, i));
        }
        PlayerPrefs::SetInt("kill.run", inRun);
        PlayerPrefs::SetInt("kill.frame", frame);
        engine.RunFrame(1.0 / 60.0);
        for (const char *k : {"escape", "r"}) engine.input().QueueKey(k, false);
        if (PlayerPrefs::Store()->HasPendingChanges()) _exit(5);  // the frame's commit failed
        const Report r{frame, phase};
        if (write(inReportFd, &r, sizeof r) != (ssize_t)sizeof r) _exit(6);
        if (engine.quitRequested()) _exit(7);
    }
}

// --- the harness side ----------------------------------------------------------------------------

struct Figures {
    int runs = 0, kills = 0, exitedEarly = 0, failures = 0;
    int phases[4] = {};
    long framesCommitted = 0;
};

bool Fail(Figures &ioFigures, int inRun, const std::string &inWhy) {
    ++ioFigures.failures;
    std::fprintf(stderr, "kill harness: run %d: %s\n", inRun, inWhy.c_str());
    return false;
}

std::string Integrity(const fs::path &inPath) {
    sqlite3 *db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(inPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
            verdict.clear();
            while (sqlite3_step(s) == SQLITE_ROW) verdict += reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

// What the store must hold after a run: the frame (run, frame) and its values; run < 0: no frame yet.
bool Check(Figures &ioFigures, const fs::path &inStore, int inRun, int inLastReported, int &ioStoredRun, int &ioStoredFrame) {
    if (!fs::exists(inStore)) {
        if (ioStoredRun >= 0 || inLastReported >= 0) return Fail(ioFigures, inRun, "the store file is gone");
        return true;  // killed before the store was created
    }
    const std::string verdict = Integrity(inStore);
    if (verdict != "ok") return Fail(ioFigures, inRun, "integrity check: " + verdict);
    auto store = KeyValueStore::Open(inStore);
    if (store->Status() != StoreStatus::Opened && store->Status() != StoreStatus::Created)
        return Fail(ioFigures, inRun, "the store did not open cleanly");
    const int run = store->GetInt("kill.run", -1), frame = store->GetInt("kill.frame", -1);
    // Committed frames of this run: up to the last reported one, or one more (committed, the report
    // not yet written). Without a report of this run the previous run's last frame may still stand.
    const bool sameAsBefore = run == ioStoredRun && frame == ioStoredFrame;
    const bool thisRun = run == inRun && (frame == inLastReported || frame == inLastReported + 1);
    if (!thisRun && !(inLastReported < 0 && sameAsBefore))
        return Fail(ioFigures, inRun,
                    "holds run " + std::to_string(run) + " frame " + std::to_string(frame) + ", last reported " + std::to_string(inLastReported));
    if (run >= 0) {
        for (int i = 0; i < kKeysPerKind; ++i) {
            if (store->GetInt(Key("int", i), INT32_MIN) != IntFor(run, frame, i) ||
                store->GetFloat(Key("float", i), -1.0f) != FloatFor(run, frame, i) ||
                store->GetString(Key("string", i)) != StringFor(run, frame, i))
                return Fail(ioFigures, inRun, "key " + std::to_string(i) + " is not frame " + std::to_string(frame) + "'s value");
        }
    }
    ioStoredRun = run;
    ioStoredFrame = frame;
    if (run == inRun) ioFigures.framesCommitted += frame + 1;  // frames 0..frame of this run were committed
    return true;
}

} // namespace

int main(int argc, char **argv) {
    int runs = 1000, maxMs = 2500;
    uint32_t seed = 20261225;
    std::string dir, content;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--drive" && i + 4 < argc) {
            const std::string d = argv[i + 1], c = argv[i + 2];
            const int run = std::atoi(argv[i + 3]);
            const uint32_t s = uint32_t(std::strtoul(argv[i + 4], nullptr, 10));
            Drive(d, c == "-" ? std::string() : c, run, s, 3);
        } else if (a == "--runs") {
            runs = std::atoi(next().c_str());
        } else if (a == "--max-ms") {
            maxMs = std::atoi(next().c_str());
        } else if (a == "--seed") {
            seed = uint32_t(std::strtoul(next().c_str(), nullptr, 10));
        } else if (a == "--dir") {
            dir = next();
        } else if (a == "--content") {
            content = next();
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--max-ms M] [--seed S] [--dir DIR] [--content DIR]\n", argv[0]);
            return 2;
        }
    }
    Log::SetConsoleEnabled(false);
    if (dir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "throttle-kill-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return 1;
        dir = tmpl;
    }
    const fs::path store = SaveStorePath(dir);
    std::mt19937 rng(seed);
    Figures figures;
    int storedRun = -1, storedFrame = -1;
    const auto started = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const uint32_t childSeed = rng();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            if (fds[1] != 3) {
                dup2(fds[1], 3);
                close(fds[1]);
            }
            const std::string r = std::to_string(run), s = std::to_string(childSeed);
            execl("/proc/self/exe", argv[0], "--drive", dir.c_str(), content.empty() ? "-" : content.c_str(), r.c_str(), s.c_str(),
                  (char *)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // Kills fall anywhere from the first instant to a few seconds in; one in five within the first
        // 150 ms, where the store is opened, created and first written.
        const int killAfterMs = std::uniform_int_distribution<int>(0, rng() % 5 == 0 ? 150 : maxMs)(rng);
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs);
        Report last{-1, kStarting};
        bool eof = false;
        auto drain = [&](int inTimeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, inTimeoutMs) <= 0) return;
            Report r;
            const ssize_t n = read(fds[0], &r, sizeof r);
            if (n == (ssize_t)sizeof r)
                last = r;
            else if (n == 0)
                eof = true;
        };
        while (!eof) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            drain(int(left));
        }
        const bool running = !eof && kill(pid, 0) == 0;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // The child is gone, so the pipe ends: what it reported before the signal is still in it.
        for (Report r; !eof;) {
            const ssize_t n = read(fds[0], &r, sizeof r);
            if (n == (ssize_t)sizeof r)
                last = r;
            else if (!(n < 0 && errno == EINTR))
                eof = true;
        }
        close(fds[0]);
        ++figures.runs;
        if (running && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++figures.kills;
            ++figures.phases[last.frame < 0 ? kStarting : last.phase];
        } else {
            ++figures.exitedEarly;
            Fail(figures, run, "the game ended by itself (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
        }
        Check(figures, store, run, last.frame, storedRun, storedFrame);
        if ((run + 1) % 100 == 0)
            std::printf("kill harness: %d runs, %d kills, %d failures\n", figures.runs, figures.kills, figures.failures);
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("kill harness: %d runs in %.0f s, %d kills (start-up %d, level screen %d, loading %d, riding %d), "
                "%ld committed frames checked, %d failures\n",
                figures.runs, seconds, figures.kills, figures.phases[kStarting], figures.phases[kPicker], figures.phases[kLoading],
                figures.phases[kRiding], figures.framesCommitted, figures.failures);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return figures.failures == 0 ? 0 : 1;
}
