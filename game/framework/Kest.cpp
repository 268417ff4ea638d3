/*
 * Gives derived behaviours cached access to their own components and turns their requests into hub
 * events or background scene loads. Enabling subscribes to the button release event and disabling
 * removes that subscription. The ride counters are static, so one set of values is shared by all
 * instances and outlives any one of them until it is written again or reset.
 */
#include "game/framework/Kest.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestButton.h"
#include "game/framework/KestEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(Kest)

bool Kest::GameRestart = false;
int Kest::RetryCountLeft = 0;
int Kest::TotalRetryCount = 5;

void Kest::RegisterStatics() {
    // The start value is copied at first registration, so this has to run before a ride changes
    // the counters; registered in time, TotalRetryCount goes back to 5 on a reset.
    GameStatics::Add("Kest::GameRestart", &GameRestart);
    GameStatics::Add("Kest::RetryCountLeft", &RetryCountLeft);
    GameStatics::Add("Kest::TotalRetryCount", &TotalRetryCount);
}

void Kest::Reflect(eng::TypeBuilder<Kest> &t) {
    t.Field("isVideoADDAvailable", &Kest::isVideoADDAvailable)
        .Op("PlayerSingleShotSound", &Kest::PlayerSingleShotSoundOp)
        .Op("PlayLoopSpound", &Kest::PlayLoopSpoundOp)
        .Op("StopLoopSpound", &Kest::StopLoopSpoundOp)
        .Op("CheckAd", &Kest::CheckAdOp)
        .Op("showADD", &Kest::showADD)
        .Op("ShowVideoReWard", &Kest::ShowVideoReWard)
        .Op("SubmitScoreToLeaderBoard", &Kest::SubmitScoreToLeaderBoard)
        .Op("ShowLeaderBoard", &Kest::ShowLeaderBoard)
        .Op("LoadScene", &Kest::LoadSceneByName);
}

eng::Transform *Kest::thisTrans() {
    if (!thisTrans_P) thisTrans_P = transform();
    return thisTrans_P.Get();
}

eng::Component *Kest::rigidBody() {
    // A failed lookup leaves the reference empty, so the next call searches again and can find a
    // component added later.
    if (!rigidBody_P) {
        // Found by registered name so the framework does not depend on the physics components.
        static const eng::TypeInfo *sRigidbody = eng::TypeRegistry::Find("Rigidbody");
        if (!sRigidbody) sRigidbody = eng::TypeRegistry::Find("Rigidbody");
        if (sRigidbody && gameObject()) rigidBody_P = gameObject()->GetComponent(*sRigidbody);
    }
    return rigidBody_P.Get();
}

// A call through a pointer to a virtual method reaches the override, so subclasses need no
// subscription of their own. OnDisable must name the same method and object to remove it.
void Kest::OnEnable() { KestButton::buttonUp.Subscribe<&Kest::OnButtonClick>(this); }
void Kest::OnDisable() { KestButton::buttonUp.Unsubscribe<&Kest::OnButtonClick>(this); }
void Kest::OnButtonClick(const Sender &, const KestEventArgs &) {}

void Kest::PlayerSingleShotSound(std::string_view clipName) { KestEvents::PlaySingleShotSound.Raise(clipName); }
void Kest::PlayLoopSpound(std::string_view clipName) { KestEvents::PlayLoopSound.Raise(clipName); }
void Kest::StopLoopSpound(std::string_view clipName) { KestEvents::StopLoopSound.Raise(clipName); }

bool Kest::CheckAd() {
    if (KestEvents::CheckIfVideoAvailable.HasSubscribers()) {
        // Cleared first so that an earlier true cannot pass for a new answer; a handler has to set
        // the flag again before Raise returns for this call to report it. With no subscribers the
        // flag keeps its last value.
        isVideoADDAvailable = false;
        KestEvents::CheckIfVideoAvailable.Raise(Sender::Of(this));
    }
    return isVideoADDAvailable;
}

void Kest::showADD() { KestEvents::showAdd.Raise(name()); }
void Kest::ShowVideoReWard() { KestEvents::showVideo.Raise(name()); }
void Kest::SubmitScoreToLeaderBoard(int score) { KestEvents::silentScoreSubmit.Raise(Sender::Int(score)); }
void Kest::ShowLeaderBoard() { KestEvents::displayLeaderBoard.Raise(); }

void Kest::LoadScene(std::string_view sceneName) { eng::Engine::Get().scenes().LoadSceneAsync(sceneName); }
void Kest::LoadScene(int sceneNumber) { eng::Engine::Get().scenes().LoadSceneAsync(sceneNumber); }
