// Building a scene document is linear in its size: the same number of objects costs the same per
// object whether they stand side by side or nest 32 deep, and with names of 1 KB as with short ones
// (each object's path for messages once repeated every ancestor's full name). Compare ns/object
// across the arguments within one run: depth 1, 8 and 32, short and long names.
//
// Reading a content file's text: ParseJson's one-pass reader against what the game did before (the
// depth pre-pass, then the library's parser), taking turns on the same text in one run. The counters
// give each one's MB/s and the ratio (goal: well above 1; the documents are the same, tests check that).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

using namespace eng;
using nlohmann::json;

namespace {

constexpr int kObjects = 2048;

json Document(int inDepth, size_t inNameLength) {
    const std::string name(inNameLength, 'n');
    json objects = json::array();
    for (int chain = 0; chain < kObjects / inDepth; ++chain) {
        json node = {{"name", name}, {"children", json::array()}};
        for (int d = 1; d < inDepth; ++d) node = {{"name", name}, {"children", json::array({node})}};
        objects.push_back(node);
    }
    return {{"objects", objects}};
}

void BM_SceneBuildPerObject(benchmark::State &state) {
    Engine engine;
    const json doc = Document(int(state.range(0)), size_t(state.range(1)));
    for (auto _ : state) {
        std::vector<GameObject *> roots = SceneLoader::Build(doc, "bench.json", World::Get().activeScene());
        for (GameObject *r : roots) World::Get().DiscardStaged(r);
    }
    state.counters["ns/object"] =
        benchmark::Counter(double(state.iterations()) * kObjects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const char *const kJsonFiles[] = {"content/scenes/Airport_1.json", "content/levels/Level_24.json"};

void BM_ReadContentJson(benchmark::State &state) {
    const char *const file = kJsonFiles[state.range(0)];
    std::ifstream in(std::string(THROTTLE_SOURCE_DIR) + "/" + file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (text.empty()) {
        state.SkipWithError((std::string("cannot read ") + file).c_str());
        return;
    }
    state.SetLabel(file);
    using Clock = std::chrono::steady_clock;
    Clock::duration before{}, onePass{};
    const auto readBefore = [&] {
        const auto t0 = Clock::now();
        std::string err;
        json doc;
        if (CheckJsonDepth(text, kMaxJsonDepth, err)) doc = json::parse(text.begin(), text.end());
        before += Clock::now() - t0;
        return doc;
    };
    const auto readOnePass = [&] {
        const auto t0 = Clock::now();
        json doc;
        if (!ReadJsonOnePass(text, doc)) state.SkipWithError("the one-pass reader refused the file");
        onePass += Clock::now() - t0;
        return doc;
    };
    bool beforeFirst = true;  // the two take turns at going first, so neither always finds the heap warm
    for (auto _ : state) {
        json first = beforeFirst ? readBefore() : readOnePass();
        json second = beforeFirst ? readOnePass() : readBefore();
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        beforeFirst = !beforeFirst;
    }
    const double mb = double(text.size()) * double(state.iterations()) / 1e6;
    const double beforeSeconds = std::chrono::duration<double>(before).count();
    const double onePassSeconds = std::chrono::duration<double>(onePass).count();
    state.counters["before_MB/s"] = mb / beforeSeconds;
    state.counters["one_pass_MB/s"] = mb / onePassSeconds;
    state.counters["ratio"] = beforeSeconds / onePassSeconds;
}

} // namespace

BENCHMARK(BM_ReadContentJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SceneBuildPerObject)
    ->ArgsProduct({{1, 8, 32}, {8, 1024}})
    ->ArgNames({"depth", "name"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
