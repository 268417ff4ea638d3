// The player's sound settings as the settings panel (prefabs/ui/SoundSettings.json) and the sound
// object (prefabs/SoundController.json) ship them: the two switches and the two sliders are saved
// from the player's taps and drags, drawn from what is saved, and followed by the music, the engine
// note and the one-shots, heard on the null audio device.
#include "AllocationCounter.h"
#include "GameFixture.h"

#include "game/audio/GameManager1.h"
#include "game/audio/music_sound_on_off.h"
#include "game/audio/VolumeSliders.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <limits>

using namespace eng;

namespace {

// The sound object and the settings panel are loaded as one scene, since nearly every check here
// pairs a widget with the sources that react to it. The panel's anchoredPosition is set to zero in
// place of the one in its prefab; taps and drags go through screen positions, so where the panel
// sits matters.
constexpr const char *kScene = R"({"objects": [
  {"prefab": "prefabs/SoundController.json"},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"prefab": "prefabs/ui/SoundSettings.json", "set": {"RectTransform": {"anchoredPosition": [0, 0]}}}]}]})";

class SoundSettings : public test::GameFixture {
protected:
    // Only the statics are reset here. Loading is left to each test, because some must write saved
    // settings first and see them picked up from the first frame.
    void SetUp() override { GameStatics::ResetAll(); }
    void Load() { LoadSceneJson(kScene); }

    // The cast is unchecked: it holds only while an audio system is current and runs on the null
    // device.
    NullAudioDevice &device() { return static_cast<NullAudioDevice &>(AudioSystem::Current()->device()); }
    /// The gain of the named clip playing now (main clip or one-shot), -1 when it does not play.
    float GainOf(std::string_view inClip) {
        // The first match wins, so a clip that plays twice reports the gain of whichever entry the
        // device lists first.
        for (auto &p : device().PlayingSounds())
            if (p.clipName == inClip) return p.gain;
        // A negative value keeps "not playing" apart from "playing at gain 0". The tests depend on
        // that difference: a muted loop gives 0, a muted one-shot gives -1.
        return -1.0f;
    }
    // This helper and the two below do not check the lookup, so the name must belong to an object
    // in the loaded scene.
    AudioSource *Source(std::string_view inObject) { return ObjAny(inObject)->GetComponent<AudioSource>(); }
    Slider *SliderOf(std::string_view inObject) { return ObjAny(inObject)->GetComponent<Slider>(); }
    Toggle *ToggleOf(std::string_view inObject) { return ObjAny(inObject)->GetComponent<Toggle>(); }

    /// Presses the slider at a fraction of its width and lets go, as a finger does.
    void SlideTo(std::string_view inSlider, float inFraction) {
        GameObject *g = ObjAny(inSlider);
        auto *rt = g->GetComponent<RectTransform>();
        const CanvasRect r = rt->ScaledRect();
        // The rect is in canvas units while the pointer takes screen positions, hence the
        // conversion. With x = 100 and a width of 200, a fraction of 0.25 presses at canvas x =
        // 150, halfway up the slider.
        const Vec2 at = rt->canvas()->CanvasToScreen({r.x + r.width * inFraction, r.y + r.height * 0.5f});
        PointerDown(at);
        // The press and the release each get their own frame. The frame after the release also
        // lets the sources take up the new level, so callers can read gains straight after this
        // returns.
        Step(1);
        PointerUp(at);
        Step(1);
    }
};

} // namespace

TEST_F(SoundSettings, AFreshInstallHasBothSwitchesOnAndBothLevelsAtHalf) {
    Load();
    Step(1);
    EXPECT_TRUE(ToggleOf("MusicToggle")->isOn);
    EXPECT_TRUE(ToggleOf("SoundToggle")->isOn);
    EXPECT_FLOAT_EQ(SliderOf("MusicSlider")->value(), 0.5f);
    EXPECT_FLOAT_EQ(SliderOf("SoundSlider")->value(), 0.5f);
    EXPECT_TRUE(Prefs::HasKey(Keys::music_value)) << "the first reader creates the level";
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::sound_value), 0.5f);
    EXPECT_FLOAT_EQ(Source("AirportLevel")->volume, 0.45f) << "at the first level a source plays as its scene set it";
}

