// The scene's sound object: one-shots by name from a pool, loops by name, the sound switch, and the
// global on/off, checked on the null audio device (what plays, at which volume).
#include "GameFixture.h"

#include "game/audio/SoundController.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"

using namespace eng;

namespace {

class Sounds : public test::GameFixture {
protected:
    void SetUp() override {
        // The table covers three cases: two names sharing one clip, an entry without a volume, and
        // one without a clip. The children supply the loops, and their sources do not set loop
        // themselves, so the controller has to.
        LoadSceneJson(R"({"objects": [{"name": "SoundController", "components": [{"type": "SoundController",
            "SingleShotSounds": [{"name": "Click", "clip": "Click", "volume": 0.6},
                                 {"name": "ClickLoud", "clip": "Click", "volume": 1.0},
                                 {"name": "GameComplete", "clip": "GameComplete"},
                                 {"name": "NoClip"}]}],
          "children": [{"name": "AirportLevel", "components": [{"type": "AudioSource", "clip": "AirportLevel"}]},
                       {"name": "ForestLevel", "components": [{"type": "AudioSource", "clip": "ForestLevel"}]},
                       {"name": "WaterLevel", "components": [{"type": "AudioSource", "clip": "WaterLevel"}]}]}]})");
        sc = FindObjectOfType<SoundController>();
    }
    NullAudioDevice &device() { return static_cast<NullAudioDevice &>(AudioSystem::Current()->device()); }
    // Counts by clip, not by table entry, so Click and ClickLoud both add to the count for Click.
    int Playing(std::string_view inClip) {
        int n = 0;
        for (auto &p : device().PlayingSounds())
            if (p.clipName == inClip) ++n;
        return n;
    }
    SoundController *sc = nullptr;
};

} // namespace

TEST_F(Sounds, CreationBuildsTheLoopListAndTheOneShotPool) {
    EXPECT_EQ(sc->loopSounds.size(), 3u) << "fewer than four prepared: rebuilt from the children";
    EXPECT_EQ(sc->audioSources.size(), 6u);
    for (auto &s : sc->loopSounds) {
        EXPECT_FALSE(s->enabled());
        EXPECT_TRUE(s->loop);
    }
}

TEST_F(Sounds, EveryMatchingOneShotPlaysUnlessSoundIsSwitchedOff) {
    KestEvents::PlaySingleShotSound.Raise("Click");
    Step(1);
    EXPECT_EQ(Playing("Click"), 2) << "both entries whose names contain Click";
    KestEvents::PlaySingleShotSound.Raise("NoClip");  // an entry without a clip is skipped
    KestEvents::PlaySingleShotSound.Raise("Nothing");
    Step(1);
    EXPECT_EQ(device().PlayingSounds().size(), 2u);

    // Both requests below are made with sound switched off: the one-shot is dropped, while Water
    // still finds WaterLevel by part of its name.
    Prefs::SetString(Keys::Sound, Keys::kMuted);
    KestEvents::PlaySingleShotSound.Raise("GameComplete");
    KestEvents::PlayLoopSound.Raise("Water");
    Step(1);
    EXPECT_EQ(Playing("GameComplete"), 0) << "sound effects muted";
    EXPECT_EQ(Playing("WaterLevel"), 1) << "loops do not look at the switch";
}

TEST_F(Sounds, WithTheWholePoolBusyAOneShotStillPlaysOnTheFirstSource) {
    // Fills the six sources directly, past the controller, so none is free when the event comes.
    for (int i = 0; i < 6; ++i) sc->audioSources[i]->PlayOneShot(AudioLibrary::Shared().Get("GameComplete"));
    AudioSource *first = sc->audioSources[0].Get();
    // Counted on the first source's voice before the event, and again without a Step in between,
    // because the one-shot starts within Raise itself.
    int before = device().ActiveOneShots(first->voice());
    KestEvents::PlaySingleShotSound.Raise("GameComplete");
    EXPECT_EQ(device().ActiveOneShots(first->voice()), before + 1);
}

TEST_F(Sounds, LoopsStartByNameOnceAndStop) {
    // Level is part of all three child names, so one request starts all three loops.
    KestEvents::PlayLoopSound.Raise("Level");
    Step(1);
    EXPECT_EQ(Playing("AirportLevel") + Playing("ForestLevel") + Playing("WaterLevel"), 3);
    Step(120);
    // Had the second request restarted the loop, its position one frame later would be near zero
    // and below the value taken after 120 frames.
    double pos = device().GetPosition(sc->loopSounds[0]->voice());
    KestEvents::PlayLoopSound.Raise("AirportLevel");
    Step(1);
    EXPECT_GT(device().GetPosition(sc->loopSounds[0]->voice()), pos) << "a running loop is not restarted";
    KestEvents::StopLoopSound.Raise("Forest");
    Step(1);
    EXPECT_EQ(Playing("ForestLevel"), 0);
    // The list keeps the order of the children, so index 1 is ForestLevel. Stopping a loop
    // disables its source, back to the state it had after creation.
    EXPECT_FALSE(sc->loopSounds[1]->enabled());
}

TEST_F(Sounds, MuteAndPlaySetTheGlobalVolume) {
    // Mute is checked at both ends: the static listener volume and the gain that has reached the
    // device, with no frame stepped in between.
    KestEvents::MuteSound.Raise();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(device().GetListenerGain(), 0.0f);
    KestEvents::playSound.Raise();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}
