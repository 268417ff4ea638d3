// InGameMusicHandler: a scene's music chosen by the game mode. When enabled it plays
// `FightingBgMusic` on its object's audio source in mode 1 (game_data's ModeNo) and
// `BoxingRingFightBgMusic` in any other mode, looping as the source is set. Without an audio source,
// or with the chosen clip unset, it does nothing.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class InGameMusicHandler : public eng::Behaviour {
    ENG_COMPONENT(InGameMusicHandler, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<InGameMusicHandler> &t);

    eng::AudioClipRef FightingBgMusic;
    eng::AudioClipRef BoxingRingFightBgMusic;

    void OnEnable() override;
};
