// Runtime: builds an Engine with the systems a run needs from the command-line options, and runs it.
//
// Headless (--headless, and every --ride): save store, physics, UI and simulated sound, no window and
// no GL; frames advance by the fixed headless frame time without sleeping, so runs are deterministic.
// Windowed (the game): the same plus the window with its GL context, the platform event pump (keys,
// mouse, touches, a controller, focus, resize, quit), real sound (the null device when none opens) and
// the renderer. Frames follow real time from a steady clock with vsync on, until the player quits or
// --frames runs out. With --screenshot the run advances by the fixed frame time instead, so frame N is
// the same picture on every machine, and the last frame is written as a PNG.
//
// Teardown order matters: the engine (and with it the renderer's GPU resources) goes before the window
// that owns the GL context.
#pragma once

#include "Options.h"

#include "engine/core/Engine.h"

#include <chrono>
#include <memory>
#include <string>

namespace eng {
class DeviceServices;
class TestStorePurchaseService;
class Window;
class RenderSystem;
} // namespace eng
class PersonKeys;

namespace app {

class Runtime {
public:
    explicit Runtime(const Options &inOptions);
    ~Runtime();

    /// Opens the store, adds the systems, reads the build order and loads the first scene.
    /// False with `outError` (one line) when the game cannot start.
    bool Boot(std::string &outError);
    /// The process exit code for a failed Boot: kExitUsage for a usage or content error (a bad level,
    /// scene or replay, an output path that cannot be written), kExitNotFinished when the machine
    /// cannot run the game (no window, no renderer).
    int bootFailureCode() const { return mBootFailure; }
    /// Runs frames until the player quits or the frame budget is spent. For a ride (--ride) it runs
    /// until the ride ends and returns the process exit code (0 only when the ride finished).
    int Run();

    eng::Engine &engine() { return *mEngine; }
    const Options &options() const { return mOptions; }

    bool isWindowed() const { return mWindow != nullptr; }
    /// The renderer of a windowed run, else null.
    eng::RenderSystem *renderer() const { return mRender; }

private:
    bool OpenWindow(std::string &outError);
    bool SetUpRide(std::string &outError);
    int RunRide();
    int RunWindowed();
    /// Logs, once, how long the process took from its start to its first frame.
    void NoteFirstFrame();

    Options mOptions;
    std::chrono::steady_clock::time_point mStarted;
    bool mFirstFrameNoted = false;
    std::unique_ptr<eng::Window> mWindow;  // declared first: destroyed after the engine
    std::unique_ptr<eng::Engine> mEngine;
    eng::RenderSystem *mRender = nullptr;
    std::unique_ptr<eng::RenderSystem> mPendingRender;
    std::string NextShotPath();
    int mShots = -1;  // the last F12 picture's number; -1 until the folder has been looked at
    int mBootFailure = kExitUsage;
    PersonKeys *mKeys = nullptr;  ///< a ride with a person's keys (--keys): it also times the frames
    /// Made with the window (the desktop's), or for a headless run in the testing mode (recording ones).
    std::unique_ptr<eng::DeviceServices> mDeviceServices;
    std::unique_ptr<eng::TestStorePurchaseService> mStore;  ///< windowed runs only: coin packs are bought there
};

} // namespace app
