#include "engine/core/Time.h"

#include <cmath>

namespace eng {

namespace Time {
TimeState &State() {
    static TimeState sState;
    return sState;
}
} // namespace Time

FrameClock::Tick FrameClock::Advance(TimeState &ioTime, double inRealDelta) {
    Tick tick;
    double real = std::max(0.0, inRealDelta);
    ioTime.realtime += real;
    // A huge frame (a debugger stop, a slow load) must not turn into a burst of physics steps.
    double unscaled = std::min(real, (double)ioTime.maximumDeltaTime);
    ioTime.unscaledDeltaTime = (float)unscaled;
    ioTime.unscaledTime += unscaled;
    double scaled = unscaled * ioTime.timeScale;
    ioTime.deltaTime = (float)scaled;
    ioTime.time += scaled;
    ++ioTime.frameCount;

    mAccumulator += scaled;
    double step = ioTime.fixedDeltaTime;
    // A small tolerance keeps 0.02 s frames from alternating between 0 and 2 steps by rounding.
    int steps = step > 0 ? (int)std::floor((mAccumulator + 1e-9) / step) : 0;
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
        mAccumulator = 0.0;
    } else {
        mAccumulator = std::max(0.0, mAccumulator - steps * step);
    }
    tick.frameDelta = (float)scaled;
    tick.fixedSteps = steps;
    tick.alpha = step > 0 ? (float)std::min(1.0, mAccumulator / step) : 0.0f;
    return tick;
}

} // namespace eng
