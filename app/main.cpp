// The `throttle` executable: the game, the headless runner and the ride runner.
#include "Options.h"
#include "Runtime.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "throttle: %s\n", error.c_str());
        return app::kExitUsage;
    }
    if (options->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    // Rides run headless, unless a picture of one is asked for.
    if (options->ride > 0 && options->screenshot.empty()) options->headless = true;
    app::Runtime runtime(*options);
    if (!runtime.Boot(error)) {
        std::fprintf(stderr, "throttle: %s\n", error.c_str());
        return runtime.bootFailureCode();
    }
    return runtime.Run();
}
