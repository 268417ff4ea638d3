#include "engine/audio/AudioLibrary.h"

#include "engine/core/Log.h"

namespace eng {

AudioLibrary::AudioLibrary(uint32_t inSeed) : mSeed(inSeed) {}

AudioLibrary &AudioLibrary::Shared() {
    static AudioLibrary sLibrary;
    return sLibrary;
}

AudioClipPtr AudioLibrary::Get(std::string_view inName) {
    if (auto it = mClips.find(inName); it != mClips.end()) return it->second;
    AudioClipPtr clip = Synth::Render(inName, mSeed);
    if (!clip) {
        if (mWarned.emplace(inName).second) Log::Warning("Audio: no clip named '{}'", inName);
        return nullptr;
    }
    mClips.emplace(std::string(inName), clip);
    ++mMade;
    return clip;
}

bool AudioLibrary::Prepare(std::string_view inName) { return Get(inName) != nullptr; }

bool AudioLibrary::IsCached(std::string_view inName) const { return mClips.find(inName) != mClips.end(); }

void AudioLibrary::PreloadAll() {
    for (const SynthClipInfo &c : Names()) Get(c.name);
}

} // namespace eng
