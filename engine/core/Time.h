// Game time, as behaviours read it.
//
// - time(): scaled game time since start; during a physics step it is the time of that step.
// - deltaTime(): the frame's scaled delta, or fixedDeltaTime() during a physics step.
// - timeScale(): 0 stops game time, delayed calls, time-waits of routines and physics steps;
//   real-time waits and unscaled time go on.
// - timeSinceLevelLoad(): game time since the active scene was loaded (reset on every load).
// The Engine's FrameClock advances these once per frame.
#pragma once

#include <algorithm>

namespace eng {

struct TimeState {
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double levelLoadTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int fixedStepCount = 0;
    bool inFixedStep = false;
};

namespace Time {
TimeState &State();
inline float time() { return (float)(State().inFixedStep ? State().fixedTime : State().time); }
inline double timeAsDouble() { return State().inFixedStep ? State().fixedTime : State().time; }
inline float deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
inline float fixedDeltaTime() { return State().fixedDeltaTime; }
inline float fixedTime() { return (float)State().fixedTime; }
inline float unscaledTime() { return (float)State().unscaledTime; }
inline float unscaledDeltaTime() { return State().unscaledDeltaTime; }
inline float realtimeSinceStartup() { return (float)State().realtime; }
inline float timeSinceLevelLoad() { return (float)(timeAsDouble() - State().levelLoadTime); }
inline int frameCount() { return State().frameCount; }
inline float timeScale() { return State().timeScale; }
inline void SetTimeScale(float inScale) { State().timeScale = std::max(0.0f, inScale); }
} // namespace Time

/// Turns one frame's real delta into the frame's game delta and its fixed steps.
class FrameClock {
public:
    struct Tick {
        float frameDelta = 0;   // scaled
        int fixedSteps = 0;
        float alpha = 0;        // fraction of a fixed step left over, for render interpolation
    };
    static constexpr int kMaxStepsPerFrame = 8;

    /// Advances `ioTime` by `inRealDelta` seconds of real time.
    Tick Advance(TimeState &ioTime, double inRealDelta);

private:
    double mAccumulator = 0.0;
};

} // namespace eng
