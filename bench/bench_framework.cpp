// Cost of the framework's hot paths, read as ratios within one run:
// - a hub raise per subscriber against a plain virtual call per listener (the price of the
//   snapshot and the liveness check), at 1, 8 and 64 subscribers;
// - a frame with N running tweens against the empty frame (per-tween cost of the update).
#include "game/RegisterGame.h"
#include "game/framework/KestEvents.h"
#include "game/framework/KestTweener.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Subscriber for the hub benchmark. Hear is not virtual; it is bound as a template argument in
// BM_HubRaise, and adding the text's length gives each call a visible effect.
struct Sink {
    size_t total = 0;
    void Hear(const Sender &s, const KestEventArgs &) { total += s.Text().size(); }
};

struct VirtualListener {
    virtual ~VirtualListener() = default;
    virtual void Hear(std::string_view inText) = 0;
};
// Does the same addition as Sink but is reached through the vtable, so the two benchmarks differ
// in how the call is delivered.
struct VirtualSink final : VirtualListener {
    size_t total = 0;
    void Hear(std::string_view inText) override { total += inText.size(); }
};

void BM_HubRaise(benchmark::State &state) {
    const int n = (int)state.range(0);
    KestEvent e("bench");
    // Sized in full before subscribing because Subscribe receives each element's address; growing
    // the vector afterwards would move the sinks.
    std::vector<Sink> sinks((size_t)n);
    for (Sink &s : sinks) e.Subscribe<&Sink::Hear>(&s);
    const std::string name = "Restart";
    for (auto _ : state) e.Raise(name);
    benchmark::DoNotOptimize(sinks[0].total);
    // Counts handler calls, not raises: 1000 iterations with 8 subscribers make 8000 calls, which
    // kIsRate divides by the elapsed time.
    state.counters["calls_per_s"] = benchmark::Counter((double)n * (double)state.iterations(), benchmark::Counter::kIsRate);
}
// The same arguments as BM_DirectVirtualCalls, so rows can be compared pair by pair.
BENCHMARK(BM_HubRaise)->Arg(1)->Arg(8)->Arg(64)->Arg(100);

void BM_DirectVirtualCalls(benchmark::State &state) {
    const int n = (int)state.range(0);
    std::vector<std::unique_ptr<VirtualListener>> listeners;
    for (int i = 0; i < n; ++i) listeners.push_back(std::make_unique<VirtualSink>());
    const std::string name = "Restart";
    for (auto _ : state)
        for (auto &l : listeners) l->Hear(name);
    benchmark::DoNotOptimize(listeners[0].get());
    state.counters["calls_per_s"] = benchmark::Counter((double)n * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectVirtualCalls)->Arg(1)->Arg(8)->Arg(64)->Arg(100);

void BM_FrameWithTweens(benchmark::State &state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    const int n = (int)state.range(0);
    RegisterGame();
    eng::Engine engine;
    // With n = 0 nothing is created, which gives the empty frame that the other rows are compared
    // with.
    for (int i = 0; i < n; ++i) {
        eng::GameObject *go = eng::GameObject::Create("Tweened");
        auto *t = go->AddComponent<KestTweener>();
        t->ease = Ease::EaseInOutQuad;
        t->tweenBegin = {0, 0, 0};
        t->tweenFinish = {10, (float)i, 0};
        // Looping keeps the tweens busy for however many iterations the library picks; finished
        // ones would make later frames cheaper.
        t->loopTween = true;
        t->beginTween();
    }
    // Two untimed frames keep first-frame work out of the measurement.
    engine.RunFrames(2);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
    state.counters["tweens_per_s"] = benchmark::Counter((double)n * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithTweens)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
