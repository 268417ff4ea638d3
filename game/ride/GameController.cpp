#include "game/ride/GameController.h"

#include "game/audio/SoundController.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/ride/LevelTemplate.h"
#include "game/ride/bikeController.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"

using namespace eng;

GameController *GameController::Static = nullptr;
bool GameController::isGameEnd = false;
int GameManager::level_start_count = 0;

ENG_DEFINE_COMPONENT(GameController)
void GameController::Reflect(TypeBuilder<GameController> &t) {
    t.Field("SoundControllerblueprint", &GameController::SoundControllerblueprint)
        .Field("Playersblueprint", &GameController::Playersblueprint)
        .Field("Player", &GameController::Player)
        .Field("ScriptsToEnable", &GameController::ScriptsToEnable)
        .Field("UiBlueprint", &GameController::UiBlueprint)
        .Field("characterNumberOverride", &GameController::characterNumberOverride)
        .Op("CallAwake", &GameController::CallAwake);
}

void GameController::OnEnable() {
    Static = this;
    Kest::OnEnable();
    KestEvents::OnPlayerRespawn.Subscribe<&GameController::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Subscribe<&GameController::OnGameComplete>(this);
}

void GameController::OnDisable() {
    Kest::OnDisable();
    KestEvents::OnPlayerRespawn.Unsubscribe<&GameController::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Unsubscribe<&GameController::OnGameComplete>(this);
}

void GameController::OnDestroy() {
    if (Static == this) Static = nullptr;
}

int GameController::ChosenCharacter(bool inCreate) const {
    if (characterNumberOverride > 0) return characterNumberOverride;
    return inCreate ? game_data::Instance()->ist_character_no() : Prefs::GetInt(Keys::character_sel_1, 1);
}

std::shared_ptr<const Prefab> GameController::BikeOf(int inCharacter, std::string &outWhy) const {
    if (inCharacter < 0 || inCharacter >= (int)Playersblueprint.size()) return nullptr;
    return Playersblueprint[inCharacter].Load(&outWhy);
}

void GameController::OnValidate() {
    // The bike about to be ridden is read now, so a broken file fails the load like any other content
    // error; the others are read only if the player changes bikes.
    const int character = ChosenCharacter(false);
    std::string why;
    if (!BikeOf(character, why) && !why.empty()) throw LoadError(why, "Playersblueprint[" + std::to_string(character) + "]");
}

static void SetColliderOn(GameObject *inObject, bool inTrigger, bool inSetTrigger) {
    if (auto *c = inObject->GetComponent<Collider>()) {
        c->SetEnabled(true);
        if (inSetTrigger) c->SetTrigger(inTrigger);
    }
}

