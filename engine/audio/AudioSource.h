// AudioSource: a game object's sound output (one voice of the AudioDevice that AudioSystem owns for a
// run).
//
// A source plays its clip (looping or once), or one-shots layered on top of it. Disabling the source
// (or deactivating its object) stops it; enabling it again does not restart it. Without an
// AudioSystem (tools) sources do nothing. Clips are named sounds of the AudioLibrary (Synth.h registers them).
// A source binds its clip when it is created only if the library has made it already; otherwise the
// clip is made when the source first plays, so a scene prepares (AudioLibrary::Prepare) what it will
// play while it loads. currentClip() stays empty until then.
// `AudioListener` is the global output volume.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceId.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace eng {

class AudioDevice;

/// A clip field in scene data: the name of a synthesized sound.
struct AudioClipRef {
    static constexpr const char *kAssetKind = "audio clip";
    std::string path;
    bool Resolve(std::string *outError);
    /// The clip, made on first use.
    AudioClipPtr Get() const;
    bool IsSet() const { return !path.empty(); }
};

class AudioSource : public Behaviour {
    ENG_COMPONENT(AudioSource, Behaviour)
public:
    static void Reflect(TypeBuilder<AudioSource> &t);
    ~AudioSource() override;

    AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipPtr &inClip, float inVolumeScale = 1.0f);
    bool isPlaying() const;
    void SetClip(const AudioClipPtr &inClip);
    AudioClipPtr currentClip() const { return mClip; }
    void SetVolume(float inVolume);
    void SetPitch(float inPitch);
    void SetLoop(bool inLoop);
    void SetMute(bool inMute);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    VoiceId voice() const { return mVoice; }

private:
    void Apply();
    VoiceId mVoice;
    AudioClipPtr mClip;
};

namespace AudioListener {
void SetVolume(float inVolume);
float volume();
} // namespace AudioListener

} // namespace eng
