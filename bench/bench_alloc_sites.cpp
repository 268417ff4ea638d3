// Heap allocations per frame of a steady ride, by call site: level 5 ridden by the autopilot through
// the real runtime (the same systems `throttle --ride 5 --autopilot` builds), headless on the null
// devices and rendered on GL (an off-screen window), 600 frames of warm-up, then FRAMES frames counted.
//
// Every operator new on the main thread during the counted frames records its call stack. An
// allocation is ours when the first frame of the stack inside the game's executable is reached through
// the C and C++ runtimes only (a std::vector growing in our code); it is the driver's when a frame of
// another library (Mesa, LLVM, SDL, OpenAL) stands between (our GL call made the driver allocate). Each
// group is named by its first frame in our code (function, file:line) and counted per frame.
//
//   build/bench/bench_alloc_sites [null|gl|both] [FRAMES]
//
// Goal: no allocation of ours in a steady frame, headless or rendered. Writes the table to stdout and
// to bench/results/<host>-allocs.csv (when that folder exists). Exit code 1 when ours allocate.
#include "Options.h"
#include "Runtime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

constexpr int kDepth = 28;
constexpr size_t kMaxRecords = 200000;

struct Record {
    int depth;
    void *frames[kDepth];
};

// Fixed storage: recording must not allocate.
Record *sRecords = nullptr;
size_t sCount = 0;
size_t sDropped = 0;
thread_local bool tRecording = false;
thread_local bool tInside = false;

void Note() {
    if (!tRecording || tInside) return;
    tInside = true;
    if (sCount < kMaxRecords) {
        Record &r = sRecords[sCount++];
        r.depth = backtrace(r.frames, kDepth);
    } else {
        ++sDropped;
    }
    tInside = false;
}

