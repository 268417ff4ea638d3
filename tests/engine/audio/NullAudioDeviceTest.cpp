// The null device is what every game test hears through, so its clock and its bookkeeping must match
// the rules in AudioDevice.h exactly: when sounds end, how one-shots layer, what mute, volume and pause
// do, and that handles go stale.
#include "engine/audio/NullAudioDevice.h"

#include "AudioTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace eng;
using eng::test::Rms;
using eng::test::SineClip;

namespace {

// A float, so it sits slightly above the true 1/60; the small epsilons in Run and in the
// end-of-clip loop absorb that drift.
constexpr float kFrame = 1.0f / 60.0f;

// gtest builds a fresh fixture for each test, so the clock, the event log and the voice slots
// start empty and a test may index events from 0.
class NullDevice : public ::testing::Test {
protected:
    // Steps the clock in whole frames until at least inSeconds have passed, so the real time is
    // rounded up: Run(0.28) makes 17 updates and advances about 0.283 s. Position checks after it
    // therefore allow a tolerance of about a frame.
    void Run(double inSeconds) {
        // The 1e-9 keeps a rounding error in t from adding one more frame when inSeconds is a
        // whole number of frames.
        for (double t = 0.0; t < inSeconds - 1e-9; t += kFrame) dev.Update(kFrame);
    }
    // Mixes inSeconds and returns the RMS of the result.
    float MixRms(double inSeconds) {
        // One float per sample, with the fraction cut off. RenderMix moves the device's clock by
        // the length of the buffer, so a call to MixRms also plays the sounds on by inSeconds.
        std::vector<float> mix(size_t(inSeconds * kAudioSampleRate));
        dev.RenderMix(mix);
        return Rms(mix);
    }
    // Strips the log down to its kinds, so that a test can compare the exact order of events and
    // also notice an extra one.
    std::vector<AudioEventKind> Kinds() const {
        std::vector<AudioEventKind> k;
        for (const AudioEvent &e : dev.Events()) k.push_back(e.kind);
        return k;
    }

    NullAudioDevice dev;
    // One second long, so a position in seconds is also the fraction of the clip played, and
    // looping wraps at whole seconds.
    AudioClipPtr tone = SineClip("Tone", 1.0, 440.0);
    // The two cues differ in length so that a test can stop the clock between their ends, for
    // example at 0.4 s, when this one is over and the 0.6 s one is not.
    AudioClipPtr shortCue = SineClip("Short", 0.3, 660.0);
    AudioClipPtr longCue = SineClip("Long", 0.6, 550.0);
};

TEST_F(NullDevice, PlayThenStopIsLoggedAndRewinds) {
    VoiceId v = dev.CreateVoice();
    ASSERT_TRUE(dev.IsValid(v));
    dev.SetClip(v, tone);
    dev.SetVolume(v, 0.7f);
    dev.SetPitch(v, 1.25f);
    dev.Play(v);
    EXPECT_TRUE(dev.IsPlaying(v));
    Run(0.2);
    // Position is measured in clip time, not wall time: 0.2 s at pitch 1.25 covers 0.25 s of the
    // clip.
    EXPECT_NEAR(dev.GetPosition(v), 0.25, 0.02);
    dev.Stop(v);
    EXPECT_FALSE(dev.IsPlaying(v));
    EXPECT_EQ(dev.GetPosition(v), 0.0);

    using K = AudioEventKind;
    // Exactly two entries: a clip that is stopped logs Stop and no End, which is kept for clips
    // that run out.
    EXPECT_EQ(Kinds(), (std::vector<K>{K::Play, K::Stop}));
    const AudioEvent &play = dev.Events()[0];
    EXPECT_EQ(play.clipName, "Tone");
    EXPECT_FLOAT_EQ(play.volume, 0.7f);
    EXPECT_FLOAT_EQ(play.pitch, 1.25f);
    EXPECT_EQ(play.voice, v);
}

TEST_F(NullDevice, PlayWhilePlayingRestartsFromTheBeginning) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.Play(v);
    Run(0.5);
    dev.Play(v);
    EXPECT_NEAR(dev.GetPosition(v), 0.0, 1e-9);
    // Without the restart the clip would have run 0.5 + 0.9 = 1.4 s and ended at 1.0; with it the
    // position is about 0.9.
    Run(0.9);
    EXPECT_TRUE(dev.IsPlaying(v)) << "the restart must give the clip its whole length again";
}

