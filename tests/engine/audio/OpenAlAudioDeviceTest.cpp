// The OpenAL device against a real OpenAL Soft mixer, on its "null" driver (no sound card needed). The
// mixer runs in real time on its own thread, so these tests wait by the wall clock, with generous
// limits: they check what happens, never how fast.
//
// OpenAL Soft picks its driver when first used, so the driver is set before any test touches OpenAL;
// the capture tests, which need another driver, run in child processes (OpenAlCaptureTest.cpp).
#include "engine/audio/openal/OpenAlAudioDevice.h"

#include "AudioTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>


using namespace eng;
using namespace std::chrono_literals;
using eng::test::SineClip;

namespace {

// Each test opens its own device and closes it when gtest destroys the fixture. That must happen
// before the next SetUp, because a second device cannot open while one is open.
class OpenAl : public ::testing::Test {
protected:
    // Runs once, before the first test's SetUp. The last argument of setenv overwrites a value
    // already in the environment, and clearing ALSOFT_CONF keeps a configuration file named there
    // from changing the setup.
    static void SetUpTestSuite() {
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("ALSOFT_CONF");
    }
    void SetUp() override {
        std::string why;
        dev = OpenAlAudioDevice::Open(why);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use dev
        // without checking it.
        ASSERT_TRUE(dev) << "OpenAL Soft's null driver did not open: " << why;
    }

    // Updates like a frame loop until inDone holds; false if inLimit passes first.
    template <class F> bool WaitUntil(F &&inDone, std::chrono::duration<double> inLimit = 5s) {
        // A steady clock, so a change of the system time cannot shorten or stretch the limit.
        const auto end = std::chrono::steady_clock::now() + inLimit;
        while (!inDone()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // The step matches the 5 ms sleep, so device time roughly follows real time. Tests
            // that must see the state before an Update cannot wait with this helper.
            dev->Update(1.0f / 200.0f);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Declared before the clips, so it is destroyed after the fixture has let go of them.
    std::unique_ptr<OpenAlAudioDevice> dev;
    AudioClipPtr shortClip = SineClip("Short", 0.15, 440.0);
    AudioClipPtr longClip = SineClip("Long", 5.0, 220.0);
};

TEST_F(OpenAl, OnlyOneDeviceOpensAndTheFactoryFallsBackWithOneWarning) {
    EXPECT_EQ(dev->Backend(), AudioBackend::OpenAl);
    EXPECT_FALSE(dev->DeviceName().empty());
    {
        // Scoped so that the capture and the fallback device are gone before the first device is
        // closed.
        LogCapture log;
        auto second = CreateAudioDevice(true);
        EXPECT_EQ(second->Backend(), AudioBackend::Null);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("already open"));
    }
    dev.reset();
    std::string why;
    // The device opened here is a temporary and closes again within this statement.
    EXPECT_TRUE(OpenAlAudioDevice::Open(why)) << "closing the first device frees the way: " << why;
    auto null = CreateAudioDevice(false);
    EXPECT_EQ(null->Backend(), AudioBackend::Null);
}

TEST_F(OpenAl, TheGameRefusesTheNullDriverAndRunsSilentWithoutAWarning) {
    // The fixture's device must go first, or the factory would fall back because one is already
    // open, with a warning, and not because of the driver.
    dev.reset();
    LogCapture log;
    auto game = CreateAudioDevice(true);
    EXPECT_EQ(game->Backend(), AudioBackend::Null) << "a mixer nobody hears is not opened for the game";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the null driver is what its user asked for";
    EXPECT_TRUE(log.Contains("No Output"));
    bool refused = false;
    std::string why;
    // Passing the second argument makes Open turn down the null driver and report that through it;
    // the call without it, below and in SetUp, accepts the same driver.
    EXPECT_FALSE(OpenAlAudioDevice::Open(why, &refused));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(OpenAlAudioDevice::Open(why)) << "refusing it left nothing open: " << why;
}

TEST_F(OpenAl, AClipPlaysThenStopsByItself) {
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, shortClip);
    const auto start = std::chrono::steady_clock::now();
    dev->Play(v);
    EXPECT_TRUE(dev->IsPlaying(v));
    ASSERT_TRUE(WaitUntil([&] { return !dev->IsPlaying(v); }));
    // The bound is below the clip's 0.15 s to leave slack for the mixer's timing, yet high enough
    // to catch a clip that ends at once.
    EXPECT_GT(std::chrono::steady_clock::now() - start, 100ms) << "a 0.15 s clip cannot end at once";
    EXPECT_EQ(dev->GetPosition(v), 0.0);
}

TEST_F(OpenAl, ALoopKeepsPlayingAndItsPositionStaysInTheClip) {
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, shortClip);
    dev->SetLoop(v, true);
    dev->Play(v);
    // More than three passes of the 0.15 s clip, without a single Update: the loop must not depend
    // on the frame loop.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(dev->IsPlaying(v));
    const double p = dev->GetPosition(v);
    EXPECT_GE(p, 0.0);
    EXPECT_LT(p, shortClip->Length());
    dev->SetLoop(v, false);
    EXPECT_TRUE(WaitUntil([&] { return !dev->IsPlaying(v); })) << "unlooped, it ends after the pass";
}

