/*
 * Picks one of two clips by the game mode whenever the object is enabled, and plays it on the
 * audio source beside it.
 */
#include "game/audio/InGameMusicHandler.h"

#include "game/framework/game_data.h"

#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(InGameMusicHandler)
void InGameMusicHandler::Reflect(TypeBuilder<InGameMusicHandler> &t) {
    t.Field("FightingBgMusic", &InGameMusicHandler::FightingBgMusic)
        .Field("BoxingRingFightBgMusic", &InGameMusicHandler::BoxingRingFightBgMusic);
}

void InGameMusicHandler::OnEnable() {
    AudioSource *source = GetComponent<AudioSource>();
    if (!source) return;
    const AudioClipRef &chosen = game_data::Instance()->ModeNo == 1 ? FightingBgMusic : BoxingRingFightBgMusic;
    if (!chosen.IsSet()) return;
    // If no clip comes back, the source keeps the one it had and isn't started.
    if (AudioClipPtr clip = chosen.Get()) {
        source->SetClip(clip);
        source->Play();
    }
}