void GameController::CallAwake() {
    // 1. What the level provides.
    FallDownCollider.clear();
    Obstacles.clear();
    for (GameObject *g : FindGameObjectsWithTag("FallDownCollider")) FallDownCollider.emplace_back(g);
    for (GameObject *g : FindGameObjectsWithTag("Obstacle")) Obstacles.emplace_back(g);
    GameObject *spawn = FindWithTag("StartSpawnPoint");
    StartPoint = spawn ? spawn->transform() : nullptr;

    // 2. Fall zones are live triggers.
    for (auto &f : FallDownCollider)
        if (GameObject *g = f.Get()) {
            g->SetActive(true);
            SetColliderOn(g, true, true);
        }

    // 3.
    Time::SetTimeScale(1.0f);
    isGameEnd = false;

    // 4. A sound object, if the scene has none.
    if (!FindObjectOfType<SoundController>() && SoundControllerblueprint.get())
        refSoundConrtroller = Instantiate(*SoundControllerblueprint.get());

    // 5. The rider on his bike.
    Player = FindWithTag("Player");
    if (!Player) {
        const int character = ChosenCharacter(true);
        std::string why;
        std::shared_ptr<const Prefab> bike = BikeOf(character, why);
        if (!bike) {
            // A character without a template rides the first one there is, rather than no one.
            if (why.empty())
                Log::Warning("no rider template for character {}; using the first", character);
            else
                Log::Error("rider template for character {}: {}; using the first", character, why);
            for (int i = 0; i < (int)Playersblueprint.size() && !bike; ++i) {
                if (i == character) continue;  // read and refused just now
                why.clear();
                bike = BikeOf(i, why);
                if (!why.empty()) Log::Error("rider template {} left out: {}", i, why);
            }
        }
        if (bike) {
            Vec3 at = StartPoint ? StartPoint->position() : Vec3{};
            // The template's own rotation, as its root's transform gives it.
            Player = Instantiate(*bike, at, bike->RootRotation());
        }
    }

    // 6. Level music by the world of the level built into the scene, else by the scene's name. Every
    // level rides in "Airport_1", whose name alone gave every world the airport music. The music is
    // made here, while the level loads (the clip registry's prepare), so its first play costs no
    // ride frame.
    LevelName = Engine::Get().scenes().GetActiveScene().name;
    std::string world = LevelName;
    if (LevelTemplate *level = FindObjectOfType<LevelTemplate>(); level && !level->world.empty()) world = level->world;
    const char *music = nullptr;
    if (world.find("Airport") != std::string::npos)
        music = "AirportLevel";
    else if (world.find("Forest") != std::string::npos)
        music = "ForestLevel";
    else if (world.find("Water") != std::string::npos)
        music = "WaterLevel";
    if (music) {
        AudioLibrary::Shared().Prepare(music);
        PlayLoopSpound(music);
    }
}

void GameController::OnGameComplete(const Sender &, const KestEventArgs &) {
    if (GameObject *p = Player.Get())
        if (auto *bike = p->GetComponent<bikeController>()) bike->SetEnabled(false);
    StartRoutine(StopPlayerAfterASecond());
}

Routine GameController::StopPlayerAfterASecond() {
    co_await WaitForSeconds(1.0f);
    GameObject *p = Player.Get();
    if (!p) co_return;
    if (auto *rb = p->GetComponent<Rigidbody>()) {
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
    // Stopped dead, and held there: a bike left with free wheels rolls off down any slope.
    if (auto *bike = p->GetComponent<bikeController>()) bike->HoldStill();
}

void GameController::OnPlayerRespawn(const Sender &, const KestEventArgs &) {
    if (FallDownCollider.empty() && Obstacles.empty()) return;
    for (auto &f : FallDownCollider)
        if (GameObject *g = f.Get()) {
            g->SetActive(true);
            SetColliderOn(g, false, false);
        }
    for (auto &o : Obstacles)
        if (GameObject *g = o.Get()) {
            g->SetActive(true);
            SetColliderOn(g, false, false);
        }
}

// --- GameManager -----------------------------------------------------------------------------------

void GameManager::RegisterStatics() { GameStatics::Add("GameManager::level_start_count", &level_start_count); }

ENG_DEFINE_COMPONENT(GameManager)
void GameManager::Reflect(TypeBuilder<GameManager> &t) {
    t.Field("playerBlueprints", &GameManager::playerBlueprints).Field("Player", &GameManager::Player);
}

void GameManager::OnEnable() {
    KestEvents::OnGameStart.Subscribe<&GameManager::OnGameStart>(this);
    KestEvents::OnGameEnd.Subscribe<&GameManager::OnGameEnd>(this);
    Player = FindWithTag("Player");
    if (!Player) {
        int index = Prefs::GetInt(Keys::PlayerIndex, 0);
        if (index >= 0 && index < (int)playerBlueprints.size() && playerBlueprints[index].get())
            Player = Instantiate(*playerBlueprints[index].get());
    }
}

void GameManager::OnDisable() {
    KestEvents::OnGameStart.Unsubscribe<&GameManager::OnGameStart>(this);
    KestEvents::OnGameEnd.Unsubscribe<&GameManager::OnGameEnd>(this);
}
