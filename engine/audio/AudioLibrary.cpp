#include "engine/audio/AudioLibrary.h"

#include "engine/core/Log.h"

#include <utility>

namespace eng {

AudioLibrary::AudioLibrary(uint32_t inSeed) : mSeed(inSeed) {}

AudioLibrary &AudioLibrary::Shared() {
    static AudioLibrary sLibrary;
    return sLibrary;
}

AudioClipPtr AudioLibrary::Get(std::string_view inName) {
    if (auto it = mClips.find(inName); it != mClips.end()) return it->second;
    const SynthClipInfo *info = Synth::Find(inName);
    if (!info) {
        if (mWarned.emplace(inName).second) Log::Warning("Audio: no clip named '{}'", inName);
        return nullptr;
    }
    AudioClipPtr clip = mUse == SampleUse::LengthOnly ? MakeDeferred(*info) : MakeForPlay(*info);
    mClips.emplace(std::string(inName), clip);
    ++mMade;
    return clip;
}

bool AudioLibrary::Prepare(std::string_view inName) { return Get(inName) != nullptr; }

AudioClipPtr AudioLibrary::MakeForPlay(const SynthClipInfo &inInfo) {
    const ClipKey key{inInfo.name, mSeed, Synth::RecipeVersion()};
    std::string name(inInfo.name);
    // Music is long and plays one at a time: it stays on disk and is read as it plays.
    const bool stream = inInfo.kind == SynthClipKind::Music && mCache.IsEnabled();
    if (stream) {
        size_t frames = 0;
        if (auto s = mCache.OpenStream(key, frames)) return AudioClip::CreateStreamed(name, kAudioSampleRate, frames, s);
    } else if (auto samples = mCache.Load(key)) {
        return AudioClip::Create(name, kAudioSampleRate, std::move(*samples));
    }
    // A clip missing from the cache is a first start or a new recipe: the old recipes' takes go.
    if (!std::exchange(mCacheSwept, true)) mCache.RemoveStale(key.version);
    std::vector<int16_t> samples = Synth::RenderSamples(inInfo.name, mSeed);
    ++mSynthesized;
    if (mCache.Store(key, samples) && stream) {
        size_t frames = 0;
        if (auto s = mCache.OpenStream(key, frames)) return AudioClip::CreateStreamed(name, kAudioSampleRate, frames, s);
    }
    return AudioClip::Create(name, kAudioSampleRate, std::move(samples));
}

AudioClipPtr AudioLibrary::MakeDeferred(const SynthClipInfo &inInfo) {
    std::optional<size_t> frames = Synth::Length(inInfo.name, mSeed);
    if (!frames) {
        // A recipe without a length function: made once to learn it.
        AudioClipPtr clip = MakeForPlay(inInfo);
        Log::Debug("Audio: '{}' has no length function; made to time it", inInfo.name);
        return clip;
    }
    // The samples, if anyone asks, come from the cache or the recipe; the library may be gone by then.
    AudioClip::Maker make = [name = std::string(inInfo.name), seed = mSeed, cache = mCache]() {
        const ClipKey key{name, seed, Synth::RecipeVersion()};
        if (auto samples = cache.Load(key)) return std::move(*samples);
        std::vector<int16_t> samples = Synth::RenderSamples(name, seed);
        cache.Store(key, samples);
        return samples;
    };
    return AudioClip::CreateDeferred(std::string(inInfo.name), kAudioSampleRate, *frames, std::move(make));
}

bool AudioLibrary::IsCached(std::string_view inName) const { return mClips.find(inName) != mClips.end(); }

void AudioLibrary::PreloadAll() {
    for (const SynthClipInfo &c : Names()) Get(c.name);
}

} // namespace eng