// A clip length in seconds and the pitch it plays at; the expected end is length / pitch, so 1.0 s
// at pitch 2 ends after 0.5 s.
struct EndCase {
    double length;
    float pitch;
};

class NullDeviceEnd : public NullDevice, public ::testing::WithParamInterface<EndCase> {};

TEST_P(NullDeviceEnd, NonLoopingClipStopsPlayingAfterLengthOverPitch) {
    const auto [length, pitch] = GetParam();
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, SineClip("Clip", length, 300.0));
    dev.SetPitch(v, pitch);
    dev.Play(v);
    const double endsAt = length / pitch;
    double t = 0.0;
    // Checks each frame that finishes before the end. The 1e-6 margin matters when the end falls
    // on a frame boundary: a 0.05 s clip is three frames, so two updates run here and the third,
    // below, must end it.
    while (t + kFrame < endsAt - 1e-6) {
        dev.Update(kFrame);
        t += kFrame;
        ASSERT_TRUE(dev.IsPlaying(v)) << "stopped early at t=" << t << ", expected " << endsAt;
    }
    dev.Update(kFrame);
    t += kFrame;
    EXPECT_FALSE(dev.IsPlaying(v)) << "still playing at t=" << t << ", expected " << endsAt;
    EXPECT_EQ(dev.CountEvents(AudioEventKind::End, "Clip"), 1);
    // The logged time may differ from the exact end by up to a frame, since the clock moves in
    // frame steps.
    EXPECT_NEAR(dev.Events().back().time, endsAt, kFrame);
    EXPECT_EQ(dev.GetPosition(v), 0.0);
}

INSTANTIATE_TEST_SUITE_P(LengthsAndPitches, NullDeviceEnd,
                         ::testing::Values(EndCase{1.0, 1.0f}, EndCase{1.0, 2.0f}, EndCase{0.5, 0.5f},
                                           EndCase{2.0, 1.4f}, EndCase{0.05, 1.0f}),
                         [](const auto &inInfo) {
                             // Test names may hold only letters, digits and underscores, so both
                             // values are scaled by 100 to lose the decimal point: 0.5 s at pitch
                             // 0.5 becomes L50cs_pitch50pc. Rows must still give different names
                             // after the cut to int.
                             std::string n = "L" + std::to_string(int(inInfo.param.length * 100)) + "cs_pitch" +
                                             std::to_string(int(inInfo.param.pitch * 100)) + "pc";
                             return n;
                         });

TEST_F(NullDevice, LoopingClipKeepsPlayingUntilLoopIsTurnedOff) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.SetLoop(v, true);
    dev.Play(v);
    // Five full passes and a quarter of the sixth, which leaves the position near 0.25. Wrapping
    // is not an end, so no End event may appear.
    Run(5.25);
    EXPECT_TRUE(dev.IsPlaying(v));
    EXPECT_NEAR(dev.GetPosition(v), 0.25, 0.02) << "the position wraps around the clip";
    EXPECT_EQ(dev.CountEvents(AudioEventKind::End), 0);

    // Unlooped mid-pass, the clip finishes the pass it is in and then ends.
    dev.SetLoop(v, false);
    // From 0.25 this reaches about 0.95, still inside the pass; the 0.1 s after it crosses 1.0 and
    // ends the clip.
    Run(0.7);
    EXPECT_TRUE(dev.IsPlaying(v));
    Run(0.1);
    EXPECT_FALSE(dev.IsPlaying(v));
    EXPECT_EQ(dev.CountEvents(AudioEventKind::End), 1);
}

