/*
 * Brings a level scene up with the clock stopped and starts its ride once. Awake picks and
 * instantiates the level and wakes its controller; Update then polls input each frame until
 * StartRide sets started, runs the clock and raises OnGameStart. A restart reloads the scene, so
 * the level number travels through game_data rather than through this object.
 */
#include "game/dev/RideSession.h"

#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"
#include "game/framework/game_data.h"
#include "game/ride/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

bool RideSession::requestedAutoStart = false;

void RideSession::RegisterStatics() { GameStatics::Add("RideSession::requestedAutoStart", &requestedAutoStart); }

ENG_DEFINE_COMPONENT(RideSession)
void RideSession::Reflect(TypeBuilder<RideSession> &t) {
    t.Field("levels", &RideSession::levels)
        .Field("autoStart", &RideSession::autoStart)
        .Field("tapToPlay", &RideSession::tapToPlay)
        .Op("StartRide", &RideSession::StartRide);
}

void RideSession::Awake() {
    Time::SetTimeScale(0.0f);
    level = game_data::Instance()->level_no;
    if (requestedAutoStart) autoStart = true;
    // Entry 0 is the unused slot: with 4 entries, levels 1 to 3 can be ridden, and 0, 4 or an
    // empty entry falls back to 1.
    if (level < 1 || level >= (int)levels.size() || !levels[level].get()) {
        Log::Error("level {} does not exist (the levels are 1 to {}); riding level 1", level, levelCount());
        level = 1;
    }
    // Level 1 may itself be missing after the fallback, so the entry is checked again; levelRoot
    // then stays unset.
    if (level < (int)levels.size() && levels[level].get()) levelRoot = Instantiate(*levels[level].get());
    if (GameController *gc = FindObjectOfType<GameController>()) gc->CallAwake();
    Time::SetTimeScale(0.0f);  // the level controller set it to 1: wait for the tap
    if (GameObject *t = tapToPlay.Get()) t->SetActive(!autoStart);
}

void RideSession::Update() {
    // Developer keys until the ride's own screens exist: R rides the level again, Esc goes back.
    SceneManager &scenes = Engine::Get().scenes();
    if (Input::GetKeyDown(KeyCode::R)) {
        game_data::Instance()->level_no = level;  // the level ridden, which may be the fallback
        scenes.LoadScene(scenes.GetActiveScene().name);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (scenes.BuildIndexOf("LevelPicker") >= 0)
            scenes.LoadScene("LevelPicker");
        else
            Engine::Get().RequestQuit();
        return;
    }
    // The keys above come before this check, so they work during a ride too; their early returns
    // keep R or Escape from also counting as the starting tap.
    if (started) return;
    bool tapped = Input::GetMouseButtonDown(0) || Input::State().anyKeyDown();
    if (autoStart || tapped) StartRide();
}

void RideSession::StartRide() {
    if (started) return;
    started = true;
    Time::SetTimeScale(1.0f);
    if (GameObject *t = tapToPlay.Get()) t->SetActive(false);
    if (KestEvents::OnGameStart.HasSubscribers()) KestEvents::OnGameStart.Raise();
}
