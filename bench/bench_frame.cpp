// Whole frames of the game at 1280 x 720 while the autopilot rides level 3 (BENCH_LEVEL=N another), off screen.
//
//   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null bench_frame
//
// BM_RideFrameGl: the game's frame as the windowed runtime runs it (input, behaviours, physics, UI,
// sound, the scene renderer on GL), then glFinish so the driver's rasterising is inside the frame.
// Counters, per frame: frame_ms (fps is its inverse), sim_ms (everything before drawing: behaviours,
// physics, UI layout), render_ms (RenderSystem::Render: our culling, sorting and submission plus the
// time inside GL calls), finish_ms (waiting for the driver to finish the frame).
// BM_RideFrameNull: the same ride on the null device: what the frame costs without any GL at all.
// ours_share in the GL run = (sim_ms + null render_ms) / frame_ms: the part of a frame that is our
// code; the rest is the GL driver (llvmpipe renders in software on these machines).
// allocs_frame: heap allocations (operator new on the main thread) per measured frame, after the
// warm-up: a steady ride with the HUD clock running must make none (the counter of tests/support).
// BM_RoundUiCost: what the round's HUD and panels cost per frame at 1280 x 720, in one run: frames
// with the HUD shown and hidden alternate in blocks of 20 during the ride, then frames with the won
// card shown and hidden after the finish. hud_ms and panel_ms are the differences of the main
// thread's CPU time per frame (behaviours, UI layout, drawing; on GL with the GL calls made from it,
// not the driver's rasterising threads); /0 on the null device (our code alone), /1 on GL. Goal: at
// most 0.3 ms each.
// BM_ColdStartToFirstFrame: window and context, GL device and built-in shaders, engine systems,
// build order, the first scene (the splash), and its first drawn frame, in process; and
// BM_ColdStartProcess: the same as a fresh `throttle` process writing the picture of its first frame
// (the splash: the first scene of the build order).
// BM_ColdStartToMainMenu: a fresh install from the splash to the main menu ready for input, in
// process on GL at 1280 x 720, frames of 1/60 s: the consent is answered in the frame the dialog shows.
// wall_ms is what the machine spends; menu_at_s is the game time at which the menu takes input (the
// preloading's fake loading makes most of it: what a player waits when frames keep up); frames.
// BM_MenuFrameGl: menu frames with a panel shown and still (/0 the first launch's language choice,
// /1 the main menu, /2 the level selection): frame_ms and allocs_frame (must be 0).
#include "game/RegisterGame.h"
#include "game/dev/Autopilot.h"
#include "game/framework/game_data.h"
#include "game/front_end/game_starter.h"
#include "game/front_end/main_menu_1.h"
#include "game/monetization/preloadingscene.h"

#include "bench/BenchWindow.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#if THROTTLE_COUNT_ALLOCATIONS
#include "AllocationCounter.h"
#endif

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace eng;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kDefaultLevel = 3;
/// The level the ride benchmarks ride: 3, or BENCH_LEVEL from the environment.
const int kLevel = [] {
    const char *v = std::getenv("BENCH_LEVEL");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : kDefaultLevel;
}();

/// The windowed runtime's systems, in its order, with the given renderer (null: no drawing system).
std::unique_ptr<Engine> MakeGame(std::unique_ptr<RenderSystem> inRender, RenderSystem **outRender) {
    RegisterGame();
    auto engine = std::make_unique<Engine>();
    engine->AddSystem(std::make_unique<StorageSystem>(KeyValueStore::OpenInMemory()));
    engine->AddSystem(std::make_unique<PhysicsSystem>());
    engine->AddSystem(std::make_unique<UiSystem>());
    engine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>()));
    *outRender = engine->AddSystem(std::move(inRender));
    engine->input().SetScreenSize(1280, 720);
    engine->scenes().LoadBuildOrder();
    return engine;
}

bool StartRide(Engine &ioEngine, std::string &outError, int inLevel = kLevel) {
    game_data::Instance()->level_no = inLevel;
    if (!ioEngine.scenes().LoadNow("Airport_1", &outError)) return false;
    // The tap to play, without the frames a tap takes.
    if (auto *starter = FindObjectOfType<game_starter>()) starter->start_the_game();
    GameObject::Create("Pilot")->AddComponent<Autopilot>();
    return true;
}

struct Gl {
    std::unique_ptr<Window> window;
    void (*finish)() = nullptr;
    std::string error;
    bool Open() {
        window = bench::OpenBenchWindow(&error);
        if (!window) return false;
        finish = bench::GlFinish();
        return finish != nullptr;
    }
    std::unique_ptr<RenderSystem> Renderer() {
        const PixelSize px = window->DrawableSize();
        return RenderSystem::CreateGl(Window::GetGlProcAddress, window->Profile() == GlProfile::Es30, px.width,
                                      px.height, &error);
    }
};

