// The level controller, the second level manager and the ragdoll helpers.
#include "GameFixture.h"

#include "game/audio/SoundController.h"
#include "game/framework/Kest.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"
#include "game/ride/GameController.h"
#include "game/ride/RagDoll.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshRenderer.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

using namespace eng;

namespace {

// Builds small scenes as JSON text, runs the level set-up on them and checks what it leaves in the
// world: fall zones, obstacles, rider, music and clock. Most tests save a character number if they
// need one, load this scene and then call CallAwake themselves, so anything set-up should read
// must be in place before that call. The flag adds an object that already carries the Player tag,
// which keeps set-up from making a rider. The last two tests bring their own scenes, for
// GameManager and for the ragdoll's copier and enabler.
std::string LevelScene(bool inWithPlayer) {
    // The saved character number indexes Playersblueprint directly, so slot 0 is null and 2 means
    // Bike_2. The pit's collider starts disabled, which lets a test see set-up switch it on.
    nlohmann::json objects = nlohmann::json::parse(R"([
      {"name": "StartSpawnPoint", "tag": "StartSpawnPoint", "transform": {"position": [5, 0.3, 0]}},
      {"name": "Ground", "components": [{"type": "TrackSegment", "profile": [[-30, 0], [100, 0]]}, {"type": "MeshCollider"}]},
      {"name": "Pit", "tag": "FallDownCollider", "transform": {"position": [50, -6, 0]},
       "components": [{"type": "BoxCollider", "size": [10, 4, 8], "enabled": false}]},
      {"name": "Crate", "tag": "Obstacle", "transform": {"position": [30, 0.5, 0]}, "components": [{"type": "BoxCollider"}]},
      {"name": "GameController", "components": [{"type": "GameController",
        "SoundControllerblueprint": "prefabs/SoundController.json",
        "Playersblueprint": [null, "prefabs/Bike_1.json", "prefabs/Bike_2.json", "prefabs/Bike_3.json"]}]}
    ])");
    // The tag alone makes this the player; it has no bike parts or components.
    if (inWithPlayer) objects.push_back({{"name", "ExistingPlayer"}, {"tag", "Player"}});
    return nlohmann::json{{"objects", objects}}.dump();
}

class LevelController : public test::GameFixture {
protected:
    // The cast is unchecked, so it holds only while the current device really is a
    // NullAudioDevice. That device can list what is playing, which the music test relies on.
    NullAudioDevice &audio() { return static_cast<NullAudioDevice &>(AudioSystem::Current()->device()); }
};

} // namespace

