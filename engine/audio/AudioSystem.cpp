/*
 * Publishes the running system through one static pointer and switches the shared clip library to
 * suit the device it owns, which must not be null.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace eng {

static AudioSystem *sSystem = nullptr;

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> inDevice) : mDevice(std::move(inDevice)) {
    sSystem = this;
    // A device that never sounds needs clips' lengths, not their samples.
    AudioLibrary::Shared().SetSampleUse(mDevice->Backend() == AudioBackend::Null ? SampleUse::LengthOnly
                                                                                 : SampleUse::Play);
    // Reaches the device through Current(), so sSystem has to be set before this call.
    AudioListener::SetVolume(1.0f);  // a new run starts at full output
}

AudioSystem::~AudioSystem() {
    // A newer system may have taken the pointer over and then keeps it. Clearing it before mDevice
    // is destroyed stops sources from reaching a dead device.
    if (sSystem == this) {
        sSystem = nullptr;
        AudioLibrary::Shared().SetSampleUse(SampleUse::Play);
    }
}

AudioSystem *AudioSystem::Current() { return sSystem; }

void AudioSystem::EndFrame() { mDevice->Update(Time::unscaledDeltaTime()); }

void AudioSystem::SetFocused(bool inFocused) {
    if (inFocused)
        mDevice->ResumeAll();
    else
        mDevice->PauseAll();
}

} // namespace eng