TEST_F(NullDevice, OneShotsLayerOnTheMainClipAndEndOnTheirOwn) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.SetLoop(v, true);
    dev.Play(v);
    dev.PlayOneShot(v, shortCue);
    dev.PlayOneShot(v, longCue, 0.5f);
    // The same clip again: each call starts a sound of its own and does not restart the earlier
    // one, so the count is 3, and 4 with the main clip.
    dev.PlayOneShot(v, shortCue);
    EXPECT_EQ(dev.ActiveOneShots(v), 3);
    EXPECT_EQ(dev.PlayingSounds().size(), 4u);

    // At 0.4 s both 0.3 s cues are over and the 0.6 s cue remains; at 0.7 s that one is over too.
    Run(0.4);
    EXPECT_EQ(dev.ActiveOneShots(v), 1);
    Run(0.3);
    EXPECT_EQ(dev.ActiveOneShots(v), 0);
    EXPECT_TRUE(dev.IsClipPlaying(v)) << "one-shots ending must not touch the main clip";
    EXPECT_EQ(dev.CountEvents(AudioEventKind::OneShot), 3);
    EXPECT_EQ(dev.CountEvents(AudioEventKind::OneShotEnd, "Short"), 2);
    EXPECT_EQ(dev.CountEvents(AudioEventKind::OneShotEnd, "Long"), 1);
}

TEST_F(NullDevice, AVoiceThatOnlyPlaysAOneShotReportsPlayingUntilItEnds) {
    VoiceId v = dev.CreateVoice();
    dev.PlayOneShot(v, shortCue);
    EXPECT_TRUE(dev.IsPlaying(v));
    EXPECT_FALSE(dev.IsClipPlaying(v));
    // 17 frames, about 0.283 s, is just short of the 0.3 s cue; three more frames bring it to
    // about 0.333 s.
    Run(0.28);
    EXPECT_TRUE(dev.IsPlaying(v));
    Run(0.05);
    EXPECT_FALSE(dev.IsPlaying(v));
}

TEST_F(NullDevice, StopEndsTheMainClipButOneShotsRunOn) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.Play(v);
    dev.PlayOneShot(v, longCue);
    dev.Stop(v);
    EXPECT_FALSE(dev.IsClipPlaying(v));
    EXPECT_TRUE(dev.IsPlaying(v)) << "the one-shot still plays";
    EXPECT_EQ(dev.ActiveOneShots(v), 1);

    dev.StopOneShots(v);
    EXPECT_FALSE(dev.IsPlaying(v));
    // A one-shot that is stopped early logs OneShotCut, while one that runs out logs OneShotEnd.
    EXPECT_EQ(dev.CountEvents(AudioEventKind::OneShotCut, "Long"), 1);
}

TEST_F(NullDevice, SetClipStopsTheMainClipOnly) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.Play(v);
    dev.PlayOneShot(v, longCue);
    // Changing the clip stops the old one but does not start the new one; that takes the Play
    // further down.
    dev.SetClip(v, shortCue);
    EXPECT_FALSE(dev.IsClipPlaying(v));
    EXPECT_EQ(dev.ActiveOneShots(v), 1);
    EXPECT_EQ(dev.GetClip(v), shortCue);
    dev.Play(v);
    EXPECT_EQ(dev.Events().back().clipName, "Short");
}

TEST_F(NullDevice, OneShotsFollowTheVoicePitch) {
    VoiceId v = dev.CreateVoice();
    dev.SetPitch(v, 2.0f);
    dev.PlayOneShot(v, longCue);
    // The one-shot ends at 0.6 / 2 = 0.3 s, between the checks at 0.25 s and about 0.35 s.
    Run(0.25);
    EXPECT_TRUE(dev.IsPlaying(v));
    Run(0.1);
    EXPECT_FALSE(dev.IsPlaying(v)) << "a 0.6 s one-shot at pitch 2 lasts 0.3 s";
}

