// What OpenAL really outputs, captured by OpenAL Soft's wave writer in a child process (the driver is
// chosen once per process): a 100 Hz hum loop played at pitch 1.0 and then 1.4 must come out audible and
// at 100 Hz and 140 Hz. Also: with no usable driver the game gets the null device and one warning.
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

using namespace eng;
using eng::test::FundamentalHz;
using eng::test::Rms;

namespace {

struct ProbeResult {
    int exitCode = -1;
    std::string output;
};

// Runs the probe with this process's environment minus OpenAL's own variables, plus inEnv.
ProbeResult RunProbe(const char *inMode, const std::vector<std::string> &inEnv) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.emplace_back(*e);
    env.insert(env.end(), inEnv.begin(), inEnv.end());
    std::vector<char *> envp;
    for (std::string &s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string path = THROTTLE_AUDIO_PROBE;
    std::string mode = inMode;
    char *argv[] = {path.data(), mode.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    ProbeResult result;
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(OpenAlFallback, NoUsableDriverGivesTheNullDeviceAndOneWarning) {
    const ProbeResult none = RunProbe("backend", {"ALSOFT_DRIVERS=no-such-driver"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.output, "backend=null warnings=1\n");

    // OpenAL's null driver opens, but plays to nobody: the game runs silent, as asked, unwarned.
    const ProbeResult null = RunProbe("backend", {"ALSOFT_DRIVERS=null"});
    EXPECT_EQ(null.output, "backend=null warnings=0\n");

    // A driver that does play (the wave writer) is used.
    test::TempDir dir;
    const auto conf = dir / "alsoft.conf";
    {
        std::ofstream f(conf);
        f << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir / "out.wav").string() << "\n";
    }
    const ProbeResult wave = RunProbe("backend", {"ALSOFT_CONF=" + conf.string()});
    EXPECT_EQ(wave.output, "backend=openal warnings=0\n");
}

TEST(OpenAlCapture, AHumLoopComesOutAtItsPitchAndThen1Point4TimesHigher) {
    test::TempDir dir;
    const auto wav = dir / "out.wav";
    const auto conf = dir / "alsoft.conf";
    {
        std::ofstream f(conf);
        f << "[general]\ndrivers=wave\nsample-type=int16\nfrequency=44100\n[wave]\nfile=" << wav.string() << "\n";
    }
    const ProbeResult run = RunProbe("capture", {"ALSOFT_CONF=" + conf.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.output, "backend=openal\n");

    const auto data = test::ReadWav(wav);
    ASSERT_TRUE(data) << "no readable capture at " << wav;
    ASSERT_EQ(data->sampleRate, 44100);
    const std::vector<float> &s = data->firstChannel;

    // Where the sound is: 10 ms blocks above a floor. The file starts when the device opens, a little
    // before the first note.
    const size_t block = 441;
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i + block <= s.size(); i += block) {
        if (Rms(std::span(s).subspan(i, block)) > 0.01f) {
            first = std::min(first, i);
            last = i + block;
        }
    }
    ASSERT_LT(first, last) << "the capture is silent";
    const double seconds = double(last - first) / 44100.0;
    EXPECT_NEAR(seconds, 3.0, 0.5);
    const auto sound = std::span(s).subspan(first, last - first);
    EXPECT_GT(Rms(sound), 0.05f);

    const double f0 = 100.0;  // the probe's hum
    const auto early = sound.subspan(size_t(0.3 * 44100), size_t(0.8 * 44100));
    const auto late = sound.subspan(sound.size() - size_t(1.1 * 44100), size_t(0.8 * 44100));
    EXPECT_NEAR(FundamentalHz(early, 44100, 40.0, 400.0), f0, 0.02 * f0);
    EXPECT_NEAR(FundamentalHz(late, 44100, 40.0, 400.0), 1.4 * f0, 0.02 * 1.4 * f0);

    // Cross-check the reader against sox where it is installed: same RMS of the first channel.
    if (std::system("command -v sox >/dev/null 2>&1") == 0) {
        const std::string cmd = "sox '" + wav.string() + "' -n remix 1 stat 2>&1";
        std::string out;
        if (FILE *p = popen(cmd.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, p)) out += line;
            pclose(p);
        }
        const auto at = out.find("RMS     amplitude:");
        ASSERT_NE(at, std::string::npos) << out;
        const double soxRms = std::stod(out.substr(at + 18));
        EXPECT_NEAR(soxRms, Rms(s), 0.02 * soxRms + 1e-4);
    }
}

} // namespace
