#include "game/dev/RideLog.h"

#include "game/framework/KestEvents.h"
#include "game/ride/bikeController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

ENG_DEFINE_COMPONENT(RideLog)
void RideLog::Reflect(TypeBuilder<RideLog> &) {}

void RideLog::OnEnable() {
    KestEvents::OnGameStart.Subscribe<&RideLog::OnGameStart>(this);
    KestEvents::OnPlayerRespawn.Subscribe<&RideLog::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Subscribe<&RideLog::OnGameComplete>(this);
    KestEvents::OnGameEnd.Subscribe<&RideLog::OnGameEnd>(this);
}

void RideLog::OnDisable() {
    KestEvents::OnGameStart.Unsubscribe<&RideLog::OnGameStart>(this);
    KestEvents::OnPlayerRespawn.Unsubscribe<&RideLog::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Unsubscribe<&RideLog::OnGameComplete>(this);
    KestEvents::OnGameEnd.Unsubscribe<&RideLog::OnGameEnd>(this);
}

void RideLog::Update() {
    // A ride left for another scene (home from the pause card, a restart) is over without an ending.
    if ((mAnnounced || mRiding) && Engine::Get().scenes().GetActiveScene().handle != mScene) mAnnounced = mRiding = mPaused = false;
    // The ride is announced before the tap to play; it starts when the clock does.
    if (mAnnounced && !mRiding && !mOver && Time::timeScale() > 0.0f) {
        mRiding = true;
        startTime = Time::timeAsDouble();
        Log::Info("ride: start");
    }
    if (!mRiding) return;
    const bool paused = Time::timeScale() == 0.0f;
    if (paused && !mPaused) Log::Info("ride: paused");
    if (!paused && mPaused) Log::Info("ride: resumed");
    mPaused = paused;
    // No hub event marks a crash: the bike hands the rider to the ragdoll, so watch for that.
    bool ragdoll = false, wedged = false;
    // The bike found once, not by a walk over every object each frame: found again only when it is
    // gone, switched off or no longer the player (then the look-up answers as it always did).
    GameObject *p = mPlayer.Get();
    if (!p || !p->activeInHierarchy() || p->tag() != "Player") mPlayer = p = FindWithTag("Player");
    if (p)
        if (auto *bike = p->GetComponent<bikeController>()) {
            if (GameObject *r = bike->RagdollObject.Get()) ragdoll = r->activeInHierarchy();
            wedged = bike->wedgedCrash;
        }
    if (ragdoll && !crashed)
        Log::Info("ride: crash at {:.2f} s{}", Time::timeAsDouble() - startTime,
                  wedged ? " (wedged: the bike got nowhere, driven or stood on end)" : "");
    crashed = ragdoll;
}

void RideLog::OnGameStart(const Sender &, const KestEventArgs &) {
    respawns = 0;
    crashed = false;
    mAnnounced = true;
    mRiding = false;
    mPaused = false;
    mOver = false;
    mScene = Engine::Get().scenes().GetActiveScene().handle;
}

void RideLog::OnPlayerRespawn(const Sender &, const KestEventArgs &) {
    ++respawns;
    crashed = false;
    Log::Info("ride: respawn {}", respawns);
}

void RideLog::OnGameComplete(const Sender &, const KestEventArgs &) {
    if (mOver) return;
    mOver = true;
    mRiding = mAnnounced = false;
    Log::Info("ride: finish {:.2f} s", Time::timeAsDouble() - startTime);
}

void RideLog::OnGameEnd(const Sender &, const KestEventArgs &) {
    // The bike raises it on every step once the ride is lost; one line is enough.
    if (mOver) return;
    mOver = true;
    mRiding = mAnnounced = false;
    Log::Info("ride: game over after {} respawns", respawns);
}
