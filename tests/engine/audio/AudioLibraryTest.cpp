// Scenes name their sounds; the library must hand back one shared clip per name and make it only once,
// from the recipe registered for the name.
#include "engine/audio/AudioLibrary.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

int sRendered = 0;

// A short decaying tone whose pitch follows the name's length and whose noise follows the seed.
std::vector<float> Blip(std::string_view inName, uint32_t inSeed) {
    ++sRendered;
    std::vector<float> s(kAudioSampleRate / 10);
    uint32_t noise = inSeed;
    for (size_t i = 0; i < s.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double t = double(i) / kAudioSampleRate;
        s[i] = float(std::sin(2.0 * M_PI * 200.0 * double(inName.size()) * t) * std::exp(-20.0 * t)) +
               0.01f * float(int32_t(noise)) / 2147483648.0f;
    }
    return s;
}

class AudioLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Synth::Register({"TestBlip", SynthClipKind::Cue, false}, &Blip);
        Synth::Register({"TestLongBlip", SynthClipKind::Cue, false}, &Blip);
    }
};

TEST_F(AudioLibraryTest, MakesEachClipOnceAndSharesIt) {
    AudioLibrary lib;
    sRendered = 0;
    EXPECT_FALSE(lib.IsCached("TestBlip"));
    AudioClipPtr a = lib.Get("TestBlip");
    ASSERT_TRUE(a);
    EXPECT_TRUE(lib.IsCached("TestBlip"));
    EXPECT_EQ(lib.Get("TestBlip"), a) << "the same object, not an equal copy";
    EXPECT_EQ(a->Name(), "TestBlip");
    EXPECT_EQ(sRendered, 1);

    // Another library with the same seed makes equal samples in an object of its own.
    AudioLibrary other;
    AudioClipPtr b = other.Get("TestBlip");
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::equal(a->Samples().begin(), a->Samples().end(), b->Samples().begin(), b->Samples().end()));
    // And one with another seed other samples.
    AudioClipPtr c = AudioLibrary(1234).Get("TestBlip");
    EXPECT_FALSE(std::equal(a->Samples().begin(), a->Samples().end(), c->Samples().begin(), c->Samples().end()));
}

TEST_F(AudioLibraryTest, UnknownNamesGiveNullAndOneWarningEach) {
    AudioLibrary lib;
    LogCapture log;
    EXPECT_EQ(lib.Get("TestBlipp"), nullptr);
    EXPECT_EQ(lib.Get("TestBlipp"), nullptr);
    EXPECT_EQ(lib.Get(""), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("TestBlipp"));
    EXPECT_FALSE(lib.IsCached("TestBlipp"));
}

TEST_F(AudioLibraryTest, ClearingTheCacheLeavesClipsInUseIntact) {
    AudioLibrary lib;
    AudioClipPtr held = lib.Get("TestLongBlip");
    const std::vector<int16_t> copy(held->Samples().begin(), held->Samples().end());
    lib.Clear();
    EXPECT_FALSE(lib.IsCached("TestLongBlip"));
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), held->Samples().begin(), held->Samples().end()));
    AudioClipPtr again = lib.Get("TestLongBlip");
    EXPECT_NE(again, held) << "made again after a clear";
}

TEST_F(AudioLibraryTest, PreloadMakesEveryCatalogueClip) {
    AudioLibrary lib;
    lib.PreloadAll();
    ASSERT_GE(AudioLibrary::Names().size(), 2u);
    for (const SynthClipInfo &info : AudioLibrary::Names()) {
        EXPECT_TRUE(lib.IsCached(info.name)) << info.name;
        EXPECT_TRUE(lib.Has(info.name));
    }
    EXPECT_FALSE(lib.Has("Nothing"));
}

TEST_F(AudioLibraryTest, ClipsAreNormalizedToTheirKindsPeak) {
    const AudioClipPtr cue = Synth::Render("TestBlip");
    float peak = 0.0f;
    for (int16_t v : cue->Samples()) peak = std::max(peak, std::fabs(v / 32768.0f));
    EXPECT_NEAR(peak, 0.89f, 0.01f) << "a cue's peak";
    Synth::Register({"TestBlipLoop", SynthClipKind::Music, true}, &Blip);
    const AudioClipPtr loop = Synth::Render("TestBlipLoop");
    peak = 0.0f;
    for (int16_t v : loop->Samples()) peak = std::max(peak, std::fabs(v / 32768.0f));
    EXPECT_NEAR(peak, 0.79f, 0.01f) << "a music loop's peak";
    ASSERT_NE(Synth::Find("TestBlipLoop"), nullptr);
    EXPECT_TRUE(Synth::Find("TestBlipLoop")->loop);
}

} // namespace
