// The one-time resolution setter, the self-creating singleton and game_data on a fresh store.
#include "FrameworkFixture.h"

#include "game/framework/KestResolutionManager.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

using namespace fwtest;
using eng::ScreenOrientation;

namespace {

// --- KestResolutionManager ---------------------------------------------------------------------------

struct ScreenCase {
    // Labels failures and also becomes the test's name, so it must stay unique after spaces have
    // been turned into underscores.
    const char *what;
    int width, height;
    ScreenOrientation orientation;
    int wantWidth, wantHeight;
};

// The parameter interface is mixed in on its own because the fixture already brings the test base
// class. Deriving from TestWithParam as well would bring in a second one.
class ResolutionTest : public FrameworkFixture, public ::testing::WithParamInterface<ScreenCase> {};

// The manager acts in two stages. Loading the scene switches effects off and sets the frame rate,
// and the resolution request is checked after one step. A static count then keeps managers in
// later scenes from asking again.
TEST_P(ResolutionTest, SetsTheRenderResolutionOnceFullScreen) {
    const ScreenCase &c = GetParam();
    // The fake screen is described before the scene is loaded, because loading already enables the
    // manager.
    device.screenWidth = c.width;
    device.screenHeight = c.height;
    device.orientation = c.orientation;
    device.resolutions = {{c.width, c.height, 60}, {c.width / 2, c.height / 2, 60}};
    LoadSceneJson(R"({"objects": [{"name": "Res", "components": [{"type": "KestResolutionManager"}]}]})");
    EXPECT_FALSE(KestEvents::isEffectsEnabled) << "enabling turns effects off";
    EXPECT_EQ(device.targetFrameRate, 60);
    Step(1);
    // Fatal, since the next line reads the first request.
    ASSERT_EQ(device.resolutionRequests.size(), 1u) << c.what;
    // The last value of the request is the full-screen flag.
    EXPECT_EQ(device.resolutionRequests[0], (eng::RecordingDeviceServices::ResolutionRequest{c.wantWidth, c.wantHeight, true})) << c.what;
    // The count is compared with the same number after the second scene, which shows that the
    // later manager does not move it on.
    EXPECT_EQ(KestResolutionManager::count, 2);

    // Later scenes with their own manager change nothing.
    LoadSceneJson(R"({"objects": [{"name": "Res2", "components": [{"type": "KestResolutionManager"}]}]})", "Second");
    Step(1);
    EXPECT_EQ(device.resolutionRequests.size(), 1u);
    EXPECT_EQ(KestResolutionManager::count, 2);
}

// The rows show two outcomes. Large screens held the matching way get a fixed 720 by 1280, or 1280
// by 720 when wide. The others shrink to 80%: 720 by 1280 gives 576 by 1024, and 1001 by 799 gives
// 800.8 by 639.2, cut to 800 by 639. A tall screen reported as landscape also takes the 80% path.
INSTANTIATE_TEST_SUITE_P(
    Screens, ResolutionTest,
    ::testing::Values(ScreenCase{"tall phone in portrait", 1080, 2340, ScreenOrientation::Portrait, 720, 1280},
                      ScreenCase{"tall phone upside down", 1080, 2340, ScreenOrientation::PortraitUpsideDown, 720, 1280},
                      ScreenCase{"small phone in portrait", 720, 1280, ScreenOrientation::Portrait, 576, 1024},
                      ScreenCase{"wide phone in landscape", 2340, 1080, ScreenOrientation::LandscapeLeft, 1280, 720},
                      ScreenCase{"wide phone turned right", 2340, 1080, ScreenOrientation::LandscapeRight, 1280, 720},
                      ScreenCase{"small landscape", 1280, 720, ScreenOrientation::LandscapeLeft, 1024, 576},
                      ScreenCase{"tall screen held in landscape", 1080, 2340, ScreenOrientation::LandscapeLeft, 864, 1872},
                      ScreenCase{"odd size truncates", 1001, 799, ScreenOrientation::LandscapeLeft, 800, 639}),
    [](const auto &inInfo) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "odd size
        // truncates" becomes "odd_size_truncates".
        std::string n = inInfo.param.what;
        // Iterates by reference so that the replacement lands in n. The cast matters because
        // isalnum is undefined for negative char values.
        for (char &ch : n)
            if (!isalnum((unsigned char)ch)) ch = '_';
        return n;
    });

// --- Singleton and game_data ------------------------------------------------------------------------

class GameDataTest : public FrameworkFixture {};

// Reading has a side effect here: the choice and level getters store their default when the key is
// missing, so each read is followed by a look at the store itself.
TEST_F(GameDataTest, AFreshStoreReadsTheDefaultsAndCreatesTheChoiceKeys) {
    LoadSceneJson(R"({"objects": []})");
    // Establishes that the key is missing beforehand; otherwise the later check could not show
    // that the getter created it.
    ASSERT_FALSE(Prefs::HasKey(Keys::character_sel_1));
    game_data *g = game_data::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ist_clip_size, 1);
    EXPECT_EQ(g->ist_damage, 1);
    EXPECT_EQ(g->zoom, 1);
    EXPECT_EQ(g->level_no, 1);
    EXPECT_EQ(g->ModeNo, 3);

    EXPECT_EQ(g->ist_character_no(), 1);
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("character_sel_1"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("character_sel_1"), 1);
    EXPECT_EQ(g->ist_weapon_no(), 1);
    // The fallback of -1 tells a stored 1 from a key that was never written.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("weapon_sel_1", -1), 1);

    // The key is the mode number followed by "levels_unlocked", so mode 3 reads and creates
    // "3levels_unlocked".
    EXPECT_EQ(g->get_level_no(3), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("3levels_unlocked", -1), 1);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("levels_unlocked")) << "the mode key is a separate key";
}