TEST_F(NullDevice, WhenEveryOneShotIsBusyTheEarliestGivesWay) {
    VoiceId a = dev.CreateVoice(), b = dev.CreateVoice();
    // The longest sound in the test, so if it is the one dropped, the choice went by start order
    // and not by the time left to play.
    auto first = SineClip("First", 2.0, 300.0);
    dev.PlayOneShot(a, first);
    // Starts at 1 because "First" already took one place. Alternating the voices shows that the
    // limit is shared by the whole device and not counted per voice. No time passes between the
    // calls, so the clock alone cannot tell which was earliest.
    for (int i = 1; i < AudioDevice::kMaxOneShots; ++i) dev.PlayOneShot(i % 2 ? b : a, tone);
    EXPECT_EQ(dev.ActiveOneShots(a) + dev.ActiveOneShots(b), AudioDevice::kMaxOneShots);
    EXPECT_EQ(dev.CountEvents(AudioEventKind::OneShotCut), 0);

    dev.PlayOneShot(b, shortCue);
    EXPECT_EQ(dev.ActiveOneShots(a) + dev.ActiveOneShots(b), AudioDevice::kMaxOneShots);
    EXPECT_EQ(dev.CountEvents(AudioEventKind::OneShotCut, "First"), 1);
    for (const auto &s : dev.PlayingSounds()) EXPECT_NE(s.clipName, "First");
}

TEST_F(NullDevice, VolumeAndMuteShapeWhatIsHeardWhileTimeGoesOn) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.SetLoop(v, true);
    dev.Play(v);
    const float full = MixRms(0.2);
    // The clips peak at 0.5, which gives an RMS of about 0.354. Requiring more than 0.3 also keeps
    // the ratios below from dividing by almost nothing.
    ASSERT_GT(full, 0.3f);

    dev.SetVolume(v, 0.5f);
    EXPECT_NEAR(MixRms(0.2) / full, 0.5f, 0.01f);

    const double before = dev.GetPosition(v);
    dev.SetMute(v, true);
    EXPECT_EQ(MixRms(0.2), 0.0f);
    EXPECT_TRUE(dev.IsPlaying(v)) << "muted sources keep playing, silently";
    // Muted mixing still moves the clip, here from about 0.4 to 0.6 s. The clock moves by samples
    // rather than frames, so the tolerance can be tighter than after Run.
    EXPECT_NEAR(dev.GetPosition(v), before + 0.2, 1e-3);
    EXPECT_TRUE(dev.GetMute(v));

    dev.SetMute(v, false);
    EXPECT_NEAR(MixRms(0.2) / full, 0.5f, 0.01f) << "unmuting restores the volume that was set";
}

TEST_F(NullDevice, OneShotsFollowVoiceVolumeAndMuteWhilePlaying) {
    VoiceId v = dev.CreateVoice();
    auto cue = SineClip("Cue", 2.0, 440.0);
    dev.PlayOneShot(v, cue, 1.0f);
    const float full = MixRms(0.2);
    ASSERT_GT(full, 0.3f);

    dev.SetVolume(v, 0.5f); // changed after the one-shot started
    EXPECT_NEAR(MixRms(0.2) / full, 0.5f, 0.01f);

    // Clears the first cue; otherwise both would sound together and the next ratio would not show
    // the scale alone.
    dev.StopOneShots(v);
    dev.PlayOneShot(v, cue, 0.5f);
    EXPECT_NEAR(MixRms(0.2) / full, 0.25f, 0.01f) << "volume scale multiplies the voice volume";
    // The event records the effective volume at the start, voice volume times scale: 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(dev.Events().back().volume, 0.25f);

    dev.SetMute(v, true);
    EXPECT_EQ(MixRms(0.2), 0.0f);
    EXPECT_TRUE(dev.IsPlaying(v));
    // A muted one-shot stays in the list with gain 0 and is not dropped from it.
    ASSERT_EQ(dev.PlayingSounds().size(), 1u);
    EXPECT_EQ(dev.PlayingSounds()[0].gain, 0.0f);
}

