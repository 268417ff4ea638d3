#include "game/front_end/game_starter.h"

#include "game/framework/GameStatics.h"
#include "game/framework/INTERSTITIALTYPE.h"
#include "game/framework/KestHelper.h"
#include "game/framework/game_data.h"
#include "game/front_end/IngameGui.h"
#include "game/hud/INGameUI.h"
#include "game/ride/GameController.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

using namespace eng;

ENG_DEFINE_COMPONENT(game_starter)
void game_starter::Reflect(TypeBuilder<game_starter> &t) {
    t.Field("Levels", &game_starter::Levels)
        .Field("GameControllerBike", &game_starter::GameControllerBike)
        .Field("_InGameGuiScript", &game_starter::_InGameGuiScript)
        .Field("_InGameUiScript_Bike", &game_starter::_InGameUiScript_Bike)
        .Field("level_start_panel", &game_starter::level_start_panel)
        .Field("levelLabel", &game_starter::levelLabel)
        .Op("start_the_game", &game_starter::start_the_game)
        .Op("DoStarterTabToPlayThings", &game_starter::DoStarterTabToPlayThings)
        .Op("DoStarterAwakeThings", &game_starter::DoStarterAwakeThings)
        .Op("PlayBellSound", &game_starter::PlayBellSound)
        .Op("UpGradeBtnClicked", &game_starter::UpGradeBtnClicked);
}

bool game_starter::HasLevel(int inLevel) const {
    return inLevel >= 1 && inLevel < (int)Levels.size() && !Levels[inLevel].path.empty();
}

bool game_starter::requestedExactLevel = false;

void game_starter::RegisterStatics() { GameStatics::Add("game_starter::requestedExactLevel", &requestedExactLevel); }

void game_starter::OnValidate() {
    // Only the level asked for is known before waking (the fallback is drawn at random then).
    const int asked = game_data::Instance()->level_no;
    if (!HasLevel(asked)) return;
    std::string why;
    auto prefab = Levels[asked].Load(&why);
    if (!prefab) throw LoadError(why, "Levels[" + std::to_string(asked) + "]");
    if (auto err = SceneLoader::Validate(prefab->document(), prefab->path()))
        throw LoadError("level " + std::to_string(asked) + " cannot be played: " + *err);
}

int game_starter::ChooseLevel(int inAsked, std::shared_ptr<const Prefab> &outTemplate) const {
    std::string why;
    if (HasLevel(inAsked)) {
        // Read (and checked) by OnValidate when the scene was loaded from data; not when made in code.
        outTemplate = Levels[inAsked].Load(&why);
        if (!outTemplate) Log::Error("level {} cannot be played: {}", inAsked, why);
        return outTemplate ? inAsked : -1;
    }
    if (requestedExactLevel) return -2;  // the one who asked says there is no such level
    // Outside the list: any template there is, drawn uniformly (an empty entry would build nothing).
    // One whose file cannot be read is left out and the draw made again among the rest.
    std::vector<int> present;
    for (int i = 0; i < (int)Levels.size(); ++i)
        if (!Levels[i].path.empty()) present.push_back(i);
    while (!present.empty()) {
        const size_t pick = (size_t)KestHelper::RandomRange(0, (int)present.size());
        outTemplate = Levels[present[pick]].Load(&why);
        if (outTemplate) return present[pick];
        Log::Error("level template {} left out: {}", present[pick], why);
        present.erase(present.begin() + (ptrdiff_t)pick);
    }
    return -1;
}

void game_starter::Awake() {
    // 1.
    Time::SetTimeScale(0.0f);
    if (GameObject *panel = level_start_panel.Get()) panel->SetActive(true);
    ads_obj = FindWithTag("ads_obj");

    // 2-3.
    game_data *data = game_data::Instance();
    const int asked = data->level_no;
    std::shared_ptr<const Prefab> chosenTemplate;
    const int chosen = ChooseLevel(asked, chosenTemplate);
    if (chosen == -2) {
        levelBuilt = 0;
    } else if (chosen < 0) {
        Log::Error("the level starter has no level template it can read; nothing to ride");
    } else {
        if (chosen != asked) {
            Log::Warning("level {} does not exist (the levels are 1 to {}); riding level {} instead", asked, levelCount(),
                         chosen == 0 ? 1 : chosen);
        }
        LevelToSpawn.path = Levels[chosen].path;
        LevelToSpawn.prefab = std::move(chosenTemplate);
        levelRoot = Instantiate(*LevelToSpawn.get(), Vec3{0, 0, 0}, Quat::Identity());
        // Entry 0 (the fallback's extra template) is level 1's; what is ridden is what the results count.
        levelBuilt = chosen == 0 ? 1 : chosen;
        data->level_no = levelBuilt;
        if (Text *label = levelLabel.Get()) label->SetText(fmt::format("LEVEL {}", levelBuilt));
    }

    // 4.
    if (GameObject *gc = GameControllerBike.Get())
        if (auto *controller = gc->GetComponent<GameController>()) controller->CallAwake();
    // The controller's set-up starts the clock; the ride waits for the tap with everything still.
    Time::SetTimeScale(0.0f);

    // 5.
    GameManager::level_start_count += 1;
    Log::Info("round: level {} ready, tap to play", levelBuilt);
}

void game_starter::Start() {
    if (game_data::Instance()->level_no != 1)
        if (IngameGui *gui = _InGameGuiScript.Get()) gui->show_ad_without_date_checker(INTERSTITIALTYPE::LevelStartInterstitial);
}

void game_starter::Update() {
    if (once_called) return;
    // Keys only: a finger or the mouse starts the ride through the panel's button, on release. Escape
    // and the function keys (F12 takes a picture of the screen) are not a player's go.
    for (int k = (int)KeyCode::None + 1; k < (int)KeyCode::Count; ++k)
        if (k != (int)KeyCode::Escape && (k < (int)KeyCode::F1 || k > (int)KeyCode::F12) && Input::GetKeyDown(KeyCode(k))) {
            start_the_game();
            return;
        }
}

void game_starter::start_the_game() {
    if (once_called) return;
    once_called = true;
    if (GameObject *panel = level_start_panel.Get()) panel->SetActive(false);
    INGameUI *hud = _InGameUiScript_Bike.Get();
    if (hud)
        if (GameObject *h = hud->HUD.Get()) h->SetActive(true);
    if (GameObject *gc = GameControllerBike.Get())
        if (auto *controller = gc->GetComponent<GameController>())
            if (GameObject *player = controller->Player.Get())
                if (auto *bike = player->GetComponent<bikeController>()) bike->playerState = PlayerStates::Alive;
    if (hud) hud->startGameTime = Time::time();
    IsGameStarted = true;
    Time::SetTimeScale(1.0f);
}

void game_starter::DoStarterTabToPlayThings() { Time::SetTimeScale(1.0f); }
