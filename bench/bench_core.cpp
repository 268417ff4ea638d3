// Engine core costs: the frame loop per behaviour, and heap allocations in a steady scene.
//
// Allocations are counted by replacing the global operator new in this program; the figure to watch
// is "allocs/frame" (goal: 0 once a scene is steady).
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageSystem.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pairs malloc with free on purpose; GCC cannot see that across the operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

static std::atomic<long> sAllocations{0};

void *operator new(std::size_t n) {
    ++sAllocations;
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    ++sAllocations;
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace eng;

/// A typical small behaviour: reads time, moves its transform a little, every frame and physics step.
class Spinner : public Behaviour {
    ENG_COMPONENT(Spinner, Behaviour)
public:
    static void Reflect(TypeBuilder<Spinner> &t) { t.Field("speed", &Spinner::speed); }
    float speed = 1.0f;
    float acc = 0.0f;
    void Update() override {
        acc += speed * Time::deltaTime();
        transform()->SetLocalPosition({acc, 0, 0});
    }
    void FixedUpdate() override { acc -= 0.001f * Time::deltaTime(); }
};

/// Waits in a routine and re-arms a delayed call, like a blinking light.
class Blinker : public Behaviour {
    ENG_COMPONENT(Blinker, Behaviour)
public:
    static void Reflect(TypeBuilder<Blinker> &t) { t.Op("Blink", &Blinker::Blink); }
    bool on = false;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds(0.25f);
            on = !on;
        }
    }
    void Blink() { on = !on; }
};

} // namespace

ENG_DEFINE_COMPONENT(Spinner)
ENG_DEFINE_COMPONENT(Blinker)

static void RegisterBenchTypes() {
    RegisterEngineTypes();
    TypeRegistry::Add<Spinner>();
    TypeRegistry::Add<Blinker>();
}

static void BuildScene(int inBehaviours) {
    for (int i = 0; i < inBehaviours; ++i) GameObject::Create("spinner")->AddComponent<Spinner>()->speed = (float)i;
}

static void BM_FrameLoopPerBehaviour(benchmark::State &state) {
    const int n = (int)state.range(0);
    RegisterBenchTypes();
    Engine engine;
    BuildScene(n);
    engine.RunFrames(10);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
    if (n > 0)
        state.counters["ns/behaviour"] = benchmark::Counter(state.iterations() * (double)n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameLoopPerBehaviour)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// A steady scene with behaviours, routines, delayed calls, physics bodies, the UI system and a
/// store that writes an unchanged key each frame: heap allocations per frame after warm-up.
static void BM_SteadySceneAllocations(benchmark::State &state) {
    RegisterBenchTypes();
    Engine engine;
    engine.AddSystem(std::make_unique<StorageSystem>(KeyValueStore::OpenInMemory()));
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.AddSystem(std::make_unique<UiSystem>());
    BuildScene(1000);
    for (int i = 0; i < 50; ++i) GameObject::Create("blinker")->AddComponent<Blinker>();
    for (int i = 0; i < 20; ++i) {
        GameObject *g = GameObject::Create("body");
        g->transform()->SetPosition({(float)i * 2, 5.0f, 0});
        g->AddComponent<Rigidbody>();
    }
    engine.RunFrames(120);  // warm-up: every list reaches its working size
    long before = sAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60.0);
        PlayerPrefs::SetInt("steady", 1);
        ++frames;
    }
    state.counters["allocs/frame"] = (double)(sAllocations.load() - before) / (double)std::max(1L, frames);
}
BENCHMARK(BM_SteadySceneAllocations)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
