// The smaller music behaviours, heard on the null audio device: background music picked at random
// and swapped at most every 20 seconds, voice-overs every 10 seconds in their order, and music
// picked by the game mode.
#include "GameFixture.h"

#include "game/audio/BgMusicHandler.h"
#include "game/audio/Sounds_Manager_NEW.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestHelper.h"
#include "game/framework/game_data.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <set>
#include <string>
#include <vector>

using namespace eng;

namespace {

class MusicHandlers : public test::GameFixture {
protected:
    void SetUp() override { GameStatics::ResetAll(); }
    // The cast is unchecked: the fixture has to run on the null device, whose event log and list
    // of playing sounds these tests read.
    NullAudioDevice &device() { return static_cast<NullAudioDevice &>(AudioSystem::Current()->device()); }
    /// Names of the BG_Music loops playing now.
    std::vector<std::string> BgPlaying() {
        std::vector<std::string> out;
        for (auto &p : device().PlayingSounds())
            if (p.clipName.starts_with("BG_Music")) out.push_back(p.clipName);
        return out;
    }
    /// The one-shots started so far, in order.
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const AudioEvent &e : device().Events())
            if (e.kind == AudioEventKind::OneShot) out.push_back(e.clipName);
        return out;
    }
    void LoadBgScene() {
        LoadSceneJson(R"({"objects": [{"prefab": "prefabs/SoundController.json"},
                                     {"name": "Menu", "components": [{"type": "BgMusicHandler"}]}]})");
    }
};

} // namespace

TEST_F(MusicHandlers, BackgroundMusicStartsOneOfTheFiveLoopsAtRandom) {
    std::set<std::string> heard;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The seed goes in before the scene loads, because the handler draws its loop as it
        // starts. With even draws, 40 tries would miss one of five loops less than once in a
        // thousand runs, and fixed seeds make the outcome repeatable.
        KestHelper::Seed(seed);
        LoadBgScene();
        Step(1);
        const auto playing = BgPlaying();
        ASSERT_EQ(playing.size(), 1u) << "seed " << seed;
        heard.insert(playing[0]);
    }
    EXPECT_EQ(heard.size(), 5u) << "every one of the five comes up";
}

TEST_F(MusicHandlers, ASwapNeedsTwentySecondsSinceTheLastUnlessAllWasStopped) {
    LoadBgScene();
    Step(1);
    auto *bg = FindObjectOfType<BgMusicHandler>();
    StepSeconds(21.0);
    // Drops the start made at scene load, so that the count below holds just the swap's own.
    device().ClearEvents();
    bg->PlayOneBg();
    const int starts = device().CountEvents(AudioEventKind::Play);
    EXPECT_EQ(starts, 1) << "the first swap after 20 s";
    EXPECT_EQ(BgPlaying().size(), 1u) << "the others were stopped first";
    StepSeconds(5.0);
    bg->PlayOneBg();
    EXPECT_EQ(device().CountEvents(AudioEventKind::Play), starts) << "a second swap within 20 s does nothing";

    // Only five seconds have passed since the last swap, so the time limit alone would still block
    // the next one. StopAllBG sets noBg, which lets PlayOneBg through, and the new start clears
    // the flag.
    bg->StopAllBG();
    Step(1);
    EXPECT_TRUE(BgPlaying().empty());
    EXPECT_TRUE(BgMusicHandler::noBg);
    bg->PlayOneBg();
    Step(1);
    EXPECT_EQ(BgPlaying().size(), 1u) << "after StopAllBG a swap comes at once";
    EXPECT_FALSE(BgMusicHandler::noBg);
}

