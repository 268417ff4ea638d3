// Routines: C++20 coroutines that run on a behaviour across frames.
//
//     Routine Fader::FadeIn() {
//         co_await WaitForSeconds(1.0f);            // scaled game time (stops at time scale 0)
//         co_await WaitForSecondsRealtime(0.5f);    // real time, whatever the time scale
//         co_await NextFrame();                     // the next frame's routine pass
//         co_await WaitForFixedUpdate();            // after the next physics step
//         co_await WaitUntil([&] { return done; }); // checked once per frame
//         co_await WaitFor(loadOperation);          // a background scene load (or any AsyncOperation)
//     }
//     StartRoutine(FadeIn(), "FadeIn");
//
// The body runs at once up to its first wait. Time and frame waits resume after the frame update (in
// the "routines and delayed calls" phase), physics-step waits after each physics step. A routine
// stops when its behaviour's object is deactivated or destroyed, or by StopRoutine/StopAllRoutines;
// a stopped routine is never resumed and its frame is freed (locals destroyed).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

/// Anything a routine can wait for (scene loads, downloads).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime, FixedStep, Condition, Async };
    Kind kind = Kind::NextFrame;
    double until = 0.0;  // game or real time, by kind
    int frame = 0;       // frame in which the wait began
    int fixedStep = 0;   // physics step count when the wait began
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
};

struct Routine {
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle inHandle) : handle(inHandle) {}
    Routine(Routine &&o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine &operator=(Routine &&o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine &) = delete;
    Routine &operator=(const Routine &) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }

    Handle handle;
};

namespace detail {
double NowGameTime();
double NowRealTime();
int NowFrame();
int NowFixedStep();
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle inHandle) {
        wait.frame = NowFrame();
        wait.fixedStep = NowFixedStep();
        inHandle.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

inline detail::WaitAwaiter WaitForSeconds(float inSeconds) {
    return {{RoutineWait::Kind::GameTime, detail::NowGameTime() + inSeconds}};
}
inline detail::WaitAwaiter WaitForSecondsRealtime(float inSeconds) {
    return {{RoutineWait::Kind::RealTime, detail::NowRealTime() + inSeconds}};
}
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame}}; }
inline detail::WaitAwaiter WaitForFixedUpdate() { return {{RoutineWait::Kind::FixedStep}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> inCondition) {
    RoutineWait w{RoutineWait::Kind::Condition};
    w.condition = std::move(inCondition);
    return {std::move(w)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> inCondition) {
    return WaitUntil([c = std::move(inCondition)] { return !c(); });
}
inline detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> inOperation) {
    RoutineWait w{RoutineWait::Kind::Async};
    w.operation = std::move(inOperation);
    return {std::move(w)};
}

} // namespace eng