TEST_F(LevelController, SetUpMakesFallZonesLiveCreatesTheChosenRiderAndASoundObject) {
    Prefs::SetInt(Keys::character_sel_1, 2);
    LoadSceneJson(LevelScene(false));
    Time::SetTimeScale(0.0f);  // the level starter stops the clock before set-up
    GameController *gc = FindObjectOfType<GameController>();
    // Has to set the time scale back from 0 to 1 as well as prepare the level.
    gc->CallAwake();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_EQ(gc->FallDownCollider.size(), 1u);
    GameObject *pit = gc->FallDownCollider[0].Get();
    EXPECT_TRUE(pit->activeSelf());
    EXPECT_TRUE(pit->GetComponent<Collider>()->enabled());
    // As a trigger the pit notices the rider passing through it and does not hold him up like
    // ground.
    EXPECT_TRUE(pit->GetComponent<Collider>()->isTrigger);
    EXPECT_EQ(gc->Obstacles.size(), 1u);
    ASSERT_TRUE(gc->Player);
    // The clone takes its name from the object inside the prefab, and the other bikes give the
    // same one, so this shows that a rider was made but not which.
    EXPECT_EQ(gc->Player->name(), "Bike(Clone)");
    EXPECT_NEAR(gc->Player->transform()->position().x, 5.0f, 1e-4f) << "at the start point";
    // The start point sets no rotation in the scene, so facing along x has to come from the
    // prefab.
    EXPECT_GT(gc->Player->transform()->forward().x, 0.99f) << "with the template's own rotation";
    // Character 2's bike carries colour scheme 2.
    EXPECT_NE(gc->Player->transform()->Find("Bike_frame")->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(FindObjectOfType<SoundController>(), nullptr);
}

TEST_F(LevelController, OnlyTheChosenBikeIsReadAndABrokenOneFailsTheLoad) {
    // The bikes of the other characters are read only when ridden: one that cannot be read keeps no
    // one else from riding, and fails the load of a ride on it with the file and what is wrong.
    auto scene = nlohmann::json::parse(LevelScene(false));
    // Slot 1 can be read and slot 2 names a file that is not there. The scene stays the same for
    // both Validate calls below; only the saved character changes, and with it the result.
    for (auto &o : scene["objects"])
        if (o["name"] == "GameController") o["components"][0]["Playersblueprint"] = {nullptr, "prefabs/Bike_1.json", "prefabs/Gone.json"};
    Prefs::SetInt(Keys::character_sel_1, 1);
    EXPECT_EQ(SceneLoader::Validate(scene, "ride.json"), std::nullopt);
    Prefs::SetInt(Keys::character_sel_1, 2);
    const auto err = SceneLoader::Validate(scene, "ride.json");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("Playersblueprint[2]: cannot load prefab \"prefabs/Gone.json\": file not found"), std::string::npos) << *err;
    // Chosen after the load (the menu's rider), an unreadable bike gives way to the first that reads.
    Prefs::SetInt(Keys::character_sel_1, 1);
    // The load needs character 1 saved, because with 2 the scene does not validate. The override
    // then asks for 2 after the load, its file cannot be read, and set-up falls back past the null
    // slot 0 to Bike_1.
    LoadSceneJson(scene.dump());
    GameController *gc = FindObjectOfType<GameController>();
    gc->characterNumberOverride = 2;
    gc->CallAwake();
    ASSERT_TRUE(gc->Player);
    EXPECT_EQ(gc->Player->name(), "Bike(Clone)");
}

TEST_F(LevelController, AnExistingPlayerIsKeptAndNoSecondRiderIsMade) {
    LoadSceneJson(LevelScene(true));
    FindObjectOfType<GameController>()->CallAwake();
    EXPECT_EQ(FindObjectOfType<GameController>()->Player->name(), "ExistingPlayer");
    // The name alone would not show a second rider made beside the first; the count would then be
    // 2.
    EXPECT_EQ(FindGameObjectsWithTag("Player").size(), 1u);
}

TEST_F(LevelController, TheSceneNameChoosesTheLevelMusic) {
    struct Row {
        const char *scene;
        const char *music;  // nullptr: none
    };
    // Forest_Airport contains both words and expects the airport's music, so the airport match has
    // to win over the forest one. Desert matches nothing and must stay without music, not fall
    // back to a default.
    const Row rows[] = {{"Airport_1", "AirportLevel"}, {"Forest_Airport", "AirportLevel"}, {"Forest_3", "ForestLevel"},
                        {"Water_2", "WaterLevel"}, {"Desert", nullptr}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.scene);
        // Starts each row from a fresh engine, so music from the row before is not counted in this
        // one.
        ResetEngine();
        LoadSceneJson(LevelScene(true), r.scene);
        FindObjectOfType<GameController>()->CallAwake();
        Step(1);
        auto playing = audio().PlayingSounds();
        int music = 0;
        std::string which;
        // Level music is recognised by "Level" in its clip name, which leaves other sounds out of
        // the count. Counting as well as naming catches two tracks playing at once.
        for (const auto &p : playing)
            if (p.clipName.find("Level") != std::string::npos) {
                ++music;
                which = p.clipName;
            }
        if (r.music) {
            EXPECT_EQ(music, 1);
            EXPECT_EQ(which, r.music);
        } else {
            EXPECT_EQ(music, 0);
        }
    }
}

