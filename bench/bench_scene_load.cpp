// Building a scene document is linear in its size: the same number of objects costs the same per
// object whether they stand side by side or nest 32 deep, and with names of 1 KB as with short ones
// (each object's path for messages once repeated every ancestor's full name). Compare ns/object
// across the arguments within one run: depth 1, 8 and 32, short and long names.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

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

} // namespace

BENCHMARK(BM_SceneBuildPerObject)
    ->ArgsProduct({{1, 8, 32}, {8, 1024}})
    ->ArgNames({"depth", "name"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
