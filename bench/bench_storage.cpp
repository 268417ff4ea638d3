// Cost of the key-value store on the frame: a frame that saves 1,000 keys, a read, and the idle
// end-of-frame commit that every frame pays. Compare the figures within one run, and the frame figure
// with the 16.7 ms of a 60 Hz frame.
#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A scratch store file that disappears with the benchmark.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "throttle-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the string itself, so it needs the writable buffer.
        // mDir is set only on success, so the destructor removes only a directory made here.
        if (mkdtemp(pattern.data())) mDir = pattern;
        mStore = eng::KeyValueStore::Open(mDir / "save.db");
    }
    ~ScratchStore() {
        // The store goes first, so that its file is not deleted under it. The error_code overload
        // keeps a failed removal from throwing out of the destructor.
        mStore.reset();
        std::error_code ec;
        if (!mDir.empty()) std::filesystem::remove_all(mDir, ec);
    }
    eng::KeyValueStore &Store() { return *mStore; }

private:
    std::filesystem::path mDir;
    std::unique_ptr<eng::KeyValueStore> mStore;
};

std::vector<std::string> MakeKeys(int inCount) {
    std::vector<std::string> keys;
    for (int i = 0; i < inCount; ++i) keys.push_back("weapon_" + std::to_string(i) + "_stability");
    return keys;
}

void BM_FrameWriting1000Keys(benchmark::State &state) {
    ScratchStore scratch;
    eng::KeyValueStore &store = scratch.Store();
    const auto keys = MakeKeys(1000);
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        // The value differs from the last frame's for every key: keys[5] gets 1005 in frame 1 and
        // 2005 in frame 2, so no write repeats what is already there.
        for (int i = 0; i < 1000; ++i) store.SetInt(keys[i], frame * 1000 + i);
        if (!store.Commit()) state.SkipWithError("commit failed");
    }
    state.counters["keys_per_s"] = benchmark::Counter(1000.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
}
// Real time also counts any waiting inside Commit(), which CPU time would leave out of both the
// time and keys_per_s.
BENCHMARK(BM_FrameWriting1000Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameWriting1000MixedKeys(benchmark::State &state) {
    ScratchStore scratch;
    eng::KeyValueStore &store = scratch.Store();
    const auto keys = MakeKeys(1000);
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        // One key in three is an int, the next a float, the next a string. 1000 is 3 * 333 + 1, so
        // the last round (i = 999) writes only the int, and the two checks keep it from reading
        // past the keys.
        for (int i = 0; i < 1000; i += 3) {
            store.SetInt(keys[i], frame + i);
            if (i + 1 < 1000) store.SetFloat(keys[i + 1], (float)frame * 0.5f);
            if (i + 2 < 1000) store.SetString(keys[i + 2], frame % 2 ? "yes" : "no");
        }
        if (!store.Commit()) state.SkipWithError("commit failed");
    }
    state.counters["keys_per_s"] = benchmark::Counter(1000.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWriting1000MixedKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetIntHit(benchmark::State &state) {
    ScratchStore scratch;
    eng::KeyValueStore &store = scratch.Store();
    const auto keys = MakeKeys(1000);
    for (int i = 0; i < 1000; ++i) store.SetInt(keys[i], i);
    // The set-up writes are committed before the timed loop, so the reads do not run with them
    // still pending.
    store.Commit();
    size_t n = 0;
    for (auto _ : state) {
        // The stored values are 0 to 999, so the default of -1 could only mean a miss.
        benchmark::DoNotOptimize(store.GetInt(keys[n], -1));
        n = (n + 1) % keys.size();
    }
}
BENCHMARK(BM_GetIntHit);

void BM_GetIntMiss(benchmark::State &state) {
    ScratchStore scratch;
    eng::KeyValueStore &store = scratch.Store();
    const auto keys = MakeKeys(1000);
    for (int i = 0; i < 1000; ++i) store.SetInt(keys[i], i);
    store.Commit();
    const std::string missing = "no_such_key_anywhere";
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(missing, -1));
}
BENCHMARK(BM_GetIntMiss);

void BM_IdleCommit(benchmark::State &state) {
    ScratchStore scratch;
    eng::KeyValueStore &store = scratch.Store();
    store.SetInt("total_coins", 100);
    // The only change is committed here, so the timed commits have nothing new to write.
    store.Commit();
    for (auto _ : state) benchmark::DoNotOptimize(store.Commit());
}
BENCHMARK(BM_IdleCommit);

} // namespace

BENCHMARK_MAIN();