TEST_F(LevelController, ARespawnMakesEveryObstacleAndFallZoneSolidAgain) {
    LoadSceneJson(LevelScene(false));
    GameController *gc = FindObjectOfType<GameController>();
    gc->CallAwake();
    GameObject *crate = Find("Crate");
    crate->GetComponent<Collider>()->SetEnabled(false);
    // The crate is both switched off and hidden, so the respawn has two separate things to undo.
    crate->SetActive(false);
    gc->FallDownCollider[0]->GetComponent<Collider>()->SetEnabled(false);
    // No Step follows: the handlers run inside Raise, and the checks see their work at once.
    KestEvents::OnPlayerRespawn.Raise();
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_TRUE(crate->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(gc->FallDownCollider[0]->GetComponent<Collider>()->enabled());
}

TEST_F(LevelController, GameManagerCreatesTheStoredRiderWhenThereIsNone) {
    Prefs::SetInt(Keys::PlayerIndex, 1);
    // Unlike Playersblueprint, this list has no empty first slot, so its indices start at a real
    // bike. CallAwake is not called here either: the load alone must create the rider.
    LoadSceneJson(R"({"objects": [{"name": "GM", "components": [{"type": "GameManager",
        "playerBlueprints": ["prefabs/Bike_1.json", "prefabs/Bike_3.json"]}]}]})");
    auto *gm = FindObjectOfType<GameManager>();
    ASSERT_TRUE(gm->Player);
    EXPECT_EQ(gm->Player->name(), "Bike(Clone)");
    EXPECT_EQ(FindGameObjectsWithTag("Player").size(), 1u);
}

// Two components work in turn. The copier gives the ragdoll's arm the pose of the rider's arm
// while the ragdoll is still inactive; activating the ragdoll then starts the enabler, which holds
// the arm frozen for three seconds before letting physics have it.
TEST_F(LevelController, TheRagdollTakesTheRiderPoseAndTheEnablerReleasesItAfterThreeSeconds) {
    LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "RiderArm", "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30]}},
      {"name": "Copier", "components": [{"type": "RagDollDataCopier", "bodyParts": [{"Target": 1, "ReTarget": 3}]}]},
      {"name": "Ragdoll", "active": false, "components": [{"type": "RagDollEnabler"}], "children": [
        {"id": 3, "name": "Arm", "transform": {"position": [0, 10, 0]},
         "components": [{"type": "Rigidbody", "mass": 2}, {"type": "SphereCollider", "radius": 0.2}]}]}]})");
    Step(1);
    // The arm is reached although its parent is inactive. It was authored at (0, 10, 0), so
    // finding it at (1, 2, 3) proves the copy took place.
    Transform *arm = ObjAny("Arm")->transform();
    EXPECT_NEAR((arm->position() - Vec3(1, 2, 3)).Length(), 0.0f, 1e-4f) << "posed at start";
    EXPECT_LT(Angle(arm->rotation(), Quat::Euler(10, 20, 30)), 0.01f);
    ObjAny("Ragdoll")->SetActive(true);
    auto *rb = ObjAny("Arm")->GetComponent<Rigidbody>();
    // While the constraints hold this value the arm keeps its height of 2; once they are 0 it can
    // fall. Collisions are off for the same wait.
    EXPECT_EQ(rb->constraints, 126);
    EXPECT_FALSE(rb->detectCollisions);
    StepSeconds(2.5);
    EXPECT_NEAR(arm->position().y, 2.0f, 1e-3f) << "frozen while it wakes";
    // Brings the total to 3.5 s, past the three-second release, where the check before it at 2.5 s
    // was still inside the wait.
    StepSeconds(1.0);
    EXPECT_EQ(rb->constraints, 0);
    // By now, 4 s after activation, the arm has had about a second to fall, and the check asks for
    // a drop of only half a unit, from 2.0 to below 1.5.
    StepSeconds(0.5);
    EXPECT_LT(arm->position().y, 1.5f) << "released: it falls";
}