TEST_F(OpenAl, OneShotsLayerOutliveStopAndTheirSourcesComeBackOnUpdate) {
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, longClip);
    dev->SetLoop(v, true);
    dev->Play(v);
    for (int i = 0; i < 3; ++i) dev->PlayOneShot(v, shortClip, 0.5f);
    // Two different counts: ActiveOneShots is what still sounds on this voice, BusyOneShotSources
    // is what the device has not yet taken back. They agree here and part further down.
    EXPECT_EQ(dev->ActiveOneShots(v), 3);
    EXPECT_EQ(dev->BusyOneShotSources(), 3);

    dev->Stop(v);
    EXPECT_FALSE(dev->IsClipPlaying(v));
    EXPECT_TRUE(dev->IsPlaying(v)) << "one-shots keep the voice playing after Stop";

    // Finished one-shots stop counting at once; their sources return at the next Update.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (dev->ActiveOneShots(v) > 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(dev->ActiveOneShots(v), 0);
    EXPECT_FALSE(dev->IsPlaying(v));
    // The wait above sleeps without calling Update, which is why the three sources are still
    // taken. WaitUntil would have returned them and hidden this state.
    EXPECT_EQ(dev->BusyOneShotSources(), 3);
    dev->Update(1.0f / 60.0f);
    EXPECT_EQ(dev->BusyOneShotSources(), 0);
}

TEST_F(OpenAl, WhenThePoolIsFullTheEarliestOneShotGivesWay) {
    VoiceId a = dev->CreateVoice(), b = dev->CreateVoice();
    dev->PlayOneShot(a, longClip);
    // Fills the rest of the pool with 5 s clips, so no place comes free by itself before the extra
    // one-shot is asked for.
    for (int i = 1; i < AudioDevice::kMaxOneShots; ++i) dev->PlayOneShot(b, longClip);
    EXPECT_EQ(dev->ActiveOneShots(a), 1);
    dev->PlayOneShot(b, shortClip);
    EXPECT_EQ(dev->ActiveOneShots(a), 0) << "the first one-shot was the one to go";
    // Voice b held one less than the limit and gained the new one, while a lost its single
    // one-shot; the pool stays exactly full.
    EXPECT_EQ(dev->ActiveOneShots(b), AudioDevice::kMaxOneShots);
    EXPECT_EQ(dev->BusyOneShotSources(), AudioDevice::kMaxOneShots);
}

TEST_F(OpenAl, PauseHoldsPositionAndUnpauseGoesOn) {
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, longClip);
    dev->Play(v);
    dev->PlayOneShot(v, shortClip);
    // The 0.15 s one-shot has roughly 0.1 s left after this, so the 300 ms pause below would
    // outlast it if it kept running.
    std::this_thread::sleep_for(50ms);
    dev->Pause(v);
    EXPECT_FALSE(dev->IsPlaying(v));
    const double held = dev->GetPosition(v);
    std::this_thread::sleep_for(300ms);
    EXPECT_DOUBLE_EQ(dev->GetPosition(v), held);
    EXPECT_EQ(dev->ActiveOneShots(v), 1) << "a held one-shot must not run out while paused";

    dev->Unpause(v);
    EXPECT_TRUE(dev->IsPlaying(v));
    // Asks for progress beyond the held position, since IsPlaying alone would not show that the
    // mixer moves again.
    EXPECT_TRUE(WaitUntil([&] { return dev->GetPosition(v) > held + 0.05; }));
    EXPECT_TRUE(WaitUntil([&] { return dev->ActiveOneShots(v) == 0; }));
}

TEST_F(OpenAl, PauseAllHoldsTheMixerAndKeepsVoicesPlaying) {
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, longClip);
    dev->Play(v);
    std::this_thread::sleep_for(50ms);
    dev->PauseAll();
    std::this_thread::sleep_for(50ms); // let a mix already under way finish
    const double held = dev->GetPosition(v);
    std::this_thread::sleep_for(300ms);
    // Compared with a tolerance, unlike after Pause, because the mixer as a whole is held here and
    // not the voice; the voice goes on reporting that it plays.
    EXPECT_NEAR(dev->GetPosition(v), held, 1e-6);
    EXPECT_TRUE(dev->IsPlaying(v));
    dev->ResumeAll();
    EXPECT_TRUE(WaitUntil([&] { return dev->GetPosition(v) > held + 0.05; }));
}

