// A helper the OpenAL tests start as a child process: OpenAL reads its configuration (which driver,
// where the wave writer puts its file) once per process, so each configuration gets a fresh process.
//
//   audio_openal_probe backend   prints "backend=<openal|null> warnings=<n>" for CreateAudioDevice(true)
//   audio_openal_probe capture   plays a 100 Hz hum loop 1.5 s at pitch 1.0, then 1.5 s at pitch 1.4
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace eng;

namespace {

void RunFor(AudioDevice &ioDevice, double inSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(inSeconds);
    while (std::chrono::steady_clock::now() < end) {
        ioDevice.Update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

// A seamless 1 s loop of a 100 Hz hum with a few harmonics, the kind of clip a motor's sound is.
std::vector<float> Hum(std::string_view, uint32_t) {
    std::vector<float> s(kAudioSampleRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kAudioSampleRate;
        for (int k = 1; k <= 6; ++k) s[i] += float(std::sin(2.0 * M_PI * 100.0 * k * t) / k);
    }
    return s;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    Log::SetConsoleEnabled(false);
    if (std::strcmp(argv[1], "backend") == 0) {
        LogCapture log;
        auto dev = CreateAudioDevice(true);
        std::printf("backend=%s warnings=%d\n", dev->Backend() == AudioBackend::OpenAl ? "openal" : "null",
                    log.Count(LogLevel::Warning));
        return 0;
    }
    if (std::strcmp(argv[1], "capture") == 0) {
        Synth::Register({"Hum", SynthClipKind::EngineLoop, true}, &Hum);
        AudioClipPtr engine = Synth::Render("Hum"); // made before the device opens
        auto dev = CreateAudioDevice(true);
        if (dev->Backend() != AudioBackend::OpenAl) {
            std::printf("backend=null\n");
            return 3;
        }
        VoiceId v = dev->CreateVoice();
        dev->SetClip(v, engine);
        dev->SetLoop(v, true);
        dev->Play(v);
        RunFor(*dev, 1.5);
        dev->SetPitch(v, 1.4f);
        RunFor(*dev, 1.5);
        dev->Stop(v);
        RunFor(*dev, 0.3);
        std::printf("backend=openal\n");
        return 0;
    }
    return 2;
}