struct FrameSums {
    double frame = 0, sim = 0, render = 0, finish = 0;
    int frames = 0;
    long allocations = -1;  // -1: not counted in this build
    void Report(benchmark::State &state) const {
        auto avg = [&](double v) { return frames ? v / frames : 0.0; };
        state.counters["frame_ms"] = avg(frame);
        state.counters["fps"] = frame > 0 ? 1000.0 * frames / frame : 0.0;
        state.counters["sim_ms"] = avg(sim);
        state.counters["render_ms"] = avg(render);
        state.counters["finish_ms"] = avg(finish);
        if (allocations >= 0) state.counters["allocs_frame"] = avg((double)allocations);
    }
};

/// Counts heap allocations on this thread while it lives (nothing in a build without the counter).
struct CountAllocations {
#if THROTTLE_COUNT_ALLOCATIONS
    eng::test::AllocationCounter counter;
    long Count() const { return (long)counter.Count(); }
#else
    long Count() const { return -1; }
#endif
};

/// How far along x the player's bike is (how much of the level the measured frames rode).
float BikeX() {
    GameObject *p = FindWithTag("Player");
    return p ? p->transform()->position().x : 0.0f;
}

/// One measured frame: everything RunFrame does, with the renderer's own time split out.
void MeasuredFrame(Engine &ioEngine, RenderSystem &ioRender, void (*inFinish)(), FrameSums &ioSums) {
    const auto t0 = Clock::now();
    ioEngine.RunFrame(1.0 / 60.0);
    const auto t1 = Clock::now();
    if (inFinish) inFinish();
    const auto t2 = Clock::now();
    const double render = ioRender.LastFrame().cpuMs;
    ioSums.frame += Ms(t2 - t0);
    ioSums.sim += Ms(t1 - t0) - render;
    ioSums.render += render;
    ioSums.finish += Ms(t2 - t1);
    ++ioSums.frames;
}

