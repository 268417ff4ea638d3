// The game executable's command line as a user meets it: options are read exactly (a level number is
// digits, nothing else), a wrong level or file gets one line saying only what is wrong, and the exit
// status says how a ride went (0 finished, 1 not finished, 2 a usage or content error). Records are
// written whole or not at all; a replay file is read with a size cap. Runs the real binary.
#include "Options.h"
#include "ShotFiles.h"

#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    int exitCode = -1;
    std::string output;      // stdout and stderr together
    long maxRssKb = 0;       // the child's peak resident memory
};

fs::path Scratch(const std::string &inName) {
    fs::path p = fs::temp_directory_path() / ("throttle_cli_" + std::to_string(getpid())) / inName;
    fs::create_directories(p.parent_path());
    return p;
}

// Runs the game with these arguments (no shell: spaces in an argument stay in it), on the null
// sound driver unless `inRealSound`.
ChildRun Throttle(std::vector<std::string> inArgs, bool inRealSound = false, bool inScratchSaves = true) {
    const fs::path out = Scratch("output.txt");
    std::vector<std::string> args{THROTTLE_BIN};
    if (inScratchSaves) args.insert(args.end(), {"--save-dir", Scratch("saves").string()});
    args.insert(args.end(), inArgs.begin(), inArgs.end());
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (inRealSound)
        unsetenv("ALSOFT_DRIVERS");
    else
        setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ChildRun r;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return r;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.maxRssKb = usage.ru_maxrss;
    std::ifstream f(out);
    std::stringstream ss;
    ss << f.rdbuf();
    r.output = ss.str();
    return r;
}

std::string Read(const fs::path &inPath) {
    std::ifstream f(inPath, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Lines of the output that are the game's own messages (not the engine's "[I] ..." log).
std::vector<std::string> MessageLines(const std::string &inOutput) {
    std::vector<std::string> lines;
    std::istringstream in(inOutput);
    for (std::string l; std::getline(in, l);)
        if (!l.starts_with("[")) lines.push_back(l);
    return lines;
}

} // namespace

TEST(CommandLine, ALevelNumberIsDigitsOnly) {
    struct Case {
        const char *value;
        int level;  // 0: refused
    } cases[] = {{"6", 6}, {"12", 12}, {"6abc", 0}, {" 6", 0}, {"6 ", 0}, {"+6", 0}, {"-1", 0}, {"0", 0},
                 {"0x6", 0}, {"", 0}, {"99999999999", 0}, {"٦", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\"");
        std::string err;
        auto o = app::ParseOptions({"--ride", c.value}, err);
        if (c.level == 0) {
            EXPECT_FALSE(o.has_value());
            EXPECT_NE(err.find("--ride needs a level number"), std::string::npos) << err;
        } else {
            ASSERT_TRUE(o.has_value()) << err;
            EXPECT_EQ(o->ride, c.level);
        }
    }
}

TEST(CommandLine, RefusedLevelsAndOptionsExitTwoWithOneLine) {
    for (const char *value : {"6abc", " 6"}) {
        SCOPED_TRACE(value);
        const ChildRun r = Throttle({"--ride", value});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("--ride needs a level number"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("level 6:"), std::string::npos) << "nothing was ridden: " << r.output;
    }
    const ChildRun missing = Throttle({"--ride", "999"});
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_EQ(MessageLines(missing.output), std::vector<std::string>{"throttle: there is no level 999 (levels 1 to 24)"})
        << missing.output;
    EXPECT_EQ(missing.output.find("riding level 1"), std::string::npos) << missing.output;
    EXPECT_EQ(missing.output.find("[E]"), std::string::npos) << "no error logged besides the one line: " << missing.output;
}

TEST(CommandLine, SoundLibrariesPrintNothingOfTheirOwn) {
    // On a machine without a sound card (these) the game says so in one line; with one it says
    // nothing. Either way the libraries' own lines stay out of the terminal.
    const ChildRun r = Throttle({"--frames", "3"}, true);
    if (r.output.find("cannot open the window") != std::string::npos) GTEST_SKIP() << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("AL lib"), std::string::npos) << r.output;
    const size_t warning = r.output.find("running without sound");
    if (warning != std::string::npos) {
        EXPECT_EQ(r.output.find("running without sound", warning + 1), std::string::npos);
    }
}

