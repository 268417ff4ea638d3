#include "engine/audio/Synth.h"

#include "engine/audio/synth/Dsp.h"

#include <memory>
#include <string>

namespace eng::Synth {
namespace {

struct Entry {
    std::string name;
    SynthClipKind kind;
    bool loop;
    SynthRecipe recipe;
    SynthLength length;
};

struct Registry {
    std::vector<std::unique_ptr<Entry>> entries;  // stable addresses: the infos view their names
    std::vector<SynthClipInfo> infos;
    uint64_t version = 0;
};

Registry &Shared() {
    static Registry sRegistry;
    return sRegistry;
}

// Peaks per family: cues sit a little above the music, a motor's loop under both, so sources at equal
// volume land in a sensible balance before the game's own volumes.
float TargetPeak(SynthClipKind inKind) {
    switch (inKind) {
    case SynthClipKind::EngineLoop: return 0.6f;
    case SynthClipKind::Cue: return 0.89f;
    case SynthClipKind::Music: return 0.79f;
    }
    return 0.8f;
}

const Entry *FindEntry(std::string_view inName) {
    for (const auto &e : Shared().entries)
        if (e->name == inName) return e.get();
    return nullptr;
}

} // namespace

void Register(const SynthClipInfo &inInfo, SynthRecipe inRecipe, SynthLength inLength) {
    Registry &r = Shared();
    // An entry, once made, keeps its name's storage for the whole run: infos handed out earlier (and
    // their name views) stay valid when a name is registered again.
    for (auto &e : r.entries)
        if (e->name == inInfo.name) {
            e->kind = inInfo.kind;
            e->loop = inInfo.loop;
            e->recipe = inRecipe;
            e->length = inLength;
            for (SynthClipInfo &info : r.infos)
                if (info.name == inInfo.name) info = {e->name, e->kind, e->loop};
            return;
        }
    r.entries.push_back(std::make_unique<Entry>(Entry{std::string(inInfo.name), inInfo.kind, inInfo.loop, inRecipe, inLength}));
    r.infos.clear();
    for (const auto &e : r.entries) r.infos.push_back({e->name, e->kind, e->loop});
}

std::span<const SynthClipInfo> Catalogue() { return Shared().infos; }

const SynthClipInfo *Find(std::string_view inName) {
    for (const SynthClipInfo &c : Shared().infos)
        if (c.name == inName) return &c;
    return nullptr;
}

std::optional<size_t> Length(std::string_view inName, uint32_t inSeed) {
    const Entry *entry = FindEntry(inName);
    if (!entry || !entry->length) return std::nullopt;
    return entry->length(inName, inSeed);
}

void SetRecipeVersion(uint64_t inVersion) { Shared().version = inVersion; }
uint64_t RecipeVersion() { return Shared().version; }

std::vector<int16_t> RenderSamples(std::string_view inName, uint32_t inSeed) {
    const Entry *entry = FindEntry(inName);
    if (!entry) return {};
    std::vector<float> samples = entry->recipe ? entry->recipe(inName, inSeed) : std::vector<float>{};
    synth::NormalizePeak(samples, TargetPeak(entry->kind));
    return AudioClip::ToPcm(samples);
}

AudioClipPtr Render(std::string_view inName, uint32_t inSeed) {
    if (!FindEntry(inName)) return nullptr;
    return AudioClip::Create(std::string(inName), kAudioSampleRate, RenderSamples(inName, inSeed));
}

} // namespace eng::Synth
