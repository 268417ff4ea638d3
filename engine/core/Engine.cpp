/*
 * Owns the process-wide engine pointer and steps the world, scheduler, scenes and systems through
 * each frame. World callbacks stop an object's routines when it is deactivated or destroyed, which
 * ties the scheduler to the world's lifetime. Destruction requested during a frame is flushed near
 * its end, after the scene update.
 */
#include "engine/core/Engine.h"

#include "engine/core/Assert.h"

namespace eng {

static Engine *sEngine = nullptr;

Engine::Engine(const EngineConfig &inConfig) : mConfig(inConfig) {
    ENG_ASSERT(!sEngine, "only one Engine at a time");
    sEngine = this;
    Time::State() = TimeState{};
    mScenes.SetWaitForReads(inConfig.waitForSceneReads);
    mScenes.SetKeepDocuments(inConfig.keepSceneDocuments);
    mWorld = std::make_unique<World>();
    mWorld->onObjectDeactivated = [this](GameObject *go) { mScheduler.StopRoutinesOf(go); };
    mWorld->onObjectDestroyed = [this](GameObject *go) { mScheduler.StopRoutinesOf(go); };
}

Engine::~Engine() {
    for (auto &s : mSystems) s->Shutdown();
    // Destroy with callbacks so behaviours unsubscribe from anything static before they go.
    mWorld->DestroyAll();
    mScheduler.DropDead();
    // mScheduler is declared after mWorld, so default member destruction would take it first.
    // Resetting the world here keeps the scheduler alive for the callbacks set in the constructor.
    mWorld.reset();
    // Systems go last: components talk to them while they are destroyed.
    while (!mSystems.empty()) mSystems.pop_back();
    sEngine = nullptr;
}

Engine &Engine::Get() {
    ENG_ASSERT(sEngine, "no Engine exists");
    return *sEngine;
}
Engine *Engine::Current() { return sEngine; }

FrameClock::Tick Engine::RunFrame(double inRealDelta) {
    TimeState &t = Time::State();
    for (auto &s : mSystems) s->PollEvents();
    FrameClock::Tick tick = mClock.Advance(t, inRealDelta);
    mInput.BeginFrame(t.realtime);
    for (auto &s : mSystems) s->AfterInput();

    World &w = *mWorld;
    w.RunPendingStarts();
    for (int i = 0; i < tick.fixedSteps; ++i) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        // Repeated for each step, so behaviours created by the previous step start before their
        // first FixedUpdate.
        w.RunPendingStarts();
        w.RunFixedUpdate();
        for (auto &s : mSystems) s->FixedStep(t.fixedDeltaTime);
        ++t.fixedStepCount;
        mScheduler.ResumeFixedRoutines();
        t.inFixedStep = false;
    }
    w.RunPendingStarts();
    w.RunUpdate();
    mScheduler.RunDueInvokes(t.time);
    mScheduler.ResumeFrameRoutines();
    w.RunLateUpdate();
    for (auto &s : mSystems) s->LateFrame();
    w.RunOnGUI();
    mLastAlpha = tick.alpha;
    for (auto &s : mSystems) s->Render(tick.alpha);

    mScenes.Update();
    w.FlushDestroyed(t.time);
    mScheduler.DropDead();
    mScenes.EndOfFrame();
    for (auto &s : mSystems) s->EndFrame();
    return tick;
}

void Engine::RunFrames(int inCount) {
    for (int i = 0; i < inCount && !mQuit; ++i) RunFrame(mConfig.headlessFrameTime);
}

void Engine::RunSeconds(double inSeconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.99 s at 1/60 s gives 59.4 + 0.5, cut to 59.
    int frames = (int)(inSeconds / mConfig.headlessFrameTime + 0.5);
    RunFrames(frames);
}

} // namespace eng
