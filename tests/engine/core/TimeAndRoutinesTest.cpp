// The clock, physics-step counting, delayed calls and routines, with and without time scale 0.
#include "CoreTestTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace eng;
using namespace coretest;

namespace {

// Each test gets its own engine, so frame count and game time start afresh. Most tests drive a
// Waiter and read its `events` list to see what ran and in which order. MakeWaiter's pointer
// belongs to the game object and must not be used once that is destroyed.
class TimeAndRoutines : public ::testing::Test {
protected:
    TimeAndRoutines() { RegisterCoreTestTypes(); }
    Engine engine;
    Waiter *MakeWaiter() {
        GameObject *g = GameObject::Create("W");
        return g->AddComponent<Waiter>();
    }
};

// Passes through each kind of wait in turn and records an event after each, so the list shows
// which wait ended when. The number after "game@" is parsed by the test, which skips those five
// characters.
Routine Sequence(Waiter *w) {
    w->events.push_back("begin");
    co_await WaitForSeconds(0.5f);
    w->events.push_back("game@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    w->events.push_back("frame@" + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate();
    w->events.push_back(std::string("fixed:") + (Engine::Get().time().inFixedStep ? "in-step" : "outside"));
    co_await WaitForSecondsRealtime(0.1f);
    w->events.push_back("real");
}

// Never finishes by itself, so only a stop from outside ends it. The coroutine keeps the `name`
// pointer across waits, so the text must outlive it; the tests pass literals.
Routine Forever(Waiter *w, const char *name) {
    for (;;) {
        w->events.push_back(name);
        co_await NextFrame();
    }
}

} // namespace

TEST_F(TimeAndRoutines, FixedStepsFollowScaledTimeAndAreCapped) {
    struct Row {
        double frame;
        float scale;
        int frames;
        int expectedSteps;
    };
    // In the last row the clamp alone would still leave 16 whole steps of 0.02 s in 1/3 s; the cap
    // brings that down to 8.
    const Row rows[] = {
        {1.0 / 60.0, 1.0f, 60, 50},  // 1 s of game time: 50 steps of 0.02 s
        {1.0 / 50.0, 1.0f, 10, 10},  // one step per frame, without rounding drift
        {1.0 / 60.0, 0.0f, 60, 0},   // time scale 0: no steps at all
        {1.0 / 60.0, 0.5f, 120, 50}, // half speed: 2 s of real time give 1 s of game time
        {1.0, 1.0f, 1, 8},           // a one-second hitch is clamped (1/3 s) and capped (8 steps)
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.expectedSteps);
        FrameClock clock;
        TimeState t;
        t.timeScale = r.scale;
        int steps = 0;
        // Leftover time has to carry over between calls: a frame of 1/60 s is shorter than a step,
        // so some frames give none.
        for (int i = 0; i < r.frames; ++i) steps += clock.Advance(t, r.frame).fixedSteps;
        EXPECT_EQ(steps, r.expectedSteps);
    }
}

