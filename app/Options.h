// Command line of the `throttle` executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::string scene;           ///< first scene (default: build index 0)
    int frames = -1;             ///< frames to run; -1 = until the player quits
    std::string saveDir;         ///< overrides the user data folder
    std::string contentDir;      ///< overrides the content folder
    int ride = 0;                ///< ride this level headless and report (0: no ride)
    bool autopilot = false;
    std::string replay;          ///< replay a recorded ride
    std::string record;          ///< record the ride's input
    std::string keys;            ///< ride with a person's keys: "throttle:SHARE[:PERIOD]", "autopilot" or a key script file
    int frameSeed = 1;           ///< seed of the window-like frame times of a ride with --keys
    std::string screenshot;      ///< PNG written after the last frame
    std::string shotDir = ".";   ///< where F12 writes pictures in a windowed run
    int width = 1280, height = 720;
    bool fullscreen = false;
    /// The development build's testing mode (Debug builds only; a release build refuses the switch).
    bool dev = false;
    std::string aa;              ///< anti-aliasing for this run ("auto", "off", "fxaa", "msaa4"); empty: the saved setting

    /// A ride the player does not ride himself: the autopilot, a replay or a key script.
    bool MachineRide() const { return ride > 0 && (autopilot || !replay.empty() || !keys.empty()); }
};

/// Exit codes of a ride (--ride); a run without --ride exits 0 unless it could not start (1) or was
/// misused (2).
enum ExitCode : int {
    kExitFinished = 0,     ///< the ride reached the finish (and a replay matched its record)
    kExitNotFinished = 1,  ///< game over, out of time, a replay that differs, an output not written
    kExitUsage = 2,        ///< a usage or content error: bad option, no such level, a broken level or replay
};

/// True in a development build (the Debug build type): the only builds --dev works in.
bool IsDevelopmentBuild();

/// Parses argv; on a usage error returns nothing and sets `outError`.
std::optional<Options> ParseOptions(const std::vector<std::string> &inArgs, std::string &outError);
const char *UsageText();

} // namespace app
