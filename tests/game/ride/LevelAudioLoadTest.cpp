// The level's sounds are made while the level loads: its music, the engine note, the cues and the
// voice-overs are ready before the first ride frame, only the music the level plays is made of all
// the songs its sound object carries, and riding (the tap, a crash, the finish, the voice-overs'
// turns) makes no clip at all, so no ride frame waits for the synthesizer.
#include "GameFixture.h"

#include "game/dev/Autopilot.h"
#include "game/dev/RideRecord.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"
#include "game/framework/game_data.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

class LevelAudioLoad : public test::GameFixture {
protected:
    void SetUp() override {
        GameStatics::ResetAll();
        AudioLibrary::Shared().Clear();
        game_data::Instance()->level_no = 2;
    }
    NullAudioDevice &device() { return static_cast<NullAudioDevice &>(AudioSystem::Current()->device()); }
    bool Playing(std::string_view inClip) {
        for (auto &p : device().PlayingSounds())
            if (p.clipName == inClip) return true;
        return false;
    }
};

} // namespace

TEST_F(LevelAudioLoad, TheLevelsSoundsAreMadeBeforeItsFirstFrameAndNoneDuringTheRide) {
    LoadScene("Airport_1");
    AudioLibrary &lib = AudioLibrary::Shared();
    for (const char *clip : {"AirportLevel", "EngineSound", "ObstacleHit", "PlayerDeath", "GameOver", "GameComplete",
                             "GameEnd", "Click", "AirportAnnounce", "AirportRadio", "JetFlyover", "AirportChime"})
        EXPECT_TRUE(lib.IsCached(clip)) << clip << " is not made by the end of the load";
    for (const char *song : {"ForestLevel", "WaterLevel", "MainMenuBG", "BG_Music1", "BG_Music5"})
        EXPECT_FALSE(lib.IsCached(song)) << song << ": the sound object carries it, the level does not play it";
    EXPECT_TRUE(Playing("AirportLevel")) << "the level's music is on from the load";
    const int made = lib.MadeCount();

    // The player's tap on TAP TO PLAY, then a ride with the autopilot, a crash and the finish's cues,
    // long enough for the voice-overs to take several turns (and, as it happens, to finish).
    GameObject *runner = GameObject::Create("RideRunner");
    runner->AddComponent<RideWatch>();
    runner->AddComponent<Autopilot>();
    Step(1);
    const Vec2 tap = ScreenPointOf("TapToPlay");
    PointerDown(tap);
    Step(1);
    PointerUp(tap);
    Step(1);
    ASSERT_EQ(Time::timeScale(), 1.0f) << "the tap started the ride";
    Step(30);
    EXPECT_TRUE(Playing("EngineSound"));
    for (int i = 0; i < 60 * 35; ++i) Step(1);
    for (const char *cue : {"ObstacleHit", "PlayerDeath", "GameOver", "GameComplete", "GameEnd", "Coin"})
        KestEvents::PlaySingleShotSound.Raise(cue);
    Step(1);
    EXPECT_GE(device().CountEvents(AudioEventKind::OneShot, "AirportRadio") +
                  device().CountEvents(AudioEventKind::OneShot, "AirportAnnounce"),
              2)
        << "the voice-overs took their turns";
    EXPECT_EQ(lib.MadeCount(), made) << "a clip was made during the ride";
}
