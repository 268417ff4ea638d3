/*
 * Defines the hub's static events and its two shared flags. Each event is built with its own name
 * as text, and that name later becomes part of its GameStatics key. All() gathers the events'
 * addresses in one table, and RegisterStatics() walks that table. An event left out of the table
 * would still raise and be heard, but would not be registered, so a new event needs a declaration,
 * a definition here and a table entry.
 */
#include "game/framework/KestEvents.h"

#include "game/framework/GameStatics.h"

#include <array>

// The text must repeat the member's name, since the key is built from it and the compiler does not
// compare the two. The event keeps just the pointer, which suits a literal because it lives for
// the whole run. These constructors run during static initialization, whose order between source
// files is not fixed, so a static object elsewhere must not subscribe from its own constructor.
KestEvent KestEvents::OnGameStart("OnGameStart");
KestEvent KestEvents::OnGameEnd("OnGameEnd");
KestEvent KestEvents::OnGamePause("OnGamePause");
KestEvent KestEvents::OnGameResume("OnGameResume");
KestEvent KestEvents::OnGameExit("OnGameExit");
KestEvent KestEvents::OnGameComplete("OnGameComplete");
KestEvent KestEvents::KestActionCall("KestActionCall");
KestEvent KestEvents::KestTweenCall("KestTweenCall");
KestEvent KestEvents::PlayMenuTween("PlayMenuTween");
KestEvent KestEvents::OnBackButtonPress("OnBackButtonPress");
KestEvent KestEvents::OnPlayerRespawn("OnPlayerRespawn");
KestEvent KestEvents::OnPlayerDead("OnPlayerDead");
KestEvent KestEvents::OnPlayerHealthPickup("OnPlayerHealthPickup");
KestEvent KestEvents::OnPlayerCoinPickup("OnPlayerCoinPickup");
KestEvent KestEvents::OnPlayerShieldPickup("OnPlayerShieldPickup");
KestEvent KestEvents::OnPlayerMagnetPickup("OnPlayerMagnetPickup");
KestEvent KestEvents::OnPlayerTimerPickup("OnPlayerTimerPickup");
KestEvent KestEvents::OnPlayerMultiplerPickup("OnPlayerMultiplerPickup");
KestEvent KestEvents::OnPlayerBoostPickup("OnPlayerBoostPickup");
KestEvent KestEvents::OnSwipeRight("OnSwipeRight");
KestEvent KestEvents::OnSwipeLeft("OnSwipeLeft");
KestEvent KestEvents::OnSwipeUp("OnSwipeUp");
KestEvent KestEvents::OnSwipeDown("OnSwipeDown");
KestEvent KestEvents::AddScore("AddScore");
KestEvent KestEvents::AddCoins("AddCoins");
KestEvent KestEvents::AddDistance("AddDistance");
KestEvent KestEvents::AddMutiplier("AddMutiplier");
KestEvent KestEvents::DecreaseHealth("DecreaseHealth");
KestEvent KestEvents::playSound("playSound");
KestEvent KestEvents::MuteSound("MuteSound");
KestEvent KestEvents::PlaySingleShotSound("PlaySingleShotSound");
KestEvent KestEvents::PlayLoopSound("PlayLoopSound");
KestEvent KestEvents::StopLoopSound("StopLoopSound");
KestEvent KestEvents::OpenReview("OpenReview");
KestEvent KestEvents::OpenMoreGames("OpenMoreGames");
KestEvent KestEvents::StartADs("StartADs");
KestEvent KestEvents::showAdd("showAdd");
KestEvent KestEvents::showVideo("showVideo");
KestEvent KestEvents::CheckIfVideoAvailable("CheckIfVideoAvailable");
KestEvent KestEvents::silentScoreSubmit("silentScoreSubmit");
KestEvent KestEvents::displayLeaderBoard("displayLeaderBoard");

// Constant initial values: unlike the events above, both flags are ready before any constructor
// runs.
bool KestEvents::isEffectsEnabled = true;
bool KestEvents::isVideoAvailableToShow = false;

// The span views a function-local static table, so it stays valid after the return.
std::span<KestEvent *const> KestEvents::All() {
    static KestEvent *const sAll[] = {
        &OnGameStart, &OnGameEnd, &OnGamePause,
        &OnGameResume, &OnGameExit, &OnGameComplete,
        &KestActionCall, &KestTweenCall, &PlayMenuTween,
        &OnBackButtonPress, &OnPlayerRespawn, &OnPlayerDead,
        &OnPlayerHealthPickup, &OnPlayerCoinPickup, &OnPlayerShieldPickup,
        &OnPlayerMagnetPickup, &OnPlayerTimerPickup, &OnPlayerMultiplerPickup,
        &OnPlayerBoostPickup, &OnSwipeRight, &OnSwipeLeft,
        &OnSwipeUp, &OnSwipeDown, &AddScore,
        &AddCoins, &AddDistance, &AddMutiplier,
        &DecreaseHealth, &playSound, &MuteSound,
        &PlaySingleShotSound, &PlayLoopSound, &StopLoopSound,
        &OpenReview, &OpenMoreGames, &StartADs,
        &showAdd, &showVideo, &CheckIfVideoAvailable,
        &silentScoreSubmit, &displayLeaderBoard,
    };
    return sAll;
}

void KestEvents::RegisterStatics() {
    // For AddScore the key becomes "KestEvents::AddScore".
    for (KestEvent *e : All()) GameStatics::Add(std::string("KestEvents::") + e->name(), e);
    GameStatics::Add("KestEvents::isEffectsEnabled", &isEffectsEnabled);
    GameStatics::Add("KestEvents::isVideoAvailableToShow", &isVideoAvailableToShow);
}
