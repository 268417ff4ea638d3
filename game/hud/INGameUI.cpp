/*
 * Drives the ride's HUD: the clock, the respawn counter, the speaker icons, and pausing,
 * restarting or leaving by button name. Game events and button names come in through the handlers,
 * which switch panels, set the time scale and tell the level overlay. Two flags guard the flow:
 * mPaused pairs Pause with Resume, and mRideOver lets the first ending stand. The level starter
 * decides whether a ride is running, and until it says so the clock does not refresh and Pause is
 * ignored.
 */
#include "game/hud/INGameUI.h"

#include "game/framework/Extensions.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestButton.h"
#include "game/framework/KestEvents.h"
#include "game/framework/KestTimer.h"
#include "game/hud/LevelRound.h"
#include "game/hud/MenuScenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <string_view>

using namespace eng;

// Static, so GameEnd can score the ride without a reference to this component. OnGameComplete sets
// it; a lost ride leaves the former value in place.
float INGameUI::currentRaceTime = 0.0f;

void INGameUI::RegisterStatics() { GameStatics::Add("INGameUI::currentRaceTime", &currentRaceTime); }

ENG_DEFINE_COMPONENT(INGameUI)
void INGameUI::Reflect(TypeBuilder<INGameUI> &t) {
    t.Field("HUD", &INGameUI::HUD)
        .Field("ResumeMenu", &INGameUI::ResumeMenu)
        .Field("LevelCompleteMenu", &INGameUI::LevelCompleteMenu)
        .Field("TutorialMenu", &INGameUI::TutorialMenu)
        .Field("GratificationMenu", &INGameUI::GratificationMenu)
        .Field("GameOverMenu", &INGameUI::GameOverMenu)
        .Field("MagnetTimer", &INGameUI::MagnetTimer)
        .Field("SpeakerOn", &INGameUI::SpeakerOn)
        .Field("SpeakerOff", &INGameUI::SpeakerOff)
        .Field("RetryCountText", &INGameUI::RetryCountText)
        .Field("LevelTime", &INGameUI::LevelTime)
        .Field("startGameTime", &INGameUI::startGameTime)
        .Field("timeUpdate", &INGameUI::timeUpdate)
        .Field("_IngameGuiScript", &INGameUI::_IngameGuiScript)
        .Field("_GameStarterScript", &INGameUI::_GameStarterScript)
        .Op("SetStartTime", &INGameUI::SetStartTime)
        .Op("magnetTimerExample", &INGameUI::magnetTimerExample);
}

namespace {
void Show(const Ref<GameObject> &inObject, bool inShown) {
    if (GameObject *g = inObject.Get()) g->SetActive(inShown);
}
/// Writes a label only when its text changes: the string keeps its storage, the layout its cache.
void SetLabel(Text *ioLabel, std::string_view inText) {
    if (ioLabel && ioLabel->text != inText) ioLabel->SetText(inText);
}
} // namespace

LevelOverlay *INGameUI::Overlay() const { return dynamic_cast<LevelOverlay *>(_IngameGuiScript.Get()); }

// An unset reference, or one that is not a LevelStarter, counts as not started. Pause then does
// nothing and the back key stands for "Mainmenu".
bool INGameUI::RideStarted() const {
    const auto *starter = dynamic_cast<const LevelStarter *>(_GameStarterScript.Get());
    return starter && starter->RideStarted();
}

void INGameUI::HideMenus() {
    Show(HUD, false);
    Show(LevelCompleteMenu, false);
    Show(ResumeMenu, false);
}

void INGameUI::Awake() {
    HideMenus();
    // Room for the longest clock and counter texts up front: a running clock never grows its string.
    if (Text *t = LevelTime.Get()) t->text.reserve(48);
    if (Text *t = RetryCountText.Get()) t->text.reserve(32);
}

void INGameUI::OnEnable() {
    Kest::OnEnable();
    KestEvents::OnGameComplete.Subscribe<&INGameUI::OnGameComplete>(this);
    KestEvents::OnGameStart.Subscribe<&INGameUI::OnGameStart>(this);
    KestEvents::OnGameEnd.Subscribe<&INGameUI::OnGameEnd>(this);
    HideMenus();
    // Restart and Mainmenu leave the time scale as it is, so a scene loaded from a paused ride
    // depends on this line to run again.
    Time::SetTimeScale(1.0f);
}

void INGameUI::OnDisable() {
    Kest::OnDisable();
    KestEvents::OnGameComplete.Unsubscribe<&INGameUI::OnGameComplete>(this);
    KestEvents::OnGameStart.Unsubscribe<&INGameUI::OnGameStart>(this);
    KestEvents::OnGameEnd.Unsubscribe<&INGameUI::OnGameEnd>(this);
}

void INGameUI::Start() {
    // The level starter's write at the tap to play is the one the clock counts from; a start time
    // from level time must not replace it (the two clocks differ after a reload).
    if (!RideStarted()) startGameTime = Time::timeSinceLevelLoad();
    // The speaker shows what the output is: a level entered muted shows the muted speaker.
    ShowSpeaker(AudioListener::volume() > 0.0f);
    RefreshCounter();
}