TEST_F(SoundSettings, TurningMusicOffSavesItAndSilencesTheMusicNotTheEngineOrTheCues) {
    Load();
    KestEvents::PlayLoopSound.Raise("AirportLevel");
    KestEvents::PlayLoopSound.Raise("EngineSound");
    Step(1);
    // Proves that the music was audible before the tap, so the later 0 must come from the switch.
    ASSERT_GT(GainOf("AirportLevel"), 0.0f);

    Tap("MusicToggle");
    // The stored text is inverted: "yes" means muted, so switching the music off writes "yes" and
    // switching it on writes "no".
    EXPECT_EQ(Prefs::GetString(Keys::Music), "yes");
    EXPECT_FALSE(ToggleOf("MusicToggle")->isOn);
    Step(1);
    EXPECT_EQ(GainOf("AirportLevel"), 0.0f) << "the music keeps its place, silently";
    EXPECT_GT(GainOf("EngineSound"), 0.0f);
    // No frame is stepped between raising the event and reading the gain, so the one-shot has to
    // start inside Raise.
    KestEvents::PlaySingleShotSound.Raise("ObstacleHit");
    EXPECT_GT(GainOf("ObstacleHit"), 0.0f);

    Tap("MusicToggle");
    EXPECT_EQ(Prefs::GetString(Keys::Music), "no");
    Step(1);
    EXPECT_GT(GainOf("AirportLevel"), 0.0f) << "and comes back";
}

TEST_F(SoundSettings, TurningSoundOffSilencesTheCuesAndTheEngineButNotTheMusic) {
    Load();
    KestEvents::PlayLoopSound.Raise("AirportLevel");
    KestEvents::PlayLoopSound.Raise("EngineSound");
    Tap("SoundToggle");
    EXPECT_EQ(Prefs::GetString(Keys::Sound), "yes");
    // Compared with "yes" rather than with "no", because this test never touches the music switch
    // and the key need not have been written.
    EXPECT_NE(Prefs::GetString(Keys::Music), "yes");
    Step(1);
    EXPECT_EQ(GainOf("EngineSound"), 0.0f);
    EXPECT_GT(GainOf("AirportLevel"), 0.0f);
    KestEvents::PlaySingleShotSound.Raise("GameComplete");
    EXPECT_EQ(GainOf("GameComplete"), -1.0f) << "a muted one-shot is not played at all";
}

TEST_F(SoundSettings, TheMusicSliderSavesItsLevelAndTheMusicFollowsIt) {
    Load();
    KestEvents::PlayLoopSound.Raise("AirportLevel");
    Step(1);
    // The gain at the default level is measured instead of written as a constant, so the
    // comparison below needs only the ratio.
    const float atHalf = GainOf("AirportLevel");

    SlideTo("MusicSlider", 0.25f);
    EXPECT_NEAR(Prefs::GetFloat(Keys::music_value), 0.25f, 0.02f);
    EXPECT_NEAR(GameManager1::music_volume, 0.25f, 0.02f);
    // A source's volume is its scene volume times level / 0.5, so the default level leaves it
    // unchanged. Here 0.45 * (0.25 / 0.5) = 0.225.
    EXPECT_NEAR(Source("AirportLevel")->volume, 0.45f * 0.5f, 0.02f);
    EXPECT_NEAR(GainOf("AirportLevel"), atHalf * 0.5f, 0.02f) << "half the level, half the gain";
    EXPECT_FLOAT_EQ(Source("EngineSound")->volume, 0.55f) << "the sound level did not move";

    SlideTo("MusicSlider", 0.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::music_value), 0.0f);
    EXPECT_EQ(GainOf("AirportLevel"), 0.0f);
    EXPECT_NE(Prefs::GetString(Keys::Music), "yes") << "a level of 0 is not the switch";
    EXPECT_TRUE(ToggleOf("MusicToggle")->isOn);
}