void *Alloc(size_t inSize) {
    Note();
    if (void *p = std::malloc(inSize ? inSize : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

void *operator new(size_t inSize) { return Alloc(inSize); }
void *operator new[](size_t inSize) { return Alloc(inSize); }
void *operator new(size_t inSize, const std::nothrow_t &) noexcept {
    Note();
    return std::malloc(inSize ? inSize : 1);
}
void *operator new[](size_t inSize, const std::nothrow_t &) noexcept {
    Note();
    return std::malloc(inSize ? inSize : 1);
}
void operator delete(void *inPtr) noexcept { std::free(inPtr); }
void operator delete[](void *inPtr) noexcept { std::free(inPtr); }
void operator delete(void *inPtr, size_t) noexcept { std::free(inPtr); }
void operator delete[](void *inPtr, size_t) noexcept { std::free(inPtr); }
void operator delete(void *inPtr, const std::nothrow_t &) noexcept { std::free(inPtr); }
void operator delete[](void *inPtr, const std::nothrow_t &) noexcept { std::free(inPtr); }

namespace {

/// Libraries that allocate on their own account when we call them: the GL, sound and window stacks.
bool IsDriver(const std::string &inModule) {
    for (const char *d : {"dri", "mesa", "LLVM", "libGL", "libEGL", "glapi", "gbm", "SDL", "openal", "X11", "xcb",
                          "drm", "wayland", "asound", "pulse"})
        if (inModule.find(d) != std::string::npos) return true;
    return false;
}

/// The inline chain at an address of the executable, innermost first: "function (file:line)" each.
struct Place {
    std::string function, file;
    int line = 0;
};
std::vector<Place> Symbolize(void *inAddress, const void *inBase) {
    char cmd[512];
    std::snprintf(cmd, sizeof cmd, "addr2line -C -f -i -e /proc/%d/exe 0x%lx 2>/dev/null", int(getpid()),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(inAddress) - reinterpret_cast<uintptr_t>(inBase) - 1));
    std::vector<std::string> lines;
    if (FILE *p = popen(cmd, "r")) {
        char line[2048];
        while (std::fgets(line, sizeof line, p)) {
            std::string l(line);
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            lines.push_back(l);
        }
        pclose(p);
    }
    std::vector<Place> chain;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        Place pl;
        pl.function = lines[i];
        const std::string &where = lines[i + 1];
        const size_t colon = where.rfind(':');
        pl.file = where.substr(0, colon);
        if (colon != std::string::npos) pl.line = std::atoi(where.c_str() + colon + 1);
        chain.push_back(pl);
    }
    return chain;
}

std::map<void *, std::vector<Place>> sChains;
const std::vector<Place> &ChainOf(void *inAddress, const void *inBase) {
    auto it = sChains.find(inAddress);
    if (it == sChains.end()) it = sChains.emplace(inAddress, Symbolize(inAddress, inBase)).first;
    return it->second;
}

/// Our own source (not the standard library's headers, not this file's hook).
bool IsOurs(const Place &inPlace) {
    return inPlace.file.rfind(THROTTLE_SOURCE_DIR, 0) == 0 && inPlace.file.find("bench_alloc_sites.cpp") == std::string::npos;
}

std::string Describe(const Place &inPlace) {
    std::string fn = inPlace.function;
    if (const size_t paren = fn.find('('); paren != std::string::npos) fn = fn.substr(0, paren);
    if (fn.size() > 70) fn = "..." + fn.substr(fn.size() - 67);
    std::string file = inPlace.file.substr(std::string(THROTTLE_SOURCE_DIR).size());
    if (!file.empty() && file[0] == '/') file = file.substr(1);
    return fn + " (" + file + ":" + std::to_string(inPlace.line) + ")";
}

struct Site {
    std::string kind;   // "ours", or "driver:<library>" for what a driver allocated under our call
    std::string where;  // the first place in our source on the way out from the allocation
    size_t count = 0;
};

struct Result {
    int frames = 0;
    size_t total = 0, ours = 0;
    std::vector<Site> sites;
};

Result Attribute(int inFrames) {
    Dl_info self{};
    dladdr(reinterpret_cast<void *>(&Attribute), &self);
    std::map<std::pair<std::string, std::string>, size_t> named;
    for (size_t i = 0; i < sCount; ++i) {
        const Record &r = sRecords[i];
        std::string kind = "ours", where = "-";
        bool found = false;
        for (int f = 1; f < r.depth && !found; ++f) {
            Dl_info info{};
            if (!dladdr(r.frames[f], &info) || !info.dli_fname) continue;
            if (info.dli_fbase != self.dli_fbase) {
                const std::string module = info.dli_fname;
                if (IsDriver(module) && kind == "ours") kind = "driver:" + module.substr(module.rfind('/') + 1);
                continue;
            }
            for (const Place &pl : ChainOf(r.frames[f], self.dli_fbase))
                if (IsOurs(pl)) {
                    where = Describe(pl);
                    found = true;
                    break;
                }
        }
        named[{kind, where}]++;
    }
    Result res;
    res.frames = inFrames;
    for (const auto &[key, n] : named) {
        res.sites.push_back({key.first, key.second, n});
        res.total += n;
        if (key.first == "ours") res.ours += n;
    }
    std::sort(res.sites.begin(), res.sites.end(), [](const Site &a, const Site &b) { return a.count > b.count; });
    return res;
}

bool Run(bool inGl, int inFrames, Result &outResult) {
    app::Options o;
    o.ride = 5;
    o.autopilot = true;
    o.headless = !inGl;
    const std::filesystem::path save = std::filesystem::temp_directory_path() / ("throttle_allocs_" + std::to_string(getpid()));
    o.saveDir = save.string();
    app::Runtime runtime(o);
    std::string error;
    if (!runtime.Boot(error)) {
        std::fprintf(stderr, "bench_alloc_sites: %s\n", error.c_str());
        return false;
    }
    const double dt = runtime.engine().config().headlessFrameTime;
    // The ride starts as `--ride` starts it: a tap on the tap-to-play panel within the first frame.
    eng::InputState &input = runtime.engine().input();
    const eng::Vec2 centre{input.screenWidth() * 0.5f, input.screenHeight() * 0.5f};
    input.QueuePointerButton(0, true, centre);
    input.QueuePointerButton(0, false, centre);
    for (int i = 0; i < 600; ++i) runtime.engine().RunFrame(dt);
    auto bikeX = [] {
        eng::GameObject *p = eng::FindWithTag("Player");
        return p ? p->transform()->position().x : 0.0f;
    };
    const float x0 = bikeX();
    sCount = sDropped = 0;
    tRecording = true;
    for (int i = 0; i < inFrames; ++i) runtime.engine().RunFrame(dt);
    tRecording = false;
    outResult = Attribute(inFrames);
    // Frames of a bike standing at the start gate would prove nothing about a ride.
    if (bikeX() - x0 < 10.0f) {
        std::fprintf(stderr, "bench_alloc_sites: the bike rode %.1f m in the counted frames; no ride was measured\n",
                     double(bikeX() - x0));
        return false;
    }
    std::printf("%s: the bike rode %.0f m in the counted frames\n", inGl ? "gl" : "null", double(bikeX() - x0));
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    const std::string which = argc > 1 ? argv[1] : "both";
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    static std::array<Record, kMaxRecords> storage;
    sRecords = storage.data();
    void *warm[4];
    backtrace(warm, 4);  // loads the unwinder now, not inside a counted allocation

    char host[64] = "machine";
    gethostname(host, sizeof host - 1);
    FILE *csv = nullptr;
    if (std::filesystem::is_directory("bench/results")) {
        const std::string path = std::string("bench/results/") + host + "-allocs.csv";
        const bool fresh = !std::filesystem::exists(path);
        csv = std::fopen(path.c_str(), "a");
        if (csv && fresh) std::fprintf(csv, "mode,frames,kind,site,allocations,per_frame\n");
    }
    bool oursAllocate = false;
    for (bool gl : {false, true}) {
        if ((gl && which == "null") || (!gl && which == "gl")) continue;
        Result r;
        if (!Run(gl, frames, r)) return 2;
        const char *mode = gl ? "gl" : "null";
        std::printf("%s: %zu allocations in %d frames (%.2f a frame), ours %zu (%.2f a frame)%s\n", mode, r.total,
                    r.frames, double(r.total) / r.frames, r.ours, double(r.ours) / r.frames,
                    sDropped ? " (some not recorded)" : "");
        for (const Site &s : r.sites) {
            std::printf("  %8.2f/frame  %-28s %s\n", double(s.count) / r.frames, s.kind.c_str(), s.where.c_str());
            if (csv)
                std::fprintf(csv, "%s,%d,%s,\"%s\",%zu,%.3f\n", mode, r.frames, s.kind.c_str(), s.where.c_str(), s.count,
                             double(s.count) / r.frames);
        }
        oursAllocate |= r.ours > 0;
    }
    if (csv) std::fclose(csv);
    return oursAllocate ? 1 : 0;
}
