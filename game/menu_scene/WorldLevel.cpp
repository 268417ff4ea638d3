/*
 * Sets the level and rider for a ride scene, and later moves on to the next scene. Awake passes
 * its choices on through game_data's `level_no` and the controller's `characterNumberOverride`, so
 * it has to run before the level is built. NextLevel relies on NextScene, which works from the
 * active scene's name and not from `levelNumber`.
 */
#include "game/menu_scene/WorldLevel.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/loading_text.h"
#include "game/hud/MenuScenes.h"
#include "game/menu_scene/LevelNames.h"
#include "game/ride/GameController.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace eng;

ENG_DEFINE_COMPONENT(WorldLevel)

void WorldLevel::Reflect(TypeBuilder<WorldLevel> &t) {
    t.Field("levelNumber", &WorldLevel::levelNumber).Field("riderCount", &WorldLevel::riderCount).Op("NextLevel", &WorldLevel::NextLevel);
}

void WorldLevel::Awake() {
    // 0, the default, leaves the level already in game_data alone.
    if (levelNumber > 0) game_data::Instance()->level_no = levelNumber;
    int rider = Prefs::GetInt(Keys::PlayerIndex, 0);
    // The range is checked first, so an index outside it is never used to build an ownership key.
    // With 3 riders, an owned 2 gives character 3; a saved 5, or a 2 that isn't owned, gives
    // character 1. Rider 0 needs no purchase, and the saved choice isn't rewritten.
    if (rider < 0 || rider >= riderCount) {
        Log::Warning("saved rider \"PlayerIndex\" = {} is not 0 to {}; the first rider rides", rider, riderCount - 1);
        rider = 0;
    } else if (rider != 0 && Prefs::GetInt(Keys::Player_Pucharse_status_of_(rider)) != 1) {
        Log::Warning("rider {} is not owned; the first rider rides", rider);
        rider = 0;
    }
    if (auto *controller = FindObjectOfType<GameController>(true)) controller->characterNumberOverride = rider + 1;
}

std::string WorldLevel::NextScene() const {
    const std::string &scene = Engine::Get().scenes().GetActiveScene().name;
    const std::string world = LevelNames::WorldOfScene(scene);
    const int level = LevelNames::LevelOfScene(scene);
    if (world.empty() || level <= 0) return {};
    // "AirportLevel_3" leads to "AirportLevel_4". The absence of that scene file is what marks the
    // world's end, so a gap in the numbers would end it early.
    const std::string next = world + "Level_" + std::to_string(level + 1);
    return Content::Exists("scenes/" + next + ".json") ? next : std::string();
}

void WorldLevel::NextLevel() {
    const std::string next = NextScene();
    if (next.empty()) {
        MenuScenes::Load("MainMenu");
        return;
    }
    // Saved before either way of loading starts; the return to the menu above leaves the key as it
    // was.
    Prefs::SetString(Keys::LevelName, next);
    if (auto *loading = FindObjectOfType<loading_text>(true)) {
        loading->gameObject()->SetActive(true);
        loading->start_loading(next);
    } else {
        Engine::Get().scenes().LoadSceneAsync(next);
    }
}
