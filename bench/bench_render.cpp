// Renderer cost at the game's resolution, off screen.
//
//   SDL_VIDEODRIVER=offscreen bench_render
//
// BM_SceneFrame draws ~300 meshes and ~200 UI quads at 1280x720 and splits
// the frame into our CPU time (BeginFrame..EndFrame: culling, sorting, state
// and uniform submission) and the whole frame (plus swap and waiting for the
// GPU). ours_share = ours / total is the figure to watch: it is machine
// independent enough to compare across runs, where absolute times are not.
// BM_SceneFrameNull runs the same frame on the null device (the front end
// alone). BM_TimeToFirstFrame measures window + context + shader compile +
// one finished frame.
#include "bench/BenchWindow.h"

#include "game/art/Characters.h"
#include "game/art/Props.h"

#include "engine/platform/Window.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlRenderDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace eng;
using namespace art;

namespace {

using Clock = std::chrono::steady_clock;

// Converts to fractional milliseconds; a whole-number duration would round short frames down to 0.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A fixed scene shared by the GL and null benchmarks. Build runs once per device before Draw,
// because the handles come from that device.
struct Scene {
    std::vector<MeshHandle> meshes;
    // Items point at these materials, so each has its own allocation: the vector can grow without
    // moving them.
    std::vector<std::unique_ptr<Material>> materials;
    struct Item {
        MeshHandle mesh;
        const Material *material;
        Mat4 world;
    };
    std::vector<Item> items;
    TextureHandle picture;

    // Fills meshes in a set order: the eight props take indices 0 to 7 and the track takes 8. The
    // prop loop relies on this when it picks a mesh with i % 8, so another kind needs that number
    // changed too.
    void Build(RenderDevice &d) {
        const MeshData kinds[] = {BuildCrate(), BuildTrafficCone(), BuildBarrel(), BuildPineTree(), BuildRock(),
                                  BuildRoundTree(), BuildFence(), BuildWheel(0.34f, 0.13f, Color::White())};
        for (const MeshData &m : kinds) meshes.push_back(d.CreateMesh(m));
        for (int i = 0; i < 12; ++i)
            materials.push_back(std::make_unique<Material>(Color(0.5f + 0.04f * i, 0.8f, 1.0f - 0.05f * i)));
        TrackDesc t;
        // 41 points, 3 units apart, run from x = -60 to x = 60 with heights within 1.5 of zero.
        for (int i = 0; i <= 40; ++i) t.profile.push_back({-60.0f + 3.0f * i, 1.5f * std::sin(i * 0.7f)});
        meshes.push_back(d.CreateMesh(BuildTrack(t)));
        items.push_back({meshes.back(), materials[0].get(), Mat4::Identity()});
        // 299 props spread over the visible stretch of the ride.
        for (int i = 0; i < 299; ++i) {
            // Lays the props out in rows of 30. The division i / 30 is on integers and picks the
            // row: i = 31 is column 1 of row 1, at x = -23.3 and z = 5.
            float x = -25.0f + 50.0f * float(i % 30) / 30.0f, z = 2.0f + 3.0f * float(i / 30);
            // Mesh and material cycle at different lengths, 8 and 12, so a pairing repeats only
            // after 24 props. The yaw also varies: i = 10 gives 370 % 360 = 10 degrees.
            items.push_back({meshes[size_t(i) % 8], materials[size_t(i) % materials.size()].get(),
                             Mat4::TRS({x, 0, z}, Quat::Euler(0, float(i * 37 % 360), 0), Vec3::One())});
        }
        Bitmap img;
        img.Resize(64, 64, {200, 120, 40, 255});
        picture = d.CreateTexture(img);
    }

    // Submits the same content on every call and changes nothing in the scene, so timed frames are
    // comparable and the last frame's statistics stand for all of them.
    void Draw(RenderDevice &d) const {
        CameraView cam;
        cam.position = {0, 4, -22};
        cam.rotation = Quat::Euler(8, 0, 0);
        cam.fieldOfView = 60;
        d.SetGlobalFloat(RenderDevice::kCurvatureY, -0.002f);
        d.SetGlobalFloat(RenderDevice::kCurveDistance, 12.0f);
        d.BeginFrame(cam);
        for (const Item &i : items) d.Draw(i.mesh, *i.material, i.world);
        d.DrawBlobShadow({0, 0, 0}, {0, 1, 0}, 1.0f);
        UiBatch &ui = d.Ui();
        for (int i = 0; i < 200; ++i) {
            // A grid of 20 columns by 10 rows with a 60 pixel pitch. The last quad, i = 199,
            // starts at (1160, 560) and ends at (1210, 610), inside a 1280x720 frame.
            Rect r{float(20 + (i % 20) * 60), float(20 + (i / 20) * 60), 50, 50};
            // The kind changes with every quad, so the UI batch receives an interleaved mix, 50 of
            // each, rather than four long runs.
            switch (i % 4) {
            case 0: ui.DrawRect(r, Color(0, 0, 0, 0.5f)); break;
            case 1: ui.DrawImage(r, picture); break;
            case 2: ui.DrawRoundedRect(r, 10, Color(1, 1, 1, 0.7f)); break;
            default: ui.DrawRadialFill(r, 0.3f + 0.001f * i, RadialOrigin::Top, true, Color(1, 0.8f, 0)); break;
            }
        }
        d.EndFrame();
    }
};

// Needs an open window, since the drawable size in pixels and the GL profile are both read from
// it.
std::unique_ptr<RenderDevice> CreateDevice(Window &inWindow, std::string *outError) {
    const PixelSize px = inWindow.DrawableSize();
    return CreateGlRenderDevice({Window::GetGlProcAddress, inWindow.Profile() == GlProfile::Es30, px.width, px.height},
                                outError);
}

// Owns the window and the device that draws into it. The device is declared second, so it is also
// destroyed first when Close is not reached.
struct GlSetup {
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderDevice> device;
    void (*finish)() = nullptr;
    std::string error;