TEST_F(SoundSettings, TheSoundSliderScalesTheCuesAndTheEngineAndZeroSilencesThem) {
    Load();
    KestEvents::PlayLoopSound.Raise("EngineSound");
    SlideTo("SoundSlider", 1.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::sound_value), 1.0f);
    KestEvents::PlaySingleShotSound.Raise("ObstacleHit");
    Step(1);
    EXPECT_NEAR(GainOf("ObstacleHit"), 1.0f, 1e-3f) << "0.9 in the table, doubled, clipped at full scale";
    // The engine's scene volume of 0.55 doubles to 1.1 at full level and is held at 1.
    EXPECT_FLOAT_EQ(Source("EngineSound")->volume, 1.0f);

    SlideTo("SoundSlider", 0.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::sound_value), 0.0f);
    EXPECT_EQ(GainOf("EngineSound"), 0.0f);
    KestEvents::PlaySingleShotSound.Raise("Click");
    // Both 0 (started silently) and -1 (not started) pass: at level 0 it only matters that nothing
    // is heard.
    EXPECT_LE(GainOf("Click"), 0.0f);
    EXPECT_NE(Prefs::GetString(Keys::Sound), "yes");
}

TEST_F(SoundSettings, SavedSettingsAreWhatThePanelShowsAndTheSourcesFollowFromTheStart) {
    // Written before Load, so the panel and the sources meet these values on their first read
    // instead of creating the defaults.
    Prefs::SetString(Keys::Music, "yes");
    Prefs::SetFloat(Keys::sound_value, 0.8f);
    Prefs::SetFloat(Keys::music_value, 0.3f);
    Load();
    Step(1);
    EXPECT_FALSE(ToggleOf("MusicToggle")->isOn);
    EXPECT_TRUE(ToggleOf("SoundToggle")->isOn);
    EXPECT_FLOAT_EQ(SliderOf("SoundSlider")->value(), 0.8f);
    EXPECT_FLOAT_EQ(SliderOf("MusicSlider")->value(), 0.3f);
    KestEvents::PlayLoopSound.Raise("AirportLevel");
    Step(1);
    EXPECT_EQ(GainOf("AirportLevel"), 0.0f) << "music muted before it ever played";
    EXPECT_TRUE(Source("AirportLevel")->mute);

    // Changed elsewhere (the main menu's button, the pause panel's): shown and heard on the next frame.
    Prefs::SetString(Keys::Music, "no");
    Step(1);
    EXPECT_TRUE(ToggleOf("MusicToggle")->isOn);
    EXPECT_GT(GainOf("AirportLevel"), 0.0f);
    // Redrawing the toggle from the saved text must not go through the path that saves a tap, or
    // showing a setting could change it.
    EXPECT_EQ(Prefs::GetString(Keys::Music), "no") << "drawing the toggle stores nothing";
}

// The match is on the whole text and is case-sensitive: "Yes" and "yes " with a trailing space
// both leave the music on.
TEST_F(SoundSettings, OnlyTheExactTextYesMutes) {
    for (const char *value : {"Yes", "yes ", "", "1", "no"}) {
        SCOPED_TRACE(value);
        Prefs::SetString(Keys::Music, value);
        Load();
        Step(1);
        EXPECT_FALSE(Source("AirportLevel")->mute);
        EXPECT_TRUE(ToggleOf("MusicToggle")->isOn);
    }
}