void BM_RideFrameGl(benchmark::State &state) {
    Gl gl;
    if (!gl.Open()) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    RenderSystem *render = nullptr;
    auto r = gl.Renderer();
    if (!r) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    auto engine = MakeGame(std::move(r), &render);
    std::string err;
    if (!StartRide(*engine, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) engine->RunFrame(1.0 / 60.0);  // uploads, glyphs, shader warm-up
    gl.finish();
    FrameSums sums;
    const float x0 = BikeX();
    {
        CountAllocations count;
        for (auto _ : state) MeasuredFrame(*engine, *render, gl.finish, sums);
        sums.allocations = count.Count();
    }
    sums.Report(state);
    state.counters["ridden_m"] = BikeX() - x0;
    const RenderFrameStats &s = render->LastFrame();
    state.counters["renderers"] = s.renderers;
    state.counters["ui_vertices"] = s.uiVertices;
    const RenderStats &d = render->device().LastFrameStats();
    state.counters["draw_calls"] = d.drawCalls;
    state.counters["ui_draw_calls"] = d.uiDrawCalls;
    state.counters["triangles"] = d.triangles;
    state.counters["culled"] = d.drawsCulled;
    engine.reset();
}
BENCHMARK(BM_RideFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

void BM_RideFrameNull(benchmark::State &state) {
    RenderSystem *render = nullptr;
    auto engine = MakeGame(RenderSystem::CreateNull(1280, 720), &render);
    std::string err;
    if (!StartRide(*engine, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) engine->RunFrame(1.0 / 60.0);
    FrameSums sums;
    const float x0 = BikeX();
    {
        CountAllocations count;
        for (auto _ : state) MeasuredFrame(*engine, *render, nullptr, sums);
        sums.allocations = count.Count();
    }
    sums.Report(state);
    state.counters["ridden_m"] = BikeX() - x0;
    engine.reset();
}
BENCHMARK(BM_RideFrameNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

/// Heap allocations per frame of a steady ride: level 5 (a 20 s ride) ridden by the autopilot with the
/// HUD clock running, after 10 s of warm-up (every digit of the clock drawn once, the checkpoint
/// flashed and its cue made), counted over the next 5 s, before the finish. arg 0: the null device;
/// arg 1: GL.
void BM_SteadyRideAllocations(benchmark::State &state) {
    const bool gl = state.range(0) == 1;
    Gl window;
    RenderSystem *render = nullptr;
    std::unique_ptr<Engine> engine;
    if (gl) {
        if (!window.Open()) {
            state.SkipWithError(("no GL context: " + window.error).c_str());
            return;
        }
        auto r = window.Renderer();
        if (!r) {
            state.SkipWithError(window.error.c_str());
            return;
        }
        engine = MakeGame(std::move(r), &render);
    } else {
        engine = MakeGame(RenderSystem::CreateNull(1280, 720), &render);
    }
    std::string err;
    if (!StartRide(*engine, err, 5)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 600; ++i) engine->RunFrame(1.0 / 60.0);
    long allocations = -1;
    int frames = 0;
    for (auto _ : state) {
        CountAllocations count;
        for (frames = 0; frames < 300; ++frames) engine->RunFrame(1.0 / 60.0);
        allocations = count.Count();
    }
    if (GameObject *won = Find("LevelWonPanel"); won && won->activeInHierarchy()) {
        state.SkipWithError("the ride finished while counting: not a steady ride");
        return;
    }
    if (allocations >= 0) state.counters["allocs_frame"] = (double)allocations / frames;
    GameObject *clock = Find("LevelTime");
    if (auto *t = clock ? clock->GetComponent<Text>() : nullptr) state.SetLabel("HUD clock at the end " + t->text);
    engine.reset();
}
BENCHMARK(BM_SteadyRideAllocations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

/// Puts the bike into the finish gate of the level being ridden (the won card follows).
bool FinishTheRide(Engine &ioEngine) {
    GameObject *bike = FindWithTag("Player");
    auto *starter = FindObjectOfType<game_starter>();
    if (!bike || !starter || !starter->levelRoot) return false;
    for (Transform *t : starter->levelRoot->transform()->children())
        if (t->gameObject()->name().find("LevelComplete") != std::string::npos) {
            bike->GetComponent<Rigidbody>()->SetPosition(t->position());
            for (int i = 0; i < 60; ++i) ioEngine.RunFrame(1.0 / 60.0);
            GameObject *won = Find("LevelWonPanel");
            return won && won->activeInHierarchy();
        }
    return false;
}

/// CPU time of this thread (ours and the GL calls made from it; not the driver's worker threads).
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/// The main thread's CPU time per frame in alternating blocks with `ioObject` shown and hidden;
/// returns the mean difference, shown - hidden, in ms.
double ShownMinusHidden(Engine &ioEngine, void (*inFinish)(), GameObject *ioObject, int inBlocks) {
    double shown = 0, hidden = 0;
    int nShown = 0, nHidden = 0;
    for (int b = 0; b < inBlocks; ++b) {
        const bool show = b % 2 == 0;
        ioObject->SetActive(show);
        for (int i = 0; i < 20; ++i) {
            const double t0 = ThreadCpuMs();
            ioEngine.RunFrame(1.0 / 60.0);
            const double ms = ThreadCpuMs() - t0;
            if (inFinish) inFinish();
            if (i < 2) continue;  // the frames right after a switch lay out and upload anew
            (show ? shown : hidden) += ms;
            (show ? nShown : nHidden) += 1;
        }
    }
    ioObject->SetActive(true);
    return shown / std::max(1, nShown) - hidden / std::max(1, nHidden);
}

/// arg 0: the null device (our code alone); arg 1: GL (our code and the GL calls of the main thread).
void BM_RoundUiCost(benchmark::State &state) {
    const bool gl = state.range(0) == 1;
    Gl window;
    RenderSystem *render = nullptr;
    std::unique_ptr<Engine> engine;
    if (gl) {
        if (!window.Open()) {
            state.SkipWithError(("no GL context: " + window.error).c_str());
            return;
        }
        auto r = window.Renderer();
        if (!r) {
            state.SkipWithError(window.error.c_str());
            return;
        }
        engine = MakeGame(std::move(r), &render);
    } else {
        engine = MakeGame(RenderSystem::CreateNull(1280, 720), &render);
    }
    std::string err;
    if (!StartRide(*engine, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) engine->RunFrame(1.0 / 60.0);
    GameObject *hud = Find("HUD");
    double hudMs = 0, panelMs = 0, frameMs = 0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        hudMs = ShownMinusHidden(*engine, gl ? window.finish : nullptr, hud, 20);
        frameMs = (ThreadCpuMs() - t0) / (20 * 20);
        engine->RunFrame(1.0 / 60.0);
        state.counters["hud_ui_commands"] = render->LastFrame().uiCommands;
        state.counters["hud_ui_vertices"] = render->LastFrame().uiVertices;
        if (!FinishTheRide(*engine)) {
            state.SkipWithError("the won card did not show");
            return;
        }
        panelMs = ShownMinusHidden(*engine, gl ? window.finish : nullptr, Find("LevelWonPanel"), 20);
    }
    state.counters["frame_cpu_ms"] = frameMs;
    state.counters["hud_ms"] = hudMs;
    state.counters["panel_ms"] = panelMs;
    engine.reset();
}
BENCHMARK(BM_RoundUiCost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ColdStartToFirstFrame(benchmark::State &state) {
    double window = 0, device = 0, boot = 0, frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Gl gl;
        if (!gl.Open()) {
            state.SkipWithError(("no GL context: " + gl.error).c_str());
            return;
        }
        const auto t1 = Clock::now();
        auto r = gl.Renderer();
        const auto t2 = Clock::now();
        RenderSystem *render = nullptr;
        auto engine = MakeGame(std::move(r), &render);
        std::string err;
        if (!engine->scenes().LoadNow("Splash", &err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        const auto t3 = Clock::now();
        engine->RunFrame(1.0 / 60.0);
        gl.finish();
        const auto t4 = Clock::now();
        window += Ms(t1 - t0);
        device += Ms(t2 - t1);
        boot += Ms(t3 - t2);
        frame += Ms(t4 - t3);
        engine.reset();
    }
    const double n = double(state.iterations());
    state.counters["window_ms"] = window / n;
    state.counters["shaders_ms"] = device / n;
    state.counters["boot_scene_ms"] = boot / n;
    state.counters["first_frame_ms"] = frame / n;
    state.counters["total_ms"] = (window + device + boot + frame) / n;
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ColdStartProcess(benchmark::State &state) {
    // The game sits beside the benchmarks in the build tree: build/bench/.. /app/throttle.
    std::error_code ec;
    const std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "throttle";
    if (ec || !std::filesystem::exists(game)) {
        state.SkipWithError("the game is not built beside the benchmarks");
        return;
    }
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + game.string() +
                            " --save-dir /tmp/bench_frame_saves --frames 1 --screenshot /tmp/bench_frame_first.png >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
}
BENCHMARK(BM_ColdStartProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// From the splash of a fresh install to the main menu's first frame, the consent answered as soon as
/// it is asked. Returns the frames run, or -1 (the menu never came within two game minutes).
int SplashToMenu(Engine &ioEngine, RenderSystem &ioRender, void (*inFinish)(), std::string &outError) {
    if (!ioEngine.scenes().LoadNow("Splash", &outError)) return -1;
    for (int frame = 1; frame <= 7200; ++frame) {
        ioEngine.RunFrame(1.0 / 60.0);
        (void)ioRender;
        inFinish();
        if (ioEngine.scenes().GetActiveScene().name == main_menu_1::kMenuScene && FindObjectOfType<main_menu_1>()) {
            // The scene's first frame runs its starts: the menu takes input from here on.
            ioEngine.RunFrame(1.0 / 60.0);
            inFinish();
            return frame + 1;
        }
        if (auto *pre = FindObjectOfType<preloadingscene>())
            if (GameObject *dialog = pre->dialog.Get(); dialog && dialog->activeInHierarchy()) pre->yes_consent(1);
    }
    outError = "the main menu did not come within 7200 frames";
    return -1;
}

void BM_ColdStartToMainMenu(benchmark::State &state) {
    double wall = 0, gameTime = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Gl gl;
        if (!gl.Open()) {
            state.SkipWithError(("no GL context: " + gl.error).c_str());
            return;
        }
        RenderSystem *render = nullptr;
        auto engine = MakeGame(gl.Renderer(), &render);
        std::string err;
        const int n = SplashToMenu(*engine, *render, gl.finish, err);
        if (n < 0) {
            state.SkipWithError(err.c_str());
            return;
        }
        wall += Ms(Clock::now() - t0);
        gameTime += n / 60.0;
        frames += n;
        engine.reset();
    }
    const double n = double(state.iterations());
    state.counters["wall_ms"] = wall / n;
    state.counters["menu_at_s"] = gameTime / n;
    state.counters["frames"] = frames / n;
}
BENCHMARK(BM_ColdStartToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MenuFrameGl(benchmark::State &state) {
    Gl gl;
    if (!gl.Open()) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    RenderSystem *render = nullptr;
    auto engine = MakeGame(gl.Renderer(), &render);
    std::string err;
    if (SplashToMenu(*engine, *render, gl.finish, err) < 0) {
        state.SkipWithError(err.c_str());
        return;
    }
    auto *menu = FindObjectOfType<main_menu_1>();
    if (state.range(0) >= 1) menu->language_selection_panel(1);
    if (state.range(0) == 2) {
        // PLAY, then the rider's "next": the level selection alone.
        menu->play_btn_presssed();
        if (GameObject *riders = menu->character_selection.Get()) riders->SetActive(false);
        if (GameObject *levels = menu->level_selection_panel.Get()) levels->SetActive(true);
    }
    // Warm-up: slides, fades and first layouts settle.
    for (int i = 0; i < 120; ++i) engine->RunFrame(1.0 / 60.0);
    FrameSums sums;
    long allocations = 0;
    for (auto _ : state) {
        CountAllocations count;
        MeasuredFrame(*engine, *render, gl.finish, sums);
        allocations += count.Count();
    }
    if (CountAllocations{}.Count() >= 0) sums.allocations = allocations;
    sums.Report(state);
}
BENCHMARK(BM_MenuFrameGl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

} // namespace

BENCHMARK_MAIN();
