// Engine: the composition root that owns the World, time, scheduler, input and scenes, and runs the
// frame loop in a fixed order:
//
//   input -> pending starts -> fixed steps (physics-step behaviours, systems' physics step and contact
//   callbacks, physics-step routines) while the accumulated scaled time allows, capped per frame ->
//   frame update -> due delayed calls and routines -> late update -> UI layout, immediate GUI,
//   rendering -> end of frame: deferred destruction, scene activation, systems' end of frame (saving).
//
// Backends (physics, audio, rendering, storage, platform) plug in as EngineSystems; the engine core
// knows none of them. One Engine exists at a time; Engine::Get() is it.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct EngineConfig {
    /// Frame time used by RunFrames (headless runs are deterministic and never sleep).
    double headlessFrameTime = 1.0 / 60.0;
    /// Whether a background scene load waits for its file read at the next frame. On by default,
    /// so the frame a load lands on is the same on every machine (headless runs, tests, fixed-time
    /// screenshots); a windowed game turns it off and keeps drawing while the file is read.
    bool waitForSceneReads = true;
    /// Whether the parsed documents a loaded scene was built from stay cached for the run. Off, they
    /// go once the scene is awake: a drawn game needs the memory beside its GPU driver. A headless run
    /// (the level checker's, a test's) is short and small, and taking documents apart node by node
    /// costs it more than the memory is worth.
    bool keepSceneDocuments = false;
};

class Engine {
public:
    explicit Engine(const EngineConfig &inConfig = {});
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    static Engine &Get();
    static Engine *Current();

    World &world() { return *mWorld; }
    Scheduler &scheduler() { return mScheduler; }
    SceneManager &scenes() { return mScenes; }
    InputState &input() { return mInput; }
    TimeState &time() { return Time::State(); }
    const EngineConfig &config() const { return mConfig; }

    /// Systems run in the order they were added.
    template <class T> T *AddSystem(std::unique_ptr<T> inSystem) {
        T *raw = inSystem.get();
        mSystems.push_back(std::move(inSystem));
        return raw;
    }
    template <class T> T *GetSystem() const {
        for (auto &s : mSystems)
            if (auto *t = dynamic_cast<T *>(s.get())) return t;
        return nullptr;
    }

    /// One frame with `inRealDelta` seconds of real time.
    FrameClock::Tick RunFrame(double inRealDelta);
    /// Frames at the headless frame time.
    void RunFrames(int inCount);
    /// Frames at the headless frame time until `inSeconds` of real time have passed.
    void RunSeconds(double inSeconds);

    void RequestQuit() { mQuit = true; }
    bool quitRequested() const { return mQuit; }
    float renderAlpha() const { return mLastAlpha; }

private:
    EngineConfig mConfig;
    std::unique_ptr<World> mWorld;
    Scheduler mScheduler;
    SceneManager mScenes;
    InputState mInput;
    FrameClock mClock;
    std::vector<std::unique_ptr<EngineSystem>> mSystems;
    float mLastAlpha = 0.0f;
    bool mQuit = false;
};

} // namespace eng