    // Stops early without a window, as the device is built from it. Both a device and a finish
    // function are required, because the timings depend on waiting for the GPU.
    bool Open() {
        window = bench::OpenBenchWindow(&error);
        if (!window) return false;
        device = CreateDevice(*window, &error);
        finish = bench::GlFinish();
        return device != nullptr && finish != nullptr;
    }
    // The device goes first, while the window it was created for still exists.
    void Close() {
        device.reset();
        window.reset();
    }
};

void BM_SceneFrame(benchmark::State &state) {
    GlSetup gl;
    if (!gl.Open()) {
        // Reports the benchmark as failed instead of aborting the program; the return keeps the
        // timing loop from being entered.
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    Scene scene;
    scene.Build(*gl.device);
    scene.Draw(*gl.device); // warm caches and the driver
    // Drains the warm-up frame, so its GPU work is not charged to the first timed one.
    gl.finish();
    double ours = 0, total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.Draw(*gl.device);
        const auto t1 = Clock::now();
        gl.window->Swap();
        // Blocks until the GPU is done. Without it, work queued by this frame could spill into the
        // next frame's CPU time.
        gl.finish();
        const auto t2 = Clock::now();
        ours += Ms(t1 - t0);
        total += Ms(t2 - t0);
    }
    // Refers to the device's statistics, so the counters are filled in before Close destroys the
    // device.
    const RenderStats &s = gl.device->LastFrameStats();
    // Holds the sum over the run; kAvgIterations divides it, so 300 ms over 100 iterations shows
    // as 3.
    state.counters["ours_ms"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
    state.counters["total_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    // A ratio of the two sums, so longer frames weigh more than in an average of per-frame ratios.
    state.counters["ours_share"] = total > 0 ? ours / total : 0;
    state.counters["draws"] = s.drawCalls;
    state.counters["culled"] = s.drawsCulled;
    state.counters["ui_calls"] = s.uiDrawCalls;
    state.counters["triangles"] = s.triangles;
    gl.Close();
}
// Real time is used because waiting for the GPU may take little CPU time, which would misjudge the
// two-second minimum.
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SceneFrameNull(benchmark::State &state) {
    auto device = NullRenderDevice::Create(1280, 720);
    Scene scene;
    scene.Build(*device);
    // No swap or finish here: only the submission through the null device is timed.
    for (auto _ : state) scene.Draw(*device);
    state.counters["draws"] = device->LastFrameStats().drawCalls;
}
BENCHMARK(BM_SceneFrameNull)->Unit(benchmark::kMicrosecond);

void BM_TimeToFirstFrame(benchmark::State &state) {
    double window = 0, device = 0, frame = 0;
    for (auto _ : state) {
        // Created anew in each iteration, so every pass pays for its own window and device.
        GlSetup gl;
        const auto t0 = Clock::now();
        // Repeats the steps of GlSetup::Open by hand so that the clock can be read between window
        // and device creation.
        gl.window = bench::OpenBenchWindow(&gl.error);
        const auto t1 = Clock::now();
        if (!gl.window) {
            state.SkipWithError(("no GL context: " + gl.error).c_str());
            return;
        }
        gl.device = CreateDevice(*gl.window, &gl.error);
        const auto t2 = Clock::now();
        CameraView cam;
        gl.device->BeginFrame(cam);
        gl.device->Ui().DrawRect({0, 0, 100, 100}, Color::White());
        gl.device->EndFrame();
        gl.window->Swap();
        // Looked up once the window is open and called at once; the wait is part of the
        // first-frame figure.
        bench::GlFinish()();
        const auto t3 = Clock::now();
        window += Ms(t1 - t0);
        device += Ms(t2 - t1);
        frame += Ms(t3 - t2);
        // Runs after t3, so teardown stays out of the three counters, though it still counts in
        // the iteration time the library reports.
        gl.Close();
    }
    state.counters["window_ms"] = benchmark::Counter(window, benchmark::Counter::kAvgIterations);
    state.counters["shaders_ms"] = benchmark::Counter(device, benchmark::Counter::kAvgIterations);
    state.counters["first_frame_ms"] = benchmark::Counter(frame, benchmark::Counter::kAvgIterations);
}
// A fixed count of 10 bounds the run, as each pass opens a window, and the counters are averages
// over those 10.
BENCHMARK(BM_TimeToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