TEST_F(OpenAl, MuteAndPitchKeepTheVoicePlaying) {
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, longClip);
    dev->SetMute(v, true);
    dev->SetPitch(v, 1.4f);
    dev->Play(v);
    // A muted voice must still advance, so silence may not be made by stopping or pausing it.
    EXPECT_TRUE(WaitUntil([&] { return dev->GetPosition(v) > 0.1; }));
    EXPECT_TRUE(dev->IsPlaying(v));
    EXPECT_FLOAT_EQ(dev->GetPitch(v), 1.4f);
}

TEST_F(OpenAl, DestroyedVoicesGoStaleAndTheirSlotIsReused) {
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, longClip);
    dev->Play(v);
    dev->PlayOneShot(v, longClip);
    dev->DestroyVoice(v);
    EXPECT_FALSE(dev->IsValid(v));
    // Destroying the voice gives its one-shot source back at once, without waiting for an Update.
    EXPECT_EQ(dev->BusyOneShotSources(), 0);
    VoiceId w = dev->CreateVoice();
    EXPECT_EQ(w.index, v.index);
    dev->SetClip(v, shortClip);
    dev->Play(v);
    EXPECT_FALSE(dev->IsPlaying(w));
    // Together with IsPlaying this shows that neither SetClip nor Play through the old handle
    // reached the new voice in the same slot.
    EXPECT_EQ(dev->GetClip(w), nullptr);
}

TEST_F(OpenAl, VoicesShareAClipsBufferAndADeadClipsBufferIsFreed) {
    VoiceId a = dev->CreateVoice(), b = dev->CreateVoice();
    dev->SetClip(a, shortClip);
    dev->SetClip(b, shortClip);
    dev->PlayOneShot(b, shortClip);
    // Three uses of one clip, two as main clip and one as one-shot, share a single buffer.
    EXPECT_EQ(dev->BufferCount(), 1);

    {
        AudioClipPtr temporary = SineClip("Temporary", 0.1, 300.0);
        dev->SetClip(a, temporary);
        EXPECT_EQ(dev->BufferCount(), 2);
        // Takes the clip off the voice before the scope ends; otherwise the voice would still
        // refer to it and its buffer could not be freed.
        dev->SetClip(a, nullptr);
    } // the last reference to "Temporary" is gone
    dev->SetClip(a, longClip); // the next upload frees the dead clip's buffer
    // "Short" and "Long" remain. Had the buffer of "Temporary" been kept, the count would be 3.
    EXPECT_EQ(dev->BufferCount(), 2);
    dev->Play(a);
    EXPECT_TRUE(dev->IsPlaying(a));
}

TEST_F(OpenAl, UpdateAllocatesNothingWhileSoundsStartAndFinish) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < 16; ++i) {
        voices.push_back(dev->CreateVoice());
        dev->SetClip(voices.back(), longClip);
        dev->SetLoop(voices.back(), true);
        dev->Play(voices.back());
    }
    for (int i = 0; i < 8; ++i) dev->PlayOneShot(voices[size_t(i)], shortClip);
    // No Update runs during this sleep, so all eight finished sources are left to be collected
    // inside the counted loop below.
    std::this_thread::sleep_for(400ms); // the one-shots finish; Update gives their sources back

    {
        // Counting starts after the voices, clips and one-shots are set up, so that their
        // allocations are left out.
        eng::test::AllocationCounter counter;
        for (int frame = 0; frame < 100; ++frame) {
            dev->Update(1.0f / 60.0f);
            for (VoiceId v : voices) (void)dev->IsPlaying(v);
        }
        EXPECT_EQ(counter.Count(), 0u);
    }
    // Confirms that the counted loop really did the work of taking the sources back, and did not
    // merely run idle frames.
    EXPECT_EQ(dev->BusyOneShotSources(), 0);
}