TEST_F(TimeAndRoutines, DeltaTimeInsideAPhysicsStepIsTheFixedStep) {
    // Stays negative if the hook never sees a FixedUpdate, which then fails the check.
    float seen = -1;
    GameObject *g = GameObject::Create("P");
    Probe *p = g->AddComponent<Probe>();
    p->hook = [&](Probe &, const char *call) {
        if (std::string(call) == "FixedUpdate") seen = Time::deltaTime();
    };
    // Three frames make 0.05 s, enough for a physics step; one frame of 1/60 s would be too short.
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(seen, 0.02f);
    // Outside the step the value is the frame's own again.
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(TimeAndRoutines, DelayedCallRunsAfterItsDelayAndNeverAtTimeScaleZero) {
    Waiter *w = MakeWaiter();
    w->Invoke("Ping", 0.5f);
    engine.RunSeconds(0.45);
    EXPECT_TRUE(w->events.empty());
    // 0.55 s in total, just past the 0.5 s delay.
    engine.RunSeconds(0.1);
    ASSERT_EQ(w->events.size(), 1u);

    w->events.clear();
    Time::SetTimeScale(0.0f);
    w->Invoke("Ping", 0.5f);
    engine.RunSeconds(5.0);
    EXPECT_TRUE(w->events.empty()) << "a paused game never reaches the due time";
    // The call is held, not dropped, so it can still run once time moves again.
    EXPECT_TRUE(w->IsInvoking("Ping"));
    Time::SetTimeScale(1.0f);
    engine.RunSeconds(0.6);
    EXPECT_EQ(w->events.size(), 1u);
}

TEST_F(TimeAndRoutines, CancelAndUnknownOperations) {
    Waiter *w = MakeWaiter();
    w->Invoke("Ping", 0.1f);
    w->CancelInvoke("Ping");
    // Capturing starts just before the bad call and is checked before any frame runs, so the
    // unknown name must be reported by Invoke itself and not when the delay ends.
    LogCapture log;
    w->Invoke("NoSuchOperation", 0.1f);
    EXPECT_TRUE(log.Contains("NoSuchOperation"));
    engine.RunSeconds(0.5);
    EXPECT_TRUE(w->events.empty());
}

TEST_F(TimeAndRoutines, ZeroDelayCallRunsOnTheNextRoutinePass) {
    Waiter *w = MakeWaiter();
    engine.RunFrames(1);
    w->Invoke("Ping", 0.0f);
    engine.RunFrames(1);
    // The call is made after frame 1 and runs in frame 2: a zero delay still waits for the next
    // pass and does not run inside Invoke.
    EXPECT_EQ(w->events, (std::vector<std::string>{"Ping@2"}));
}

TEST_F(TimeAndRoutines, RoutineWaitsInOrder) {
    Waiter *w = MakeWaiter();
    w->StartRoutine(Sequence(w), "seq");
    EXPECT_EQ(w->events, (std::vector<std::string>{"begin"})) << "the body runs at once up to its first wait";
    // The 0.5 s wait takes about 30 frames and the 0.1 s one about 6, with a frame or two each for
    // the other waits, so 40 are enough.
    engine.RunFrames(40);
    // 0.5 s at 1/60 s per frame: frame 30 reaches t = 0.5.
    ASSERT_GE(w->events.size(), 5u);
    // t reaches 0.5 s at frame 30 (31 if the sum of 1/60 s steps rounds just below).
    int gameFrame = std::stoi(w->events[1].substr(5));
    EXPECT_TRUE(gameFrame == 30 || gameFrame == 31) << w->events[1];
    // NextFrame resumes exactly one frame later, whichever frame the first wait ended on.
    EXPECT_EQ(w->events[2], "frame@" + std::to_string(gameFrame + 1));
    EXPECT_EQ(w->events[3], "fixed:in-step");
    EXPECT_EQ(w->events[4], "real");
}

TEST_F(TimeAndRoutines, TimeScaleZeroStopsGameWaitsButNotRealTimeWaits) {
    Waiter *w = MakeWaiter();
    // The waiter is a parameter and not a capture: parameters are copied into the coroutine, while
    // captures stay in the lambda object and would dangle if it went first.
    auto gameWait = [](Waiter *self) -> Routine {
        co_await WaitForSeconds(0.2f);
        self->events.push_back("game");
    };
    auto realWait = [](Waiter *self) -> Routine {
        co_await WaitForSecondsRealtime(0.2f);
        self->events.push_back("real");
    };
    Time::SetTimeScale(0.0f);
    w->StartRoutine(gameWait(w));
    w->StartRoutine(realWait(w));
    engine.RunSeconds(1.0);
    EXPECT_EQ(w->events, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    // Only game time counts for the first routine, so its 0.2 s start running down now.
    engine.RunSeconds(0.3);
    EXPECT_EQ(w->events, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TimeAndRoutines, RoutinesStopWithTheirObjectAndByName) {
    Waiter *w = MakeWaiter();
    w->StartRoutine(Forever(w, "a"), "a");
    w->StartRoutine(Forever(w, "b"), "b");
    engine.RunFrames(1);
    // Each routine records once when started and once in the frame, in the order they were
    // started.
    EXPECT_EQ(w->events, (std::vector<std::string>{"a", "b", "a", "b"}));
    w->events.clear();
    w->StopRoutine("a");
    engine.RunFrames(1);
    EXPECT_EQ(w->events, (std::vector<std::string>{"b"}));

    // Disabling the behaviour does not stop its routines; deactivating the object does, for good.
    w->events.clear();
    w->SetEnabled(false);
    engine.RunFrames(1);
    EXPECT_EQ(w->events, (std::vector<std::string>{"b"}));
    w->gameObject()->SetActive(false);
    // Switching back on shows that the routines are gone and not merely paused: no events follow
    // and the count is 0.
    w->gameObject()->SetActive(true);
    w->events.clear();
    engine.RunFrames(2);
    EXPECT_TRUE(w->events.empty());
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);

    // Destroying the object frees a waiting routine.
    w->StartRoutine(Forever(w, "c"));
    EXPECT_EQ(engine.scheduler().RoutineCount(), 1u);
    Destroy(w->gameObject());
    engine.RunFrames(1);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

// Ticks once at the start and once in the first frame, where it stops itself; the remaining frames
// add nothing.
TEST_F(TimeAndRoutines, ARoutineMayStopItself) {
    Waiter *w = MakeWaiter();
    auto selfStop = [](Waiter *self) -> Routine {
        for (int i = 0;; ++i) {
            self->events.push_back("tick");
            // The body is still running when it stops itself, so it carries on to the wait below
            // and is simply never resumed. Its coroutine state must survive until then.
            if (i == 1) self->StopAllRoutines();
            co_await NextFrame();
        }
    };
    w->StartRoutine(selfStop(w));
    engine.RunFrames(5);
    EXPECT_EQ(w->events.size(), 2u);
}

TEST_F(TimeAndRoutines, TimeSinceLevelLoadResetsOnEveryLoad) {
    engine.scenes().RegisterInline("lvl", nlohmann::json::parse(R"({"objects": []})"));
    engine.RunSeconds(1.0);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f, 1e-3f);
    engine.scenes().LoadScene("lvl");
    engine.RunFrames(1);
    // Exactly 0 and not 1/60 s: the load happens within this frame and takes the frame's own time
    // as its starting point.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    EXPECT_NEAR(Time::time(), 1.0f + 1.0f / 60.0f, 1e-3f) << "game time goes on";
    engine.RunSeconds(0.5);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-3f);
}
