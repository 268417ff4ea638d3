// BgMusicHandler: background music for a scene whose sound object carries the five loops
// "BG_Music1" to "BG_Music5". When it starts it asks for one of them at random (drawn and made while
// the scene loads; the swaps' picks are made when they come); PlayOneBg() (bound to
// a control or an animation event) swaps to another random one, at most once every 20 seconds of the
// scene's time unless StopAllBG() silenced them all in between. The swap time and the "all stopped"
// flag are shared by every instance and last across scenes.
#pragma once

#include "game/framework/Kest.h"

#include <string>

class BgMusicHandler : public Kest {
    ENG_COMPONENT(BgMusicHandler, Kest)
public:
    static void Reflect(eng::TypeBuilder<BgMusicHandler> &t);

    static constexpr int kLoops = 5;
    static constexpr float kMinSecondsBetweenSwaps = 20.0f;

    /// Time since the scene was loaded at the last swap.
    static float lastTime;
    /// True after StopAllBG, until the next swap.
    static bool noBg;
    /// Lists the two above with GameStatics.
    static void RegisterStatics();

    void Awake() override;
    void Start() override;
    void PlayOneBg();
    void StopAllBG();

    /// "BG_Music" followed by n.
    static std::string LoopName(int inNumber);

private:
    void PlayRandomLoop();
    int mFirst = 1;
};