// A clip read in pieces from memory, counting what was read, standing in for a song on disk.
class CountingStream final : public AudioStream {
public:
    explicit CountingStream(std::vector<int16_t> inFrames) : mFrames(std::move(inFrames)) {}
    // Returns how many frames it copied: fewer than asked for near the end, and 0 from the end on.
    // With 1000 frames, a read of 256 starting at 900 gives 100.
    size_t Read(size_t inFirst, std::span<int16_t> outFrames) const override {
        const size_t n = inFirst >= mFrames.size() ? 0 : std::min(outFrames.size(), mFrames.size() - inFirst);
        std::copy_n(mFrames.begin() + ptrdiff_t(inFirst), n, outFrames.begin());
        read += n;
        return n;
    }
    // Mutable because Read is const. It adds up the frames delivered over all passes and is never
    // reset, so tests compare it with multiples of the song's length or with an earlier reading.
    mutable size_t read = 0;

private:
    std::vector<int16_t> mFrames;
};

// Makes a held sine, copies its samples into a CountingStream and wraps that in a streamed clip of
// the same length. The stream is shared with the caller, who can read the counter while the clip
// plays.
AudioClipPtr StreamedSine(double inSeconds, std::shared_ptr<CountingStream> &outStream) {
    AudioClipPtr held = SineClip("Song", inSeconds, 330.0);
    outStream = std::make_shared<CountingStream>(std::vector<int16_t>(held->Samples().begin(), held->Samples().end()));
    return AudioClip::CreateStreamed("Song", kAudioSampleRate, size_t(held->FrameCount()), outStream);
}

TEST_F(OpenAl, AStreamedClipPlaysThroughItsQueueLoopsAndEnds) {
    std::shared_ptr<CountingStream> stream;
    // About two queues' worth: it can only play through if Update refills the queue.
    const double seconds = 2.0 * OpenAlAudioDevice::kStreamBuffers * OpenAlAudioDevice::kStreamFrames / kAudioSampleRate;
    AudioClipPtr song = StreamedSine(seconds, stream);
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, song);
    dev->Play(v);
    EXPECT_TRUE(dev->IsPlaying(v));
    // No Update has run since Play, so what has been read so far can be at most one full queue.
    EXPECT_LE(stream->read, OpenAlAudioDevice::kStreamBuffers * OpenAlAudioDevice::kStreamFrames)
        << "only the queue is read ahead";
    EXPECT_FALSE(song->HasSamples()) << "never held whole";
    const double queueSeconds = double(OpenAlAudioDevice::kStreamBuffers * OpenAlAudioDevice::kStreamFrames) / kAudioSampleRate;
    // A position beyond one queue's length can be reached only with refilled buffers.
    ASSERT_TRUE(WaitUntil([&] { return dev->GetPosition(v) > queueSeconds * 1.2; }))
        << "the song plays on past what was first queued";
    EXPECT_TRUE(WaitUntil([&] { return !dev->IsPlaying(v); })) << "and ends at its end";
    EXPECT_GE(stream->read, size_t(song->FrameCount()));

    // Looping, it wraps to the start and goes on; the position stays within the song.
    dev->SetLoop(v, true);
    dev->Play(v);
    // The first play read the song once. Passing twice its length plus 1000 means the looping play
    // has read it all and gone on from the start. Reads are paced by real-time playback, hence the
    // longer limit.
    EXPECT_TRUE(WaitUntil([&] { return stream->read > size_t(song->FrameCount()) * 2 + 1000; }, 8s));
    EXPECT_TRUE(dev->IsPlaying(v));
    EXPECT_LT(dev->GetPosition(v), song->Length());
    // A seek restarts the stream there; a stop ends it.
    dev->SetPosition(v, 0.5);
    // The mixer keeps running between the seek and this query, so the position may already be a
    // little past 0.5.
    EXPECT_NEAR(dev->GetPosition(v), 0.5, 0.05);
    dev->Stop(v);
    EXPECT_FALSE(dev->IsPlaying(v));
    EXPECT_FALSE(song->HasSamples());
}

TEST_F(OpenAl, AStreamThatRanDryInAStallGoesOn) {
    std::shared_ptr<CountingStream> stream;
    AudioClipPtr song = StreamedSine(3.0, stream);
    VoiceId v = dev->CreateVoice();
    dev->SetClip(v, song);
    dev->Play(v);
    // Well short of the 3 s song, so the silence comes from an empty queue and not from the end.
    // OpenAL stops a source that uses up its queue, so IsPlaying cannot rely on the source's state
    // alone.
    std::this_thread::sleep_for(1200ms);  // a long level load: no Update, the queue runs dry
    EXPECT_TRUE(dev->IsPlaying(v)) << "a stall is not the end of the song";
    const size_t before = stream->read;
    // More than one buffer's worth of new frames shows that the Updates in WaitUntil keep
    // refilling and playing the queue after the stall.
    ASSERT_TRUE(WaitUntil([&] { return stream->read > before + OpenAlAudioDevice::kStreamFrames; }));
    EXPECT_TRUE(dev->IsPlaying(v));
}

} // namespace
