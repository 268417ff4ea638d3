// Ride costs, headless on one core: simulated seconds per second of the ride thread's CPU time for
// every shipped level ridden whole by the autopilot (goal: at least 1000 times real time), and one
// physics step of the bike with its ragdoll tumbling (the most expensive moment of a ride). CPU time,
// not wall time: on a shared machine other work steals the core, and a ratio should not move with
// the machine's load. Set BENCH_PER_LEVEL=1 to print each level's figure.
#include "game/RegisterGame.h"
#include "game/dev/Autopilot.h"
#include "game/dev/RideRecord.h"
#include "game/framework/game_data.h"
#include "game/front_end/game_starter.h"
#include "game/ride/bikeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageSystem.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace eng;

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

std::unique_ptr<Engine> HeadlessRide(int inLevel, bool inAutopilot) {
    RegisterGame();
    auto e = std::make_unique<Engine>();
    e->AddSystem(std::make_unique<StorageSystem>(KeyValueStore::OpenInMemory()));
    e->AddSystem(std::make_unique<PhysicsSystem>());
    e->AddSystem(std::make_unique<UiSystem>());
    e->AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>()));
    game_data::Instance()->level_no = inLevel;
    e->scenes().LoadNow("Airport_1");
    // The tap to play, without the frames a tap takes.
    if (auto *starter = FindObjectOfType<game_starter>()) starter->start_the_game();
    GameObject *runner = GameObject::Create("RideRunner");
    runner->AddComponent<RideWatch>();
    if (inAutopilot) runner->AddComponent<Autopilot>();
    return e;
}

void BM_RideWholeLevels(benchmark::State &state) {
    Log::SetMinLevel(LogLevel::Warning);
    double simulated = 0, cpu = 0;
    int levels = 1;
    const bool perLevel = std::getenv("BENCH_PER_LEVEL") != nullptr;
    for (auto _ : state) {
        for (int level = 1; level <= levels; ++level) {
            auto e = HeadlessRide(level, true);
            if (auto *starter = FindObjectOfType<game_starter>()) levels = starter->levelCount();
            RideWatch *w = FindObjectOfType<RideWatch>();
            const double t0 = ThreadSeconds();
            int frames = 0;
            while (!w->finished && !w->gameOver && frames < 60 * 120) {
                e->RunFrame(1.0 / 60.0);
                ++frames;
            }
            const double spent = ThreadSeconds() - t0;
            cpu += spent;
            simulated += frames / 60.0;
            if (perLevel) std::fprintf(stderr, "level %2d: %6.0f x real time (%.1f s ridden)\n", level, frames / 60.0 / spent, frames / 60.0);
        }
    }
    state.counters["simulated s / cpu s"] = simulated / cpu;
    state.counters["ride seconds"] = simulated / state.iterations();
    state.counters["levels"] = levels;
}
BENCHMARK(BM_RideWholeLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PhysicsStepBikeAndTumblingRagdoll(benchmark::State &state) {
    Log::SetMinLevel(LogLevel::Warning);
    auto e = HeadlessRide(3, false);
    e->RunFrames(30);
    bikeController *bike = FindWithTag("Player")->GetComponent<bikeController>();
    auto *rb = bike->GetComponent<Rigidbody>();
    // Crash into the air and keep the ragdoll out: the bike and eleven bones all simulate.
    bike->RagdollObject->SetActive(true);
    rb->SetConstraints(0);
    rb->SetVelocity({8, 6, 0});
    bike->SetEnabled(false);
    for (auto _ : state) {
        e->RunFrame(0.02);  // exactly one physics step per frame
        if (rb->position().y < -5.0f) {
            state.PauseTiming();
            rb->SetPosition({rb->position().x, 4, 0});
            state.ResumeTiming();
        }
    }
    state.counters["steps/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepBikeAndTumblingRagdoll)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBikeRiding(benchmark::State &state) {
    Log::SetMinLevel(LogLevel::Warning);
    auto e = HeadlessRide(1, true);
    e->RunFrames(60);
    for (auto _ : state) e->RunFrame(0.02);
    state.counters["steps/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepBikeRiding)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