TEST_F(MusicHandlers, VoiceOversPlayEveryTenSecondsInTheirRotation) {
    KestHelper::Seed(7);
    LoadSceneJson(R"({"objects": [{"name": "Voices", "components": [{"type": "AudioSource"},
        {"type": "Sounds_Manager_NEW", "BG_VoiceOvers": ["AirportChime", "AirportAnnounce", "AirportRadio", "JetFlyover", "Click"]}]}]})");
    Step(1);
    auto shots = OneShots();
    ASSERT_EQ(shots.size(), 1u) << "one clip at start";
    EXPECT_TRUE(shots[0] == "AirportAnnounce" || shots[0] == "AirportRadio" || shots[0] == "JetFlyover")
        << "drawn from entries 1 to n-2: " << shots[0];
    // Together the two waits come to 50.1 s. The first ends just short of the 10 s mark and the
    // second passes the marks at 10, 20, 30, 40 and 50 s, which gives five more clips after the
    // opening one.
    StepSeconds(9.9);
    EXPECT_EQ(OneShots().size(), 1u) << "nothing before ten seconds";
    StepSeconds(40.2);
    shots = OneShots();
    // The random opening clip does not set where the rotation begins: it starts at entry 1
    // whichever was drawn. With five entries it runs 1, 2, 3, 0, 1.
    const std::vector<std::string> rotation = {"AirportAnnounce", "AirportRadio", "JetFlyover", "AirportChime",
                                               "AirportAnnounce"};
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(shots.begin() + 1, shots.end()), rotation)
        << "1, 2, ..., n-2, then 0 again; the last entry is never reached";
}

TEST_F(MusicHandlers, VoiceOversWaitWhileTheGameIsPausedAndStopForGoodWhenDisabled) {
    LoadSceneJson(R"({"objects": [{"name": "Voices", "components": [{"type": "AudioSource"},
        {"type": "Sounds_Manager_NEW", "BG_VoiceOvers": ["AirportChime", "AirportAnnounce"]}]}]})");
    Step(1);
    ASSERT_EQ(OneShots(), std::vector<std::string>{"AirportAnnounce"}) << "with two clips the first is entry 1";
    // The frames still run but add no game time, so after the pause the full ten seconds are still
    // to come, which the 10.1 s below cover.
    Time::SetTimeScale(0.0f);
    StepSeconds(30.0);
    EXPECT_EQ(OneShots().size(), 1u) << "game time stands still";
    Time::SetTimeScale(1.0f);
    StepSeconds(10.1);
    EXPECT_EQ(OneShots().size(), 2u);
    EXPECT_EQ(OneShots().back(), "AirportChime");
    auto *v = FindObjectOfType<Sounds_Manager_NEW>();
    // The 30 s after this would fit three more clips if the old rotation survived or a new one
    // began.
    v->SetEnabled(false);
    v->SetEnabled(true);
    StepSeconds(30.0);
    EXPECT_EQ(OneShots().size(), 2u) << "enabling again does not restart the rotation";
}

TEST_F(MusicHandlers, VoiceOversNeedTwoClipsAndSayWhyThereAreNone) {
    // Capturing starts before the load so that a message logged while the scene starts is caught.
    // The 25 s below would fit an opening clip and two more.
    LogCapture log;
    LoadSceneJson(R"({"objects": [{"name": "Lonely", "components": [{"type": "AudioSource"},
        {"type": "Sounds_Manager_NEW", "BG_VoiceOvers": ["AirportChime"]}]}]})");
    StepSeconds(25.0);
    EXPECT_TRUE(OneShots().empty());
    EXPECT_TRUE(log.Contains("'Lonely'"));
    EXPECT_TRUE(log.Contains("BG_VoiceOvers"));
}

TEST_F(MusicHandlers, InGameMusicFollowsTheGameMode) {
    struct Case {
        int mode;
        const char *clip;
    };
    for (const Case c : {Case{1, "FightingBgMusic"}, Case{2, "BoxingRingFightBgMusic"}, Case{3, "BoxingRingFightBgMusic"}}) {
        SCOPED_TRACE(c.mode);
        // The mode is set before the load because the handler chooses its clip at start. Modes 2
        // and 3 share a clip.
        game_data::Instance()->ModeNo = c.mode;
        LoadSceneJson(R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "loop": true},
            {"type": "InGameMusicHandler", "FightingBgMusic": "FightingBgMusic", "BoxingRingFightBgMusic": "BoxingRingFightBgMusic"}]}]})");
        Step(1);
        const auto playing = device().PlayingSounds();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0].clipName, c.clip);
    }
    // Mode 1 wants the fighting clip, which this scene leaves out while the boxing clip is set, so
    // silence shows that the other clip is not used in its place.
    game_data::Instance()->ModeNo = 1;
    LoadSceneJson(R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource"},
        {"type": "InGameMusicHandler", "BoxingRingFightBgMusic": "BoxingRingFightBgMusic"}]}]})");
    Step(1);
    EXPECT_TRUE(device().PlayingSounds().empty()) << "the chosen clip is unset: nothing plays";
}
