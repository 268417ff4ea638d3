// Runtime: builds an Engine with the systems a run needs (save store, physics, UI, and later sound,
// window and renderer) from the command-line options, and runs it.
#pragma once

#include "Options.h"

#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace app {

class Runtime {
public:
    explicit Runtime(const Options &inOptions);
    ~Runtime();

    /// Opens the store, adds the systems, reads the build order and loads the first scene.
    /// False with `outError` (one line) when the game cannot start.
    bool Boot(std::string &outError);
    /// Runs frames until the player quits or the frame budget is spent. For a ride (--ride) it runs
    /// until the ride ends and returns the process exit code (0 only when the ride finished).
    int Run();

    eng::Engine &engine() { return *mEngine; }
    const Options &options() const { return mOptions; }

private:
    bool SetUpRide(std::string &outError);
    int RunRide();

    Options mOptions;
    std::unique_ptr<eng::Engine> mEngine;
};

} // namespace app