// The icons are crossed over: SpeakerOff shows while the sound is on, and SpeakerOn while it is
// muted. A press of "SoundOFF" therefore ends with SpeakerOn on screen.
void INGameUI::ShowSpeaker(bool inSoundOn) {
    Show(SpeakerOn, !inSoundOn);
    Show(SpeakerOff, inSoundOn);
}

void INGameUI::magnetTimerExample() {
    if (KestTimer *t = MagnetTimer.Get()) t->StartTimer(20.0f);
}

void INGameUI::Update() {
    RefreshCounter();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The back key presses the button the player would press here.
        const char *button = mRideOver || !RideStarted() ? "Mainmenu" : mPaused ? "Resume" : "Pause";
        // The names raised here are the ones OnButtonClick tests for, so they must be changed
        // together.
        if (KestButton::buttonUp.HasSubscribers()) KestButton::buttonUp.Raise(button);
    }
}

void INGameUI::FixedUpdate() {
    if (!RideStarted()) return;
    const float now = Time::timeSinceLevelLoad();
    // Limits the clock text to about ten refreshes a second: 0.07 seconds after the last one this
    // returns, 0.11 seconds after it the text is renewed. Both times compared come from the level
    // clock.
    if (now - timeUpdate < 0.1f) return;
    RefreshClock();
    timeUpdate = now;
}

void INGameUI::FormatClock(float inElapsedSeconds, char (&outText)[48]) {
    const int totalMs = inElapsedSeconds > 0.0f ? Extensions::RoundToInt(inElapsedSeconds * 1000.0f) : 0;
    const int minutes = (totalMs / 60000) % 60;
    const int seconds = (totalMs / 1000) % 60;
    const int millis = totalMs % 1000;
    // format_to_n cuts the text at the given size and writes no terminator, so one byte is held
    // back for the one added below.
    auto r = fmt::format_to_n(outText, sizeof outText - 1, "{}M:  {}S:  {}Ms", minutes, seconds, millis);
    *r.out = '\0';
}

void INGameUI::RefreshClock() {
    char text[48];
    FormatClock(Time::time() - startGameTime, text);
    SetLabel(LevelTime.Get(), text);
}

void INGameUI::RefreshCounter() {
    char text[32];
    auto r = fmt::format_to_n(text, sizeof text - 1, "{} / {}", Kest::RetryCountLeft, Kest::TotalRetryCount);
    *r.out = '\0';
    SetLabel(RetryCountText.Get(), text);
}

void INGameUI::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    if (name == "Pause") {
        // Only a ride in progress pauses: before the tap and after the end there is nothing to stop.
        if (!RideStarted() || mRideOver || mPaused) return;
        mPaused = true;
        if (LevelOverlay *o = Overlay()) o->game_pause();
        Time::SetTimeScale(0.0f);
    } else if (name == "Resume") {
        if (!mPaused) return;
        mPaused = false;
        if (LevelOverlay *o = Overlay()) o->resume_pressed();
        Show(ResumeMenu, false);
        Show(HUD, true);
        Time::SetTimeScale(1.0f);
    } else if (name == "Restart" || name == "Retry") {
        SceneManager &scenes = Engine::Get().scenes();
        scenes.LoadScene(std::string_view(scenes.GetActiveScene().name));
        Kest::GameRestart = true;
    } else if (name == "Mainmenu") {
        MenuScenes::Load("MainMenu");
    } else if (name == "SoundON") {
        KestEvents::playSound.Raise();
        ShowSpeaker(true);
    } else if (name == "SoundOFF") {
        KestEvents::MuteSound.Raise();
        ShowSpeaker(false);
    }
}

void INGameUI::OnGameStart(const Sender &, const KestEventArgs &) {
    Show(LevelCompleteMenu, false);
    Show(ResumeMenu, false);
    // Covers a start event that comes before the starter reports a ride; once it does, the start
    // time already set is kept.
    if (!RideStarted()) startGameTime = Time::timeSinceLevelLoad();
}

void INGameUI::OnGameComplete(const Sender &, const KestEventArgs &) {
    // Shares mRideOver with OnGameEnd, so the first event decides the result: a crash reported
    // after the finish cannot turn a win into a loss, nor the other way round.
    if (mRideOver) return;
    mRideOver = true;
    Show(HUD, false);
    if (LevelOverlay *o = Overlay()) o->game_ended(true);
    // This is the time GameEnd scores and shows, measured from the same start as the HUD clock.
    currentRaceTime = Time::time() - startGameTime;
}

void INGameUI::OnGameEnd(const Sender &, const KestEventArgs &) {
    if (mRideOver) return;
    mRideOver = true;
    Show(HUD, false);
    Show(ResumeMenu, false);
    Show(LevelCompleteMenu, false);
    if (LevelOverlay *o = Overlay()) o->game_ended(false);
}
