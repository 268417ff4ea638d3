// Writes every synthesized clip as a WAV into a folder, so a person can listen to the game's sound.
//
//   throttle_audio_clips [out-folder] [seed]
//
// The folder (default "audio-clips") is created if missing. Prints one line per clip with its length
// and the time it took to make.
#include "game/art/RegisterArt.h"

#include "engine/audio/Synth.h"
#include "engine/audio/WavWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char **argv) {
    art::RegisterSounds();
    const std::filesystem::path folder = argc > 1 ? argv[1] : "audio-clips";
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 0)) : eng::Synth::kDefaultSeed;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const eng::SynthClipInfo &info : eng::Synth::Catalogue()) {
        const auto t0 = std::chrono::steady_clock::now();
        const eng::AudioClipPtr clip = eng::Synth::Render(info.name, seed);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const std::filesystem::path path = folder / (std::string(info.name) + ".wav");
        if (!clip || !eng::WriteWav(path, *clip)) {
            ++failures;
            continue;
        }
        std::printf("%-14s %6.2f s  %s  made in %.1f ms -> %s\n", clip->Name().c_str(), clip->Length(),
                    info.loop ? "loop    " : "one-shot", ms, path.c_str());
    }
    return failures == 0 ? 0 : 1;
}
