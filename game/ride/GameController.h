// GameController: prepares a ride level once its geometry exists (the level starter calls CallAwake),
// then follows completion and respawns. GameManager: a second level object that creates a rider from
// the stored player index and counts level starts.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

class GameController : public Kest {
    ENG_COMPONENT(GameController, Kest)
public:
    static void Reflect(eng::TypeBuilder<GameController> &t);

    static GameController *Static;
    static bool isGameEnd;

    eng::PrefabRef SoundControllerblueprint;
    /// Entry 0 stays empty; indexed by character number. Read when the rider is made: a ride uses one
    /// of them, and the one about to be ridden is read and checked while the scene loads (OnValidate).
    std::vector<eng::LazyPrefabRef> Playersblueprint;
    eng::Ref<eng::GameObject> Player;
    eng::Ref<eng::Transform> StartPoint;
    std::string LevelName;
    std::vector<eng::Ref<eng::GameObject>> FallDownCollider;
    std::vector<eng::Ref<eng::GameObject>> Obstacles;
    eng::Ref<eng::GameObject> refSoundConrtroller;
    std::vector<eng::Ref<eng::GameObject>> ScriptsToEnable;
    std::vector<eng::Ref<eng::GameObject>> UiBlueprint;
    /// When above 0, the character ridden instead of game_data's chosen one: a scene that rides
    /// another front end's choice (the menu scene's rider) sets it before the level is set up.
    int characterNumberOverride = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnValidate() override;

    /// Level set-up, called by the level starter once the level exists.
    void CallAwake();
    void OnGameComplete(const Sender &sender, const KestEventArgs &args);
    void OnPlayerRespawn(const Sender &sender, const KestEventArgs &args);

private:
    eng::Routine StopPlayerAfterASecond();
    /// The character ridden: the override, else game_data's choice (`inCreate`: write the first-use
    /// default into the save as game_data does; the check at load only reads).
    int ChosenCharacter(bool inCreate) const;
    /// The bike template of a character, read when first asked for; null (with outWhy set when its
    /// file is named but cannot be read) when there is none.
    std::shared_ptr<const eng::Prefab> BikeOf(int inCharacter, std::string &outWhy) const;
};

class GameManager : public eng::Behaviour {
    ENG_COMPONENT(GameManager, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<GameManager> &t);

    /// Level starts in this run (the level starter counts them).
    static int level_start_count;
    /// Lists level_start_count with GameStatics.
    static void RegisterStatics();
    std::vector<eng::PrefabRef> playerBlueprints;
    eng::Ref<eng::GameObject> Player;

    void OnEnable() override;
    void OnDisable() override;
    void OnGameStart(const Sender &, const KestEventArgs &) {}
    void OnGameEnd(const Sender &, const KestEventArgs &) {}
};