TEST_F(NullDevice, ListenerGainScalesTheWholeMix) {
    VoiceId a = dev.CreateVoice(), b = dev.CreateVoice();
    dev.SetClip(a, tone);
    dev.SetLoop(a, true);
    dev.Play(a);
    // A one-shot on a second voice, so the gain is tested on both kinds of sound at once. It lasts
    // 2 s, longer than the 0.8 s mixed in this test, so the last ratio still compares the same two
    // sounds.
    dev.PlayOneShot(b, SineClip("Cue", 2.0, 660.0));
    const float full = MixRms(0.2);

    dev.SetListenerGain(0.25f);
    EXPECT_NEAR(MixRms(0.2) / full, 0.25f, 0.01f);
    for (const auto &s : dev.PlayingSounds()) EXPECT_FLOAT_EQ(s.gain, 0.25f);

    dev.SetListenerGain(0.0f); // "MuteSound": everything silent, everything still playing
    EXPECT_EQ(MixRms(0.2), 0.0f);
    EXPECT_TRUE(dev.IsPlaying(a));
    EXPECT_TRUE(dev.IsPlaying(b));

    dev.SetListenerGain(1.0f);
    EXPECT_NEAR(MixRms(0.2) / full, 1.0f, 0.01f);
}

TEST_F(NullDevice, OutOfRangeValuesAreClampedAndNaNIsIgnored) {
    VoiceId v = dev.CreateVoice();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One input goes to all three setters, followed by what each getter must then return. Volume
    // and listener gain are held to 0..1 and pitch to its own range, so 2.0 is clamped for the
    // first two but kept as a pitch.
    struct Case {
        float in;
        float volume, pitch, listener;
    };
    // Each row is applied after the previous one: NaN must leave the previous value.
    const Case cases[] = {
        {2.0f, 1.0f, 2.0f, 1.0f},
        {-1.0f, 0.0f, AudioDevice::kMinPitch, 0.0f},
        {0.5f, 0.5f, 0.5f, 0.5f},
        {nan, 0.5f, 0.5f, 0.5f},
        {100.0f, 1.0f, AudioDevice::kMaxPitch, 1.0f},
        {0.0f, 0.0f, AudioDevice::kMinPitch, 0.0f},
    };
    for (const Case &c : cases) {
        dev.SetVolume(v, c.in);
        dev.SetPitch(v, c.in);
        dev.SetListenerGain(c.in);
        EXPECT_EQ(dev.GetVolume(v), c.volume) << "in " << c.in;
        EXPECT_EQ(dev.GetPitch(v), c.pitch) << "in " << c.in;
        EXPECT_EQ(dev.GetListenerGain(), c.listener) << "in " << c.in;
    }
}

TEST_F(NullDevice, PauseHoldsTheClipAndItsOneShotsUntilUnpause) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.Play(v);
    dev.PlayOneShot(v, shortCue);
    Run(0.1);
    dev.Pause(v);
    EXPECT_TRUE(dev.IsPaused(v));
    EXPECT_FALSE(dev.IsPlaying(v));
    const double held = dev.GetPosition(v);
    // Longer than what is left of both the clip and the cue, so either would have ended if the
    // pause let time reach it.
    Run(2.0);
    EXPECT_DOUBLE_EQ(dev.GetPosition(v), held);
    EXPECT_EQ(dev.ActiveOneShots(v), 1) << "a paused one-shot does not run out";
    EXPECT_EQ(MixRms(0.1), 0.0f);

    dev.PlayOneShot(v, shortCue); // asked for while paused: waits with the rest
    Run(0.5);
    EXPECT_EQ(dev.ActiveOneShots(v), 2);

    dev.Unpause(v);
    EXPECT_TRUE(dev.IsPlaying(v));
    // The first cue has about 0.2 s left and the one requested during the pause its full 0.3 s, so
    // both are over after 0.35 s.
    Run(0.35);
    EXPECT_EQ(dev.ActiveOneShots(v), 0);
    EXPECT_NEAR(dev.GetPosition(v), held + 0.35, 0.02);
    using K = AudioEventKind;
    EXPECT_EQ(dev.CountEvents(K::Pause), 1);
    EXPECT_EQ(dev.CountEvents(K::Unpause), 1);
}

