// AudioSystem: owns the audio device for a run and updates it once per frame with the real frame
// time. While one exists, AudioSource components play through its device (AudioSystem::Current()).
#pragma once

#include "engine/core/EngineSystem.h"

#include <memory>

namespace eng {

class AudioDevice;

/// Owns the audio device; updates it once per frame with the real frame time.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> inDevice);
    ~AudioSystem() override;
    static AudioSystem *Current();
    AudioDevice &device() { return *mDevice; }
    void EndFrame() override;
    /// Window focus: all output holds while the game is in the background.
    void SetFocused(bool inFocused);

private:
    std::unique_ptr<AudioDevice> mDevice;
};

} // namespace eng
