// One line of the null audio device's log of what played (see NullAudioDevice.h).
//
// Game tests read these to check "what plays, at which pitch and volume". The volume is the voice's
// volume at that moment; for a one-shot it is already multiplied by the one-shot's volume scale.
#pragma once

#include "engine/audio/VoiceId.h"

#include <cstdint>
#include <string>

namespace eng {

enum class AudioEventKind : uint8_t {
    Play,       ///< main clip started (or restarted) from its beginning
    Stop,       ///< main clip stopped by a call (Stop, SetClip while playing, DestroyVoice)
    End,        ///< non-looping main clip reached its end by itself
    Pause,      ///< voice paused
    Unpause,    ///< voice released from a pause
    OneShot,    ///< one-shot started
    OneShotEnd, ///< one-shot reached its end by itself
    OneShotCut, ///< one-shot cut short (StopOneShots, DestroyVoice, or replaced when all were busy)
};

const char *ToString(AudioEventKind inKind);

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    VoiceId voice;
    std::string clipName; ///< empty for Pause/Unpause of a voice without a clip
    float volume = 1.0f;
    float pitch = 1.0f;
    bool muted = false;
    bool loop = false;
    double time = 0.0; ///< simulated seconds since the device was created
};

} // namespace eng