TEST_F(NullDevice, PausingAVoiceThatPlaysNothingDoesNothing) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    // The voice has a clip but nothing is sounding. If this set the paused state, the one-shot
    // below would be held, as in the test above.
    dev.Pause(v);
    EXPECT_FALSE(dev.IsPaused(v));
    dev.PlayOneShot(v, shortCue);
    EXPECT_TRUE(dev.IsPlaying(v)) << "a stray Pause must not hold later sounds";
}

TEST_F(NullDevice, StoppingEverythingAPausedVoiceHoldsEndsThePause) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.Play(v);
    dev.Pause(v);
    // Removes the last sound the pause was holding, so the pause goes with it and the next
    // one-shot starts at once.
    dev.Stop(v);
    EXPECT_FALSE(dev.IsPaused(v));
    dev.PlayOneShot(v, shortCue);
    EXPECT_TRUE(dev.IsPlaying(v));
}

TEST_F(NullDevice, PlayOnAPausedVoiceRestartsAndReleasesIt) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.Play(v);
    Run(0.5);
    dev.Pause(v);
    // Play is not Unpause: it drops the pause and starts again from 0, not from the held 0.5 s.
    dev.Play(v);
    EXPECT_FALSE(dev.IsPaused(v));
    EXPECT_TRUE(dev.IsPlaying(v));
    EXPECT_NEAR(dev.GetPosition(v), 0.0, 1e-9);
}

TEST_F(NullDevice, PauseAllFreezesTimeWithoutChangingAnyVoice) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.Play(v);
    dev.PlayOneShot(v, shortCue);
    Run(0.1);
    dev.PauseAll();
    const double held = dev.GetPosition(v);
    const double clock = dev.Time();
    // The device is held as a whole, so even Time() stands still, while each voice keeps its own
    // state: playing and not paused.
    Run(3.0);
    EXPECT_DOUBLE_EQ(dev.GetPosition(v), held);
    EXPECT_DOUBLE_EQ(dev.Time(), clock);
    EXPECT_TRUE(dev.IsPlaying(v)) << "focus loss holds sounds, it does not stop them";
    EXPECT_FALSE(dev.IsPaused(v));
    EXPECT_EQ(MixRms(0.1), 0.0f);

    dev.ResumeAll();
    // The cue had played 0.1 s before the hold, so 0.3 s more takes it past its end. The mix made
    // during the hold must not have moved the position either.
    Run(0.3);
    EXPECT_NEAR(dev.GetPosition(v), held + 0.3, 0.02);
    EXPECT_EQ(dev.ActiveOneShots(v), 0);
}

TEST_F(NullDevice, DestroyedVoiceHandlesGoStale) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.SetVolume(v, 0.3f);
    dev.Play(v);
    dev.PlayOneShot(v, longCue);
    dev.DestroyVoice(v);
    EXPECT_FALSE(dev.IsValid(v));
    EXPECT_EQ(dev.VoiceCount(), 0);
    EXPECT_EQ(dev.PlayingSounds().size(), 0u) << "destroying a voice silences its one-shots too";
    EXPECT_EQ(dev.CountEvents(AudioEventKind::OneShotCut, "Long"), 1);

    // The slot is reused; the old handle must not reach the new voice.
    VoiceId w = dev.CreateVoice();
    EXPECT_EQ(w.index, v.index);
    // The generation tells two users of one slot apart: the index alone would let v reach w.
    EXPECT_NE(w.generation, v.generation);
    // Gives w something to play, so a Play through the stale handle that got through would show in
    // IsPlaying(w).
    dev.SetClip(w, shortCue);
    dev.Play(v);
    dev.SetVolume(v, 0.9f);
    dev.PlayOneShot(v, tone);
    dev.DestroyVoice(v);
    EXPECT_TRUE(dev.IsValid(w));
    EXPECT_FALSE(dev.IsPlaying(w));
    // A reused slot starts from the default volume, with neither the 0.3 of the destroyed voice
    // nor the 0.9 sent through its handle.
    EXPECT_EQ(dev.GetVolume(w), 1.0f);
    EXPECT_EQ(dev.ActiveOneShots(w), 0);

    // Getters on stale and null handles give defaults.
    for (VoiceId h : {v, VoiceId{}}) {
        EXPECT_FALSE(dev.IsPlaying(h));
        EXPECT_EQ(dev.GetClip(h), nullptr);
        EXPECT_EQ(dev.GetVolume(h), 0.0f);
        EXPECT_EQ(dev.GetPitch(h), 1.0f);
        EXPECT_EQ(dev.GetPosition(h), 0.0);
    }
}

