// Physics costs, measured as ratios within one run:
// - one Step of the ride scene (two-wheel bike on a triangle-mesh track plus an 11-body ragdoll on
//   10 joints), with the ragdoll tumbling on the track or parked the way the game keeps it (frozen,
//   no collisions), against an empty world's Step as the baseline;
// - simulated seconds per wall second for 60 s of driving (the counter sim_s_per_wall_s);
// - the pieces a wheel pays for every step (a ray cast on the track) and the cost of setting an
//   unchanged centre of mass, which the game does every step.
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace eng;
using namespace eng::physics_test;

namespace {

constexpr float kDt = 0.02f;

struct RideScene {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    TestBike bike;
    Ragdoll ragdoll;
    std::vector<Vec2> profile = RollingProfile(900.0f);

    explicit RideScene(bool inParkedRagdoll) {
        AddTrack(*world, profile);
        bike = AddTestBike(*world, {0, 0.5f, 0});
        ragdoll = AddRagdoll(*world, {6, 1.4f, 1.2f}, !inParkedRagdoll);
        if (inParkedRagdoll)
            for (BodyId b : ragdoll.bodies) world->SetConstraints(b, BodyConstraints::FreezeAll);
        for (int i = 0; i < 100; ++i) Step();
    }
    /// Holds about 15 m/s and wraps around before the end of the track.
    void Step() {
        PhysicsWorld &w = *world;
        float v = w.GetVelocity(bike.body).x;
        SetBikeTorques(w, bike, std::clamp(40.0f * (15.0f - v), -200.0f, 200.0f), 0, 0);
        w.SetCenterOfMass(bike.body, {0, 0.2f, 0});
        w.Step(kDt);
        Vec3 p = w.GetPosition(bike.body);
        if (p.x > 850.0f) w.SetPosition(bike.body, {0, p.y + 0.5f, 0});
    }
};

void BM_StepEmptyWorld(benchmark::State &ioState) {
    PhysicsWorld w;
    for (auto _ : ioState) w.Step(kDt);
}
BENCHMARK(BM_StepEmptyWorld);

void BM_StepBikeAndRagdoll(benchmark::State &ioState) {
    RideScene scene(ioState.range(0) != 0);
    for (auto _ : ioState) scene.Step();
    ioState.SetLabel(ioState.range(0) ? "ragdoll parked (126, no collisions)" : "ragdoll tumbling on the track");
    ioState.counters["bodies"] = double(scene.world->GetBodyCount());
}
BENCHMARK(BM_StepBikeAndRagdoll)->Arg(0)->Arg(1);

void BM_Drive60Seconds(benchmark::State &ioState) {
    for (auto _ : ioState) {
        RideScene scene(ioState.range(0) != 0);
        for (int i = 0; i < 3000; ++i) scene.Step();
        benchmark::DoNotOptimize(scene.world->GetPosition(scene.bike.body));
    }
    // 60 simulated seconds per iteration (plus 2 s of settling inside the scene's construction).
    ioState.counters["sim_s_per_wall_s"] = benchmark::Counter(62.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Drive60Seconds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WheelRayOnTrack(benchmark::State &ioState) {
    RideScene scene(true);
    RayFilter filter;
    filter.ignoreBody = scene.bike.body;
    RayHit hit;
    float x = 0;
    for (auto _ : ioState) {
        x = x > 800 ? 0 : x + 0.37f;
        benchmark::DoNotOptimize(scene.world->RayCast({x, 3, 0}, {0, -1, 0}, 6, filter, hit));
    }
}
BENCHMARK(BM_WheelRayOnTrack);

void BM_SetCenterOfMass(benchmark::State &ioState) {
    RideScene scene(true);
    bool changing = ioState.range(0) != 0;
    int i = 0;
    for (auto _ : ioState) {
        float y = changing ? 0.2f + 0.001f * (++i & 1) : 0.2f;
        scene.world->SetCenterOfMass(scene.bike.body, {0, y, 0});
    }
    ioState.SetLabel(changing ? "changing" : "unchanged");
}
BENCHMARK(BM_SetCenterOfMass)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