// The overload without an argument reads and the one with an argument writes. A stored value takes
// precedence over the default of 1, as the 4 written before the first read shows.
TEST_F(GameDataTest, WritesGoToTheirKeysAndExistingValuesAreNeverReplaced) {
    LoadSceneJson(R"({"objects": []})");
    eng::PlayerPrefs::SetInt("weapon_sel_1", 4);
    game_data *g = game_data::Instance();
    EXPECT_EQ(g->ist_weapon_no(), 4);
    g->ist_character_no(3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("character_sel_1"), 3);
    EXPECT_EQ(g->ist_character_no(), 3);
    g->set_level_no(2, 7);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("2levels_unlocked"), 7);
    EXPECT_EQ(g->get_level_no(2), 7);
    // Mode 1 still gives its default after mode 2 was set to 7, so the modes do not share a key.
    EXPECT_EQ(g->get_level_no(1), 1);
}

// With no instance in the scene, the first call builds an object for it and marks it persistent.
TEST_F(GameDataTest, TheCreatedInstanceIsNamedAfterItsTypeAndSurvivesSceneLoads) {
    LoadSceneJson(R"({"objects": [{"name": "Something"}]})");
    game_data *g = game_data::Instance();
    EXPECT_EQ(g->gameObject()->name(), "game_data");
    EXPECT_TRUE(g->gameObject()->IsPersistent());
    // Any value other than the default of 1 works as a marker that the same instance is still
    // there after the load.
    g->level_no = 9;
    LoadSceneJson(R"({"objects": []})", "Next");
    EXPECT_EQ(game_data::Instance(), g);
    EXPECT_EQ(game_data::Instance()->level_no, 9);
    EXPECT_EQ(eng::FindObjectsOfType<game_data>().size(), 1u);
}

// Asking for the instance looks in the scene before making one. A found instance keeps its fields
// and only its object's name changes. It is not made persistent, so its data ends with the scene.
TEST_F(GameDataTest, AOneInTheSceneIsAdoptedAndRenamedButStaysInItsScene) {
    LoadSceneJson(R"({"objects": [{"name": "Holder", "components": [{"type": "game_data", "level_no": 5}]}]})");
    game_data *g = game_data::Instance();
    EXPECT_EQ(g->level_no, 5);
    EXPECT_EQ(g->gameObject()->name(), "game_data");
    EXPECT_FALSE(g->gameObject()->IsPersistent());
    // This load removes the adopted object, so the accessor must notice that its stored instance
    // is gone instead of returning it.
    LoadSceneJson(R"({"objects": []})", "Next");
    game_data *fresh = game_data::Instance();
    EXPECT_EQ(fresh->level_no, 1) << "the adopted one went with its scene: a new one is made";
    EXPECT_TRUE(fresh->gameObject()->IsPersistent());
}

// With more than one candidate, none is preferred. The fresh instance has level 1, neither the 5
// nor the 6 from the scene, so values set on duplicates are lost.
TEST_F(GameDataTest, SeveralInTheSceneAreAllDestroyedAndANewOneMade) {
    LoadSceneJson(R"({"objects": [{"name": "One", "components": [{"type": "game_data", "level_no": 5}]},
                                  {"name": "Two", "components": [{"type": "game_data", "level_no": 6}]}]})");
    game_data *g = game_data::Instance();
    EXPECT_EQ(g->level_no, 1);
    EXPECT_TRUE(g->gameObject()->IsPersistent());
    // Gives the destroyed objects a frame to leave the world before they are looked up by name.
    Step(1);
    EXPECT_EQ(eng::Find("One"), nullptr);
    EXPECT_EQ(eng::Find("Two"), nullptr);
    EXPECT_EQ(eng::FindObjectsOfType<game_data>().size(), 1u);
    EXPECT_EQ(game_data::Instance(), g);
}

// The setter accepts a component of another type and then clears the stored instance instead of
// keeping the old one. Peek is used for reading because it can return null, while Instance would
// find or make one.
TEST_F(GameDataTest, WritingTheInstanceKeepsOnlyTheRightType) {
    LoadSceneJson(R"({"objects": [{"name": "Holder", "components": [{"type": "game_data"}, {"type": "Recorder"}]}]})");
    eng::GameObject *holder = Obj("Holder");
    game_data *mine = holder->GetComponent<game_data>();
    game_data::mInstance(mine);
    EXPECT_EQ(game_data::Peek(), mine);
    game_data::mInstance(holder->GetComponent<Recorder>());
    EXPECT_EQ(game_data::Peek(), nullptr) << "a value of another type stores none";
}

} // namespace
