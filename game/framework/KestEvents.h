// KestEvents: the static event hub through which the game's behaviours talk without holding
// references to one another.
//
// Every event has the signature (sender, args); args is always empty and the sender slot carries the
// payload (Sender.h): a sound, menu, tween or action name, a boxed integer, the raising behaviour, or
// nothing. The events below are in declaration order, the ones nobody raises or hears included:
// they are part of the contract and stay. Subscribe while enabled, unsubscribe when disabled; the
// lists are static and live for the whole run, across scene loads. Raising rules are in KestEvent.h.
//
// Payloads: KestActionCall, KestTweenCall, PlayMenuTween, PlaySingleShotSound, PlayLoopSound,
// StopLoopSound, showAdd and showVideo carry a text; AddScore, AddCoins and silentScoreSubmit a boxed
// integer; CheckIfVideoAvailable the raising Kest behaviour (or nothing); the rest nothing.
#pragma once

#include "game/framework/KestEvent.h"

#include <span>

class KestEvents {
public:
    static KestEvent OnGameStart;
    static KestEvent OnGameEnd;
    static KestEvent OnGamePause;
    static KestEvent OnGameResume;
    static KestEvent OnGameExit;
    static KestEvent OnGameComplete;
    static KestEvent KestActionCall;
    static KestEvent KestTweenCall;
    static KestEvent PlayMenuTween;
    static KestEvent OnBackButtonPress;
    static KestEvent OnPlayerRespawn;
    static KestEvent OnPlayerDead;
    static KestEvent OnPlayerHealthPickup;
    static KestEvent OnPlayerCoinPickup;
    static KestEvent OnPlayerShieldPickup;
    static KestEvent OnPlayerMagnetPickup;
    static KestEvent OnPlayerTimerPickup;
    static KestEvent OnPlayerMultiplerPickup;
    static KestEvent OnPlayerBoostPickup;
    static KestEvent OnSwipeRight;
    static KestEvent OnSwipeLeft;
    static KestEvent OnSwipeUp;
    static KestEvent OnSwipeDown;
    static KestEvent AddScore;
    static KestEvent AddCoins;
    static KestEvent AddDistance;
    static KestEvent AddMutiplier;
    static KestEvent DecreaseHealth;
    static KestEvent playSound;
    static KestEvent MuteSound;
    static KestEvent PlaySingleShotSound;
    static KestEvent PlayLoopSound;
    static KestEvent StopLoopSound;
    static KestEvent OpenReview;
    static KestEvent OpenMoreGames;
    static KestEvent StartADs;
    static KestEvent showAdd;
    static KestEvent showVideo;
    static KestEvent CheckIfVideoAvailable;
    static KestEvent silentScoreSubmit;
    static KestEvent displayLeaderBoard;

    /// True when the hub is first used; KestResolutionManager turns it off. Nothing reads it here.
    static bool isEffectsEnabled;
    /// Set by whoever answers CheckIfVideoAvailable; read by the raiser right after raising.
    static bool isVideoAvailableToShow;

    /// Every event, in declaration order (diagnostics, tests, tools).
    static std::span<KestEvent *const> All();
    /// Lists every event's subscribers and the two flags with GameStatics.
    static void RegisterStatics();
};
