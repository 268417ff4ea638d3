/*
 * Draws one of the numbered loops at random and asks for it by name through the start and stop
 * requests inherited from Kest. Awake fixes the first draw, so Start asks for the very clip
 * already being prepared. A later swap stops every loop before drawing again, with the two statics
 * deciding whether it may happen.
 */
#include "game/audio/BgMusicHandler.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestHelper.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

using namespace eng;

float BgMusicHandler::lastTime = 0.0f;
bool BgMusicHandler::noBg = false;

void BgMusicHandler::RegisterStatics() {
    GameStatics::Add("BgMusicHandler::lastTime", &lastTime);
    GameStatics::Add("BgMusicHandler::noBg", &noBg);
}

ENG_DEFINE_COMPONENT(BgMusicHandler)
void BgMusicHandler::Reflect(TypeBuilder<BgMusicHandler> &t) {
    t.Op("PlayOneBg", &BgMusicHandler::PlayOneBg).Op("StopAllBG", &BgMusicHandler::StopAllBG);
}

std::string BgMusicHandler::LoopName(int inNumber) { return "BG_Music" + std::to_string(inNumber); }

void BgMusicHandler::PlayRandomLoop() { PlayLoopSpound(LoopName(KestHelper::RandomRange(1, kLoops + 1))); }

void BgMusicHandler::Awake() {
    // The first loop is drawn now and made while the scene loads; Start asks for it.
    mFirst = KestHelper::RandomRange(1, kLoops + 1);
    AudioLibrary::Shared().Prepare(LoopName(mFirst));
}

void BgMusicHandler::Start() { PlayLoopSpound(LoopName(mFirst)); }

void BgMusicHandler::PlayOneBg() {
    const float now = Time::timeSinceLevelLoad();
    // With lastTime at 30, a call at 45 returns (15 < 20) and one at 50 goes on; noBg lets both
    // through.
    if (now - lastTime < kMinSecondsBetweenSwaps && !noBg) return;
    // Nothing records which loop is playing, so all are stopped, and before the draw, or the new
    // one would be silenced too.
    for (int i = 1; i <= kLoops; ++i) StopLoopSpound(LoopName(i));
    PlayRandomLoop();
    noBg = false;
    lastTime = now;
}

void BgMusicHandler::StopAllBG() {
    for (int i = 1; i <= kLoops; ++i) StopLoopSpound(LoopName(i));
    noBg = true;
}