TEST(ShotFiles, F12PicturesNeverWriteOverAnEarlierSessionsPictures) {
    const fs::path dir = Scratch("shots");
    fs::remove_all(dir);
    fs::create_directories(dir);
    int last = -1;
    EXPECT_EQ(app::NextShotFile(dir.string(), last), (dir / "shot_001.png").string()) << "an empty folder starts at 1";
    // The last session left pictures 1, 2 and 7 (and files that only look alike).
    for (const char *name : {"shot_001.png", "shot_002.png", "shot_007.png", "shot_x.png", "shot_9.jpg", "myshot_050.png"})
        std::ofstream(dir / name) << "picture";
    last = -1;
    EXPECT_EQ(app::NextShotFile(dir.string(), last), (dir / "shot_008.png").string());
    std::ofstream(dir / "shot_009.png") << "taken meanwhile by another copy";
    EXPECT_EQ(app::NextShotFile(dir.string(), last), (dir / "shot_010.png").string());
    last = -1;
    std::ofstream(dir / "shot_1200.png") << "picture";
    EXPECT_EQ(app::NextShotFile(dir.string(), last), (dir / "shot_1201.png").string()) << "past three digits too";
}

TEST(CommandLine, HelpNamesTheExitCodes) {
    const ChildRun r = Throttle({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("Exit status: 0 the ride finished"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 the ride did not finish"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("2 a usage or content error"), std::string::npos) << r.output;
}

TEST(CommandLine, OutputPathsThatCannotBeWrittenAreRefusedBeforeTheRide) {
    const ChildRun rec = Throttle({"--ride", "2", "--autopilot", "--record", "/nonexistent/x"});
    EXPECT_EQ(rec.exitCode, 2) << rec.output;
    EXPECT_NE(rec.output.find("--record /nonexistent/x: folder /nonexistent does not exist"), std::string::npos) << rec.output;
    EXPECT_EQ(rec.output.find("level 2:"), std::string::npos) << "refused before riding: " << rec.output;

    const fs::path dir = Scratch("pictures");
    fs::create_directories(dir);
    const ChildRun shot = Throttle({"--frames", "2", "--screenshot", dir.string()});
    EXPECT_EQ(shot.exitCode, 2) << shot.output;
    EXPECT_NE(shot.output.find("is a folder"), std::string::npos) << shot.output;
    EXPECT_EQ(shot.output.find("Success"), std::string::npos) << shot.output;
}

TEST(CommandLine, ARecordIsWrittenWholeOrTheOldFileStays) {
    // A full disk: a tiny tmpfs (root only), filled up once the old record is on it.
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    const fs::path disk = Scratch("disk");
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "tmpfs: " << std::strerror(errno);
    struct Unmount {
        fs::path p;
        ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
    } unmount{disk};
    const fs::path record = disk / "ride.json";
    const std::string old = "{\"level\": 2, \"axes\": [0, 1], \"hashes\": [1]}";
    std::ofstream(record) << old;
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 200 && filler; ++i) filler.write(block.data(), (std::streamsize)block.size()), filler.flush();
    }
    const ChildRun r = Throttle({"--ride", "2", "--autopilot", "--record", record.string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("record not written"), std::string::npos) << r.output;
    EXPECT_EQ(Read(record), old) << "the old record is exactly as it was";
    for (const auto &e : fs::directory_iterator(disk))
        EXPECT_TRUE(e.path().filename() == "ride.json" || e.path().filename() == "filler") << "left behind: " << e.path();
}

TEST(CommandLine, AReplayFileIsReadWithASizeCap) {
    const fs::path bad = Scratch("bad_axes.json");
    std::ofstream(bad) << "{\"level\": 2, \"axes\": [0, 1, 1e308, 1]}";
    const ChildRun r = Throttle({"--ride", "2", "--replay", bad.string()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("axes[2] must be a number from -1 to 1, got 1e+308"), std::string::npos) << r.output;

    const ChildRun zero = Throttle({"--ride", "2", "--replay", "/dev/zero"});
    EXPECT_EQ(zero.exitCode, 2) << zero.output;
    EXPECT_NE(zero.output.find("/dev/zero: larger than 64 MiB"), std::string::npos) << zero.output;
    // The same start-up with a tiny file is the baseline: the cap's 64 MiB (and the string's growth)
    // on top of it, not the gigabytes a file without end used to take.
    EXPECT_LT(zero.maxRssKb, r.maxRssKb + 256 * 1024) << "a file that never ends is not read to its end";
}

TEST(CommandLine, ALevelWithABadFieldIsAContentErrorNotAnEmptyRide) {
    const fs::path content = Scratch("content");
    fs::remove_all(content);
    fs::copy(THROTTLE_CONTENT, content, fs::copy_options::recursive);
    const fs::path level = content / "levels" / "Level_06.json";
    std::string text = Read(level);
    const size_t at = text.find("\"friction\": 0.9");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "\"frictoin\": 0.9");
    std::ofstream(level) << text;
    const ChildRun r = Throttle({"--content", content.string(), "--ride", "6", "--autopilot"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    const std::vector<std::string> lines = MessageLines(r.output);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_NE(lines[0].find("level 6 cannot be played: levels/Level_06.json: object 'Level_06/Track_1': MeshCollider.frictoin: unknown field"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(r.output.find("level 6:"), std::string::npos) << "nothing was ridden: " << r.output;
    fs::remove_all(content);
}

TEST(CommandLine, AMissingOrUnreadableLevelFileRefusesItsOwnRideOnly) {
    // The ride scene names every level; only the one ridden is read, so only its ride is refused.
    const struct {
        const char *what;
        const char *text;  // the file's new text; null: no file at all
        const char *message;
    } cases[] = {
        {"missing", nullptr,
         "throttle: cannot load scene \"Airport_1\": scenes/Airport_1.json: object 'GameStarter': game_starter.Levels[6]: "
         "cannot load prefab \"levels/Level_06.json\": file not found"},
        {"not JSON", "{\"objects\": [",
         "throttle: cannot load scene \"Airport_1\": scenes/Airport_1.json: object 'GameStarter': game_starter.Levels[6]: "
         "cannot load prefab \"levels/Level_06.json\": not valid JSON"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path content = Scratch("content");
        fs::remove_all(content);
        fs::copy(THROTTLE_CONTENT, content, fs::copy_options::recursive);
        const fs::path level = content / "levels" / "Level_06.json";
        fs::remove(level);
        if (c.text) std::ofstream(level) << c.text;
        const ChildRun six = Throttle({"--content", content.string(), "--ride", "6", "--autopilot"});
        EXPECT_EQ(six.exitCode, 2) << six.output;
        const std::vector<std::string> lines = MessageLines(six.output);
        ASSERT_EQ(lines.size(), 1u) << six.output;
        EXPECT_EQ(lines[0].substr(0, std::strlen(c.message)), c.message);
        const ChildRun one = Throttle({"--content", content.string(), "--ride", "1", "--autopilot"});
        EXPECT_EQ(one.exitCode, 0) << one.output;
        EXPECT_NE(one.output.find("level 1: finished in"), std::string::npos) << one.output;
        fs::remove_all(content);
    }
}

TEST(CommandLine, AHeadlessRideLoadsNoWindowFontOrPictureLibraries) {
    // They are opened when a window, text, a picture or a save file first needs them: the level
    // checker's ride (it runs hundreds, each on a fresh save kept in memory) maps none of them.
    setenv("LD_DEBUG", "libs", 1);
    const ChildRun r = Throttle({"--headless", "--ride", "1", "--autopilot", "--frames", "2"}, false, false);
    unsetenv("LD_DEBUG");
    ASSERT_NE(r.output.find("calling init:"), std::string::npos) << "the loader's report is there to read: " << r.output;
    ASSERT_NE(r.output.find("fresh save kept in memory"), std::string::npos) << r.output;
    for (const char *lib : {"libSDL2", "libfreetype", "libfontconfig", "libpng", "libopenal", "libGL", "libsqlite3"})
        EXPECT_EQ(r.output.find(lib), std::string::npos) << lib;
}

TEST(CommandLine, AReplayWithoutHashesSaysNothingWasCompared) {
    const fs::path rec = Scratch("level2.json");
    ASSERT_EQ(Throttle({"--ride", "2", "--autopilot", "--record", rec.string()}).exitCode, 0);
    // The same ride without its state hashes.
    std::string text = Read(rec);
    const size_t h = text.find("\"hashes\":[");
    ASSERT_NE(h, std::string::npos) << text.substr(0, 200);
    text.erase(h, text.find(']', h) + 2 - h);  // the list and the comma after it
    const fs::path bare = Scratch("level2_bare.json");
    std::ofstream(bare) << text;
    const ChildRun r = Throttle({"--ride", "2", "--replay", bare.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("replay: the record holds no state hashes, so nothing was compared"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("identical to the record"), std::string::npos) << r.output;
}

namespace {
// The scratch folder goes when the tests are done.
class ScratchCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("throttle_cli_" + std::to_string(getpid())), ec);
    }
};
const auto *sCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);
} // namespace

// The level checker's command (`throttle --headless --ride N --autopilot`, no save folder) must not
// put the autopilot's results into the player's own save; a ride the player rides keeps using it.
TEST(CommandLine, MachineRidesLeaveThePlayersSaveAlone) {
    const fs::path home = Scratch("data_home");
    fs::remove_all(home);
    const char *old = std::getenv("XDG_DATA_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const fs::path save = home / "throttle" / "save.db";
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--headless", "--ride", "2", "--autopilot"},
                                                 std::vector<std::string>{"--headless", "--ride", "2", "--keys", "throttle:1"}}) {
        const ChildRun r = Throttle(args, false, false);
        EXPECT_EQ(r.exitCode, 0) << args.back() << "\n" << r.output;
        EXPECT_NE(r.output.find("fresh save kept in memory"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(save)) << args.back() << ": the ride wrote the player's save";
    }
    // The player's own ride (no autopilot, replay or script) reads and writes his save as ever.
    const ChildRun own = Throttle({"--headless", "--ride", "2", "--frames", "5"}, false, false);
    EXPECT_TRUE(fs::exists(save)) << own.output;
    if (old)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// After the finish a plain ride runs on only until its result is in, and stopping then loses nothing
// of the round: the unlocked level, the rank points and the rank bar (set by the rank routine a
// moment after the win) are all in the save. The save is the file --save-dir names, written through
// SQLite, which the game opens only once a store has a file.
TEST(CommandLine, ARideThatStopsAtItsResultKeepsAllOfTheRound) {
    const fs::path saves = Scratch("saves");
    fs::remove_all(saves);
    const ChildRun r = Throttle({"--headless", "--ride", "1", "--autopilot"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::is_regular_file(saves / "save.db")) << "no save written: " << r.output;
    auto store = eng::KeyValueStore::Open(saves / "save.db");
    ASSERT_EQ(store->Status(), eng::StoreStatus::Opened) << store->Problem();
    ASSERT_NE(r.output.find("won, reward 20"), std::string::npos) << r.output;
    EXPECT_EQ(store->GetInt("levels_unlocked"), 2);
    EXPECT_EQ(store->GetInt("rank_value"), 4);
    // The rank routine's mark: a first win of level 1 fills half the bar (no key before it runs).
    EXPECT_FLOAT_EQ(store->GetFloat("percentage", -1.0f), 0.5f);
}

// A ride started from the command line repeats exactly, pictures included: the game's chance (the
// world's bend starts at a random phase) comes from a fixed seed there, so two pictures of the same
// frame of the same ride are the same file.
TEST(CommandLine, TheSameRideDrawsTheSamePicture) {
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path shot = Scratch("same_" + std::to_string(i) + ".png");
        const ChildRun r = Throttle({"--ride", "5", "--autopilot", "--frames", "90", "--screenshot", shot.string()});
        if (r.output.find("cannot open the window") != std::string::npos) GTEST_SKIP() << r.output;
        ASSERT_EQ(r.exitCode, 1) << r.output;  // 90 frames do not finish the level
        pictures[i] = Read(shot);
        ASSERT_FALSE(pictures[i].empty()) << r.output;
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "two rides of the same command drew different pictures";
}