TEST_F(SoundSettings, ABadSavedLevelIsReadWithinRangeAndSaidOnce) {
    struct Case {
        float saved;
        float used;
    };
    // A number outside the range goes to the nearer end, infinity included. NaN has no nearer end
    // and falls back to the default of 0.5. The last row is a good value that must pass through
    // untouched and unlogged.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.5f}, {3.0f, 1.0f}, {-0.5f, 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}, {0.7f, 0.7f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved);
        Prefs::SetFloat(Keys::music_value, c.saved);
        // Created anew for each case and before Load, so it counts only the lines this case's
        // readers write.
        LogCapture log;
        Load();
        Step(1);
        EXPECT_FLOAT_EQ(GameManager1::music_volume, c.used);
        EXPECT_FLOAT_EQ(SliderOf("MusicSlider")->value(), c.used);
        // Written as a negated range test so that NaN counts as bad: both comparisons are false
        // for it, whereas "below 0 or above 1" would call it good.
        const bool bad = !(c.saved >= 0.0f && c.saved <= 1.0f);
        int lines = 0;
        for (const auto &l : log.Lines()) lines += l.text.find("\"music_value\"") != std::string::npos;
        EXPECT_EQ(lines, bad ? 1 : 0) << "one line names the key when it is bad";
        if (bad) {
            EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::music_value), c.used) << "and the store holds the level used";
        }
        // A bad level must not leak into the source either: even at level 1 the volume is 0.45 * 2
        // = 0.9, still within range.
        const float v = Source("AirportLevel")->volume;
        EXPECT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f);
    }
}

TEST_F(SoundSettings, ASliderValueOutsideTheRangeIsStoredClamped) {
    // The slider's own range is -1 to 2, so it lets 1.7 and -0.6 through. The clamping to 0..1
    // must therefore come from the component its onValueChanged calls. Target 1 is the id of the
    // same object.
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"id": 1, "name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [200, 40]}, {"type": "Image"},
        {"type": "Slider", "minValue": -1, "maxValue": 2,
         "onValueChanged": [{"target": 1, "component": "sound_senstivity_value", "op": "on_slider_change"}]},
        {"type": "sound_senstivity_value", "sen_slider": 1}]}]}]})");
    Slider *s = SliderOf("Wide");
    // The store is read with no frame in between, so SetValue has to run the change callback
    // before it returns.
    s->SetValue(1.7f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::sound_value), 1.0f);
    EXPECT_FLOAT_EQ(GameManager1::sound_volume, 1.0f);
    s->SetValue(-0.6f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::sound_value), 0.0f);
    EXPECT_FLOAT_EQ(s->value(), 0.0f) << "and the slider shows what was stored";
}

TEST_F(SoundSettings, TheVictoryClipPlaysOnMusicFollowersOnly) {
    LoadSceneJson(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource"}, {"type": "music_sound_on_off", "victory_sound": "GameComplete"}]},
      {"name": "Effects", "components": [{"type": "AudioSource"},
                                          {"type": "music_sound_on_off", "isMusic": false, "victory_sound": "GameComplete"}]}]})");
    // The effects follower goes first: after the music one has played the clip, GainOf would find
    // it and could not tell who started it.
    ObjAny("Effects")->GetComponent<music_sound_on_off>()->stop_ingame_play_vic();
    EXPECT_EQ(GainOf("GameComplete"), -1.0f);
    ObjAny("Music")->GetComponent<music_sound_on_off>()->stop_ingame_play_vic();
    // Counted on the music source's own voice, which shows where the clip plays and that it was
    // started once.
    EXPECT_EQ(device().ActiveOneShots(Source("Music")->voice()), 1);
}

TEST_F(SoundSettings, FollowingTheSettingsEveryFrameCostsNoAllocation) {
    LoadSceneJson(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Curve", "components": [{"type": "CurveController", "EndX": 0.001, "EndY": 0.001}]},
      {"prefab": "prefabs/SoundController.json"},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"prefab": "prefabs/ui/SoundSettings.json"}]}]})");
    // One switch on and one off, so the measured frames cover an audible loop and a muted one.
    Prefs::SetString(Keys::Music, "no");
    Prefs::SetString(Keys::Sound, "yes");
    KestEvents::PlayLoopSound.Raise("AirportLevel");
    KestEvents::PlayLoopSound.Raise("EngineSound");
    // Sixty frames let first-use allocations happen before the counter exists; only the steady
    // state is measured.
    Step(60);
    test::AllocationCounter counter;
    Step(120);
    EXPECT_EQ(counter.Count(), 0u) << "the followers, the toggles' redraw and the bend allocate per frame";
}
