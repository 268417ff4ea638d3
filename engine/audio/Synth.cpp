#include "engine/audio/Synth.h"

#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/Recipes.h"

#include <array>

namespace eng::Synth {
namespace {

constexpr std::array kCatalogue = {
    SynthClipInfo{"EngineSound", SynthClipKind::EngineLoop, true},
    SynthClipInfo{"Click", SynthClipKind::Cue, false},
    SynthClipInfo{"GameComplete", SynthClipKind::Cue, false},
    SynthClipInfo{"ObstacleHit", SynthClipKind::Cue, false},
    SynthClipInfo{"PlayerDeath", SynthClipKind::Cue, false},
    SynthClipInfo{"GameOver", SynthClipKind::Cue, false},
    SynthClipInfo{"GameEnd", SynthClipKind::Cue, false},
    SynthClipInfo{"Coin", SynthClipKind::Cue, false},
    SynthClipInfo{"AirportLevel", SynthClipKind::Music, true},
    SynthClipInfo{"ForestLevel", SynthClipKind::Music, true},
    SynthClipInfo{"WaterLevel", SynthClipKind::Music, true},
    SynthClipInfo{"MainMenuBG", SynthClipKind::Music, true},
    SynthClipInfo{"BG_Music1", SynthClipKind::Music, true},
    SynthClipInfo{"BG_Music2", SynthClipKind::Music, true},
    SynthClipInfo{"BG_Music3", SynthClipKind::Music, true},
    SynthClipInfo{"BG_Music4", SynthClipKind::Music, true},
    SynthClipInfo{"BG_Music5", SynthClipKind::Music, true},
};

// Peaks per family: cues sit a little above the music, the engine under both, so sources at equal
// volume land in a sensible balance before the game's own volumes.
float TargetPeak(SynthClipKind inKind) {
    switch (inKind) {
    case SynthClipKind::EngineLoop: return 0.6f;
    case SynthClipKind::Cue: return 0.89f;
    case SynthClipKind::Music: return 0.79f;
    }
    return 0.8f;
}

} // namespace

std::span<const SynthClipInfo> Catalogue() { return kCatalogue; }

const SynthClipInfo *Find(std::string_view inName) {
    for (const SynthClipInfo &c : kCatalogue)
        if (c.name == inName) return &c;
    return nullptr;
}

AudioClipPtr Render(std::string_view inName, uint32_t inSeed) {
    const SynthClipInfo *info = Find(inName);
    if (!info) return nullptr;
    std::vector<float> samples;
    switch (info->kind) {
    case SynthClipKind::EngineLoop: samples = synth::MakeEngineSound(inSeed); break;
    case SynthClipKind::Cue: samples = synth::MakeCue(inName, inSeed); break;
    case SynthClipKind::Music: samples = synth::MakeMusic(inName, inSeed); break;
    }
    synth::NormalizePeak(samples, TargetPeak(info->kind));
    return AudioClip::FromFloat(std::string(inName), kAudioSampleRate, samples);
}

} // namespace eng::Synth
