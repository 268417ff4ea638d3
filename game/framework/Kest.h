// Kest: the base behaviour of the game's ride, HUD and menu controllers.
//
// It caches its own transform and rigid body, turns sound, advert, video and leaderboard requests
// into hub events (KestEvents.h), loads scenes in the background, and holds the per-run ride counters
// that the level behaviours share. While enabled it hears every button release in the scene through
// OnButtonClick, with the released button's object name as the sender text; subclasses override it
// and compare names (the base does nothing).
//
// Subclasses that override OnEnable or OnDisable must call Kest::OnEnable / Kest::OnDisable, or they
// stop hearing buttons (or keep hearing them after they are gone).
#pragma once

#include "game/framework/KestEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace eng {
class Transform;
}

class Kest : public eng::Behaviour {
    ENG_COMPONENT(Kest, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<Kest> &t);

    // --- instance state ---------------------------------------------------------------------------
    eng::Ref<eng::Transform> thisTrans_P;
    /// The rigid body component found on first use (typed as its engine component once physics
    /// components exist; see rigidBody()).
    eng::Ref<eng::Component> rigidBody_P;
    /// The last answer of CheckAd.
    bool isVideoADDAvailable = false;

    // --- the per-run ride state, shared by every level behaviour ------------------------------------
    /// Set by the HUD when the player restarts; read by the tutorial.
    static bool GameRestart;
    /// Despite its name: the respawns used so far in this ride (0 when the bike wakes).
    static int RetryCountLeft;
    /// Respawns a level allows; the ride ends when RetryCountLeft reaches it.
    static int TotalRetryCount;
    /// Lists the three above with GameStatics.
    static void RegisterStatics();

    /// The own transform, cached on first use.
    eng::Transform *thisTrans();
    /// The own component of the engine type named "Rigidbody", cached on first use; null when there
    /// is none (or the physics components are not linked in).
    eng::Component *rigidBody();
    template <class T> T *rigidBodyAs() { return dynamic_cast<T *>(rigidBody()); }

    void OnEnable() override;
    void OnDisable() override;
    /// Hears every button release while enabled; `sender.Text()` is the button's object name.
    virtual void OnButtonClick(const Sender &sender, const KestEventArgs &args);

    // --- requests through the hub ---------------------------------------------------------------------
    void PlayerSingleShotSound(std::string_view clipName);
    void PlayLoopSpound(std::string_view clipName);
    void StopLoopSpound(std::string_view clipName);
    /// Asks whoever answers CheckIfVideoAvailable; returns the (possibly updated) flag.
    bool CheckAd();
    bool IsVideoAdAvailable() { return CheckAd(); }
    void SetIsVideoAdAvailable(bool inValue) { isVideoADDAvailable = inValue; }
    void showADD();
    void ShowVideoReWard();
    void SubmitScoreToLeaderBoard(int score);
    void ShowLeaderBoard();

    /// Starts a background load of a scene by name or build number, replacing the current one.
    void LoadScene(std::string_view sceneName);
    void LoadScene(int sceneNumber);

private:
    // By-name entry points (bound callbacks, messages) for the overloaded and string-view operations.
    void PlayerSingleShotSoundOp(std::string clipName) { PlayerSingleShotSound(clipName); }
    void PlayLoopSpoundOp(std::string clipName) { PlayLoopSpound(clipName); }
    void StopLoopSpoundOp(std::string clipName) { StopLoopSpound(clipName); }
    void LoadSceneByName(std::string sceneName) { LoadScene(std::string_view(sceneName)); }
    void CheckAdOp() { CheckAd(); }
};
