// The sound settings in the level's pause card, used as a player does mid-ride: pause, switch the
// music off, drag the sound level down, resume; the level's music falls silent at once, the engine
// note follows the sound level, and a restarted level starts with the settings as they were left.
#include "RideFixture.h"

#include "game/audio/GameManager1.h"
#include "game/framework/SaveKeys.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

using namespace eng;

namespace {

class PauseSoundSettings : public RideFixture {
protected:
    NullAudioDevice &device() { return static_cast<NullAudioDevice &>(AudioSystem::Current()->device()); }
    float GainOf(std::string_view inClip) {
        for (auto &p : device().PlayingSounds())
            if (p.clipName == inClip) return p.gain;
        return -1.0f;
    }
    void SlideTo(std::string_view inSlider, float inFraction) {
        auto *rt = Obj(inSlider)->GetComponent<RectTransform>();
        const CanvasRect r = rt->ScaledRect();
        const Vec2 at = rt->canvas()->CanvasToScreen({r.x + r.width * inFraction, r.y + r.height * 0.5f});
        PointerDown(at);
        Step(1);
        PointerUp(at);
        Step(1);
    }
};

} // namespace

TEST_F(PauseSoundSettings, ThePauseCardsSwitchesAndSlidersActOnTheRunningLevel) {
    StartLevel(1, true);
    StepSeconds(2.0);
    const float music = GainOf("AirportLevel"), engineNote = GainOf("EngineSound");
    ASSERT_GT(music, 0.0f);
    ASSERT_GT(engineNote, 0.0f);

    Tap("Pause");
    ASSERT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Obj("SoundSettings")->activeInHierarchy()) << "the settings are on the pause card";
    EXPECT_TRUE(Obj("MusicToggle")->GetComponent<Toggle>()->isOn);

    Tap("MusicToggle");
    EXPECT_EQ(Prefs::GetString(Keys::Music), "yes");
    Step(1);
    EXPECT_EQ(GainOf("AirportLevel"), 0.0f) << "the music is silent while still paused";

    SlideTo("SoundSlider", 0.25f);
    EXPECT_NEAR(Prefs::GetFloat(Keys::sound_value), 0.25f, 0.02f);

    Tap("Resume");
    ASSERT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(1.0);
    EXPECT_EQ(GainOf("AirportLevel"), 0.0f);
    EXPECT_NEAR(GainOf("EngineSound"), engineNote * 0.5f, 0.03f) << "half the first level: half the engine's gain";

    // Restarted from the pause card, the level starts with the settings as they were left.
    Tap("Pause");
    Tap("Restart");
    Step(3);
    ASSERT_GT(device().CountEvents(AudioEventKind::Play, "AirportLevel"), 1) << "the level's music started again";
    EXPECT_EQ(GainOf("AirportLevel"), 0.0f) << "and is muted from its first frame";
    EXPECT_EQ(Prefs::GetString(Keys::Music), "yes");
    EXPECT_NEAR(GameManager1::sound_volume, 0.25f, 0.02f);
}
