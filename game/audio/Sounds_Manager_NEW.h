// Sounds_Manager_NEW: background voice-overs (in a level, the airport's announcements and radio):
// one clip of `BG_VoiceOvers` when it starts, then another every 10 seconds of game time, on the
// object's own audio source at full scale. The first is drawn at random from entries 1 to n-2 (entry
// 1 when n is 2); after it the rotation plays entries 1, 2, ..., n-2, then 0, 1, ... (entry n-1 is
// never reached, so a list is written with that in mind).
//
// Its clips are made when it is created (the scene's load), so no turn of the rotation waits for one.
// The rotation stops when the behaviour is disabled or its object goes away, and enabling it again
// does not restart it. It needs at least two clips and an audio source: with fewer clips it logs one
// line naming its object and stays silent; an empty entry is skipped when its turn comes.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

class Sounds_Manager_NEW : public eng::Behaviour {
    ENG_COMPONENT(Sounds_Manager_NEW, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<Sounds_Manager_NEW> &t);

    static constexpr float kSecondsBetweenClips = 10.0f;

    std::vector<eng::AudioClipRef> BG_VoiceOvers;
    eng::Ref<eng::AudioSource> m_audioSource;
    int counter = 1;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void PlayClip(int inIndex);
    eng::Routine VoiceOverRotation();
};