TEST_F(NullDevice, VoiceLimitGivesANullHandleAndOneWarning) {
    for (int i = 0; i < AudioDevice::kMaxVoices; ++i) ASSERT_TRUE(dev.CreateVoice()) << i;
    // Opened after the slots are filled, so it counts just the warning from the one failing call.
    LogCapture log;
    EXPECT_FALSE(dev.CreateVoice());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(dev.VoiceCount(), AudioDevice::kMaxVoices);
}

TEST_F(NullDevice, PlayWithoutAClipDoesNothing) {
    VoiceId v = dev.CreateVoice();
    dev.Play(v);
    EXPECT_FALSE(dev.IsPlaying(v));
    EXPECT_TRUE(dev.Events().empty());
}

TEST_F(NullDevice, SetPositionSeeksOnlyAPlayingClip) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.SetPosition(v, 0.5);
    EXPECT_EQ(dev.GetPosition(v), 0.0);
    dev.Play(v);
    dev.SetPosition(v, 0.9);
    EXPECT_NEAR(dev.GetPosition(v), 0.9, 1e-9);
    // From 0.9 this runs seven frames, about 0.117 s, and passes the end at 1.0.
    Run(0.11);
    EXPECT_FALSE(dev.IsPlaying(v));
    dev.Play(v);
    dev.SetPosition(v, 5.0); // past the end: ignored
    EXPECT_EQ(dev.GetPosition(v), 0.0);
}

TEST_F(NullDevice, MixingAndUpdatingKeepOneClock) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, tone);
    dev.Play(v);
    // Mixing moves the position by exact samples, hence the tight 1e-6. The three steps add up to
    // 0.5 + 0.45 + 0.1 = 1.05 s, so the clip ends inside the last mix, and the clock runs on past
    // it.
    MixRms(0.5);
    EXPECT_NEAR(dev.GetPosition(v), 0.5, 1e-6);
    Run(0.45);
    EXPECT_TRUE(dev.IsPlaying(v));
    MixRms(0.1);
    EXPECT_FALSE(dev.IsPlaying(v));
    EXPECT_NEAR(dev.Time(), 1.05, 0.02);
}

TEST_F(NullDevice, TheMixIsTheClipResampledByPitch) {
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, SineClip("A", 1.0, 200.0));
    dev.SetLoop(v, true);
    dev.SetPitch(v, 1.5f);
    dev.Play(v);
    std::vector<float> mix(kAudioSampleRate / 2);
    dev.RenderMix(mix);
    // 200 Hz at pitch 1.5 must be heard as 300 Hz.
    EXPECT_NEAR(eng::test::FundamentalHz(mix, kAudioSampleRate, 50.0, 1000.0), 300.0, 1.5);
    // Resampling must leave the level alone: a sine with a peak of 0.5 has an RMS of 0.5 /
    // sqrt(2), about 0.354.
    EXPECT_NEAR(Rms(mix), 0.5f / std::sqrt(2.0f), 0.01f);
}

} // namespace
