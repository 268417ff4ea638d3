// INGameUI: the ride HUD of a level scene. It shows the ride clock and the respawn counter, answers the
// HUD buttons by name (Pause, Resume, Restart, Retry, Mainmenu, SoundON, SoundOFF), hides itself when
// the ride is won or lost, records the race time for the results, and hands pause, completion and
// failure over to the level overlay (LevelRound.h), which owns the pause and result panels.
//
// Clock: every physics step, once the level starter reports the ride started and at most every 0.1 s of
// level time, the label shows game time since the start as "<m>M:  <s>S:  <ms>Ms" (minutes 0-59,
// hours not shown). Game time stops at time scale 0, so the clock stops while paused. Counter: every
// frame "<respawns used> / <respawns allowed>". Both labels are formatted into fixed buffers and only
// written when they change, so a running clock costs no allocation.
//
// Keys: Esc (the back key) is the pause button while riding, the resume button while paused, and the
// home button before the tap and after the ride: it announces that button's name exactly as a release
// of it would.
//
// Order matters in the scene: this object must wake before the level starter, whose set-up stops the
// clock after this HUD's enabling has set the time scale to 1.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Text;
} // namespace eng
class KestTimer;
class LevelOverlay;
class LevelStarter;

class INGameUI : public Kest {
    ENG_COMPONENT(INGameUI, Kest)
public:
    static void Reflect(eng::TypeBuilder<INGameUI> &t);

    /// Seconds from the tap to play to the finish, set on completion; the results read it.
    static float currentRaceTime;
    /// Lists currentRaceTime with GameStatics.
    static void RegisterStatics();

    eng::Ref<eng::GameObject> HUD;
    eng::Ref<eng::GameObject> ResumeMenu;
    eng::Ref<eng::GameObject> LevelCompleteMenu;
    eng::Ref<eng::GameObject> TutorialMenu;
    eng::Ref<eng::GameObject> GratificationMenu;
    eng::Ref<eng::GameObject> GameOverMenu;
    eng::Ref<KestTimer> MagnetTimer;
    eng::Ref<eng::GameObject> SpeakerOn;
    eng::Ref<eng::GameObject> SpeakerOff;
    eng::Ref<eng::Text> RetryCountText;
    eng::Ref<eng::Text> LevelTime;
    float startGameTime = 0.0f;
    float timeUpdate = 0.0f;
    /// The overlay (a behaviour implementing LevelOverlay).
    eng::Ref<eng::Behaviour> _IngameGuiScript;
    /// The level starter (a behaviour implementing LevelStarter).
    eng::Ref<eng::Behaviour> _GameStarterScript;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;

    void SetStartTime(float time) { startGameTime = time; }
    /// Starts MagnetTimer with 20 s.
    void magnetTimerExample();

    void OnGameStart(const Sender &sender, const KestEventArgs &args);
    void OnGameComplete(const Sender &sender, const KestEventArgs &args);
    void OnGameEnd(const Sender &sender, const KestEventArgs &args);

    /// The clock text for an elapsed time: "1M:  15S:  250Ms" for 75.25 s.
    static void FormatClock(float inElapsedSeconds, char (&outText)[48]);
    bool IsPaused() const { return mPaused; }
    bool IsRideOver() const { return mRideOver; }

private:
    LevelOverlay *Overlay() const;
    bool RideStarted() const;
    void HideMenus();
    void RefreshClock();
    void RefreshCounter();
    void ShowSpeaker(bool inSoundOn);

    bool mPaused = false;
    bool mRideOver = false;
};
