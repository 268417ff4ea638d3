// Audio costs: how long each synthesized clip takes to make (and how many times faster than real time
// that is), and what a frame's Update() costs with 16 voices playing, on the null device and on
// OpenAL Soft (null driver: the real source bookkeeping, no sound card).
//
//   bench_audio --benchmark_counters_tabular=true
//
// "x_realtime" is seconds of audio made per second of work; "updates_per_frame" is how many Update()
// calls (with the IsPlaying checks a frame makes) fit in one 60 Hz frame. Both are ratios within one run, so they compare across machines.
#include "game/art/RegisterArt.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/audio/openal/OpenAlAudioDevice.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

void BM_Synthesize(benchmark::State &ioState, std::string inName) {
    double seconds = 0.0;
    for (auto _ : ioState) {
        AudioClipPtr clip = Synth::Render(inName);
        benchmark::DoNotOptimize(clip->Samples().data());
        seconds = clip->Length();
    }
    ioState.counters["clip_s"] = seconds;
    ioState.counters["x_realtime"] =
        benchmark::Counter(seconds * double(ioState.iterations()), benchmark::Counter::kIsRate);
}

// Sixteen looping voices at assorted pitches and volumes, some of them with a one-shot running.
std::vector<VoiceId> StartVoices(AudioDevice &ioDevice, const AudioClipPtr &inLoop, const AudioClipPtr &inCue) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < 16; ++i) {
        VoiceId v = ioDevice.CreateVoice();
        ioDevice.SetClip(v, inLoop);
        ioDevice.SetLoop(v, true);
        ioDevice.SetPitch(v, 0.8f + 0.05f * float(i));
        ioDevice.SetVolume(v, 0.5f + 0.03f * float(i));
        ioDevice.Play(v);
        if (i % 2 == 0) ioDevice.PlayOneShot(v, inCue, 0.7f);
        voices.push_back(v);
    }
    return voices;
}

void UpdateLoop(benchmark::State &ioState, AudioDevice &ioDevice, const std::vector<VoiceId> &inVoices) {
    for (auto _ : ioState) {
        ioDevice.Update(float(kFrameSeconds));
        // What a frame of game code asks besides: is each source playing.
        bool any = false;
        for (VoiceId v : inVoices) any |= ioDevice.IsPlaying(v);
        benchmark::DoNotOptimize(any);
    }
    ioState.counters["updates_per_frame"] =
        benchmark::Counter(double(ioState.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate);
}

void BM_NullDeviceUpdate16Voices(benchmark::State &ioState) {
    NullAudioDevice dev;
    auto voices = StartVoices(dev, Synth::Render("EngineSound"), Synth::Render("Coin"));
    UpdateLoop(ioState, dev, voices);
}

void BM_OpenAlDeviceUpdate16Voices(benchmark::State &ioState) {
    std::string why;
    auto dev = OpenAlAudioDevice::Open(why);
    if (!dev) {
        ioState.SkipWithError(("no OpenAL device: " + why).c_str());
        for (auto _ : ioState) {
        }
        return;
    }
    auto voices = StartVoices(*dev, Synth::Render("EngineSound"), Synth::Render("Coin"));
    UpdateLoop(ioState, *dev, voices);
}

} // namespace

int main(int argc, char **argv) {
    // OpenAL Soft reads this once, on first use: the null driver needs no sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    Log::SetConsoleEnabled(false);
    art::RegisterSounds();
    for (const SynthClipInfo &info : Synth::Catalogue())
        benchmark::RegisterBenchmark(("BM_Synthesize/" + std::string(info.name)).c_str(), BM_Synthesize,
                                     std::string(info.name))
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_NullDeviceUpdate16Voices", BM_NullDeviceUpdate16Voices)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OpenAlDeviceUpdate16Voices", BM_OpenAlDeviceUpdate16Voices)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
