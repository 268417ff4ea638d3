/*
 * Keeps a source's settings and clip in its own fields and mirrors them to one device voice. The
 * device is looked up again for each call through Device(), so without a running audio system a
 * source only changes its fields. Awake creates the voice, binds a clip that is ready and pushes
 * the settings. After that the setters write both sides, while a direct write to volume, pitch,
 * loop or mute does not reach the voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace eng {

// Held outside the device so that volume() answers without one; AudioSystem's constructor sets it
// back to 1.
static float sListenerVolume = 1.0f;

static AudioDevice *Device() {
    AudioSystem *s = AudioSystem::Current();
    return s ? &s->device() : nullptr;
}

bool AudioClipRef::Resolve(std::string *outError) {
    if (AudioLibrary::Shared().Has(path)) return true;
    if (outError) *outError = "no such sound";
    return false;
}

AudioClipPtr AudioClipRef::Get() const { return path.empty() ? nullptr : AudioLibrary::Shared().Get(path); }

ENG_DEFINE_COMPONENT(AudioSource)
void AudioSource::Reflect(TypeBuilder<AudioSource> &t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
}

// Covers a source deleted without OnDestroy(). After OnDestroy() the handle is null, which the
// device ignores.
AudioSource::~AudioSource() {
    if (AudioDevice *d = Device()) d->DestroyVoice(mVoice);
}

void AudioSource::Awake() {
    if (AudioDevice *d = Device()) {
        mVoice = d->CreateVoice();
        // A clip already made is bound now; one not made yet is made when the source first plays
        // (scenes prepare what they will play while they load: AudioLibrary::Prepare).
        if (!mClip && clip.IsSet() && AudioLibrary::Shared().IsCached(clip.path)) mClip = clip.Get();
        d->SetClip(mVoice, mClip);
        Apply();
    }
}

void AudioSource::OnEnable() {
    // HasStarted() keeps a later enable from replaying the clip. The name counts too, since Awake
    // leaves mClip empty for a clip not made yet.
    if (playOnAwake && !HasStarted() && (mClip || clip.IsSet())) Play();
}

void AudioSource::OnDisable() {
    if (AudioDevice *d = Device()) {
        d->Stop(mVoice);
        // Needed besides Stop(), which lets one-shots run to their end.
        d->StopOneShots(mVoice);
    }
}

void AudioSource::OnDestroy() {
    if (AudioDevice *d = Device()) d->DestroyVoice(mVoice);
    mVoice = {};
}

void AudioSource::Apply() {
    if (AudioDevice *d = Device()) {
        d->SetVolume(mVoice, volume);
        d->SetPitch(mVoice, pitch);
        d->SetLoop(mVoice, loop);
        d->SetMute(mVoice, mute);
    }
}

void AudioSource::SetClip(const AudioClipPtr &inClip) {
    mClip = inClip;
    // Keeps the name in step with the clip. Null empties it too, so a later Play() has no name to
    // look up.
    clip.path = inClip ? inClip->Name() : std::string();
    if (AudioDevice *d = Device()) d->SetClip(mVoice, mClip);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    // First play of a clip that Awake did not bind: Get() may have to make it here, during the
    // call.
    if (!mClip && clip.IsSet()) SetClip(clip.Get());
    if (AudioDevice *d = Device()) d->Play(mVoice);
}
void AudioSource::Stop() {
    if (AudioDevice *d = Device()) d->Stop(mVoice);
}
void AudioSource::Pause() {
    if (AudioDevice *d = Device()) d->Pause(mVoice);
}
void AudioSource::UnPause() {
    if (AudioDevice *d = Device()) d->Unpause(mVoice);
}
void AudioSource::PlayOneShot(const AudioClipPtr &inClip, float inVolumeScale) {
    if (!isActiveAndEnabled() || !inClip) return;
    if (AudioDevice *d = Device()) d->PlayOneShot(mVoice, inClip, inVolumeScale);
}
bool AudioSource::isPlaying() const {
    AudioDevice *d = Device();
    return d && d->IsPlaying(mVoice);
}
void AudioSource::SetVolume(float v) {
    volume = Clamp01(v);
    if (AudioDevice *d = Device()) d->SetVolume(mVoice, volume);
}
void AudioSource::SetPitch(float p) {
    // The field keeps the raw value while the device clamps its own: with 20, the field reads 20
    // and the voice plays at kMaxPitch, 8.
    pitch = p;
    if (AudioDevice *d = Device()) d->SetPitch(mVoice, p);
}
void AudioSource::SetLoop(bool l) {
    loop = l;
    if (AudioDevice *d = Device()) d->SetLoop(mVoice, l);
}
void AudioSource::SetMute(bool m) {
    mute = m;
    if (AudioDevice *d = Device()) d->SetMute(mVoice, m);
}

namespace AudioListener {
void SetVolume(float v) {
    sListenerVolume = Clamp01(v);
    if (AudioDevice *d = Device()) d->SetListenerGain(sListenerVolume);
}
float volume() { return sListenerVolume; }
} // namespace AudioListener

} // namespace eng
