// The synthesized clips are the game's only sound assets, so they are checked like assets: audible,
// never clipping, loops without a click at the wrap, the engine hum at the pitch the bike expects, and
// the same samples for the same seed.
#include "game/art/sound/Recipes.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/Synth.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <set>

using namespace eng;
using eng::test::FundamentalHz;
using eng::test::Peak;
using eng::test::Rms;
using eng::test::ToFloat;
using eng::test::WrapJumpRatio;

namespace {

// Synthesis takes a while in a sanitizer build; make each clip once for the whole program.
const std::vector<float> &Samples(std::string_view inName) {
    // The transparent std::less<> lets find take the string_view without building a string first.
    // Map nodes stay where they are as later clips are added, so a test may hold one returned
    // reference while it asks for another clip. A name that yields no clip is cached as an empty
    // vector.
    static std::map<std::string, std::vector<float>, std::less<>> cache;
    auto it = cache.find(inName);
    if (it == cache.end()) {
        AudioClipPtr clip = Synth::Render(inName);
        it = cache.emplace(std::string(inName), clip ? ToFloat(*clip) : std::vector<float>{}).first;
    }
    return it->second;
}

// Times are in seconds from the start of the clip. The end is cut to the clip's length, but the
// start is not, so inFrom must lie inside the clip.
std::span<const float> Window(std::span<const float> inSamples, double inFrom, double inTo) {
    const size_t a = size_t(inFrom * kAudioSampleRate), b = size_t(inTo * kAudioSampleRate);
    return inSamples.subspan(a, std::min(b, inSamples.size()) - a);
}

// Fraction of the energy left after a one-pole low-pass at inHz (a crude band split).
double LowShare(std::span<const float> inSamples, double inHz) {
    // The filter moves y towards the input by the share a on each sample. For 200 Hz at 44100
    // samples a second, a is 1 - exp(-0.0285), about 0.028.
    const double a = 1.0 - std::exp(-2.0 * M_PI * inHz / kAudioSampleRate);
    double y = 0.0, low = 0.0, all = 0.0;
    for (float x : inSamples) {
        y += a * (x - y);
        low += y * y;
        all += double(x) * x;
    }
    return all > 0.0 ? low / all : 0.0;
}

// Measures what the same low-pass leaves over, x - y. The two shares need not add up to 1: the
// cross term 2y(x - y) is part of the total energy but of neither share.
double HighShare(std::span<const float> inSamples, double inHz) {
    const double a = 1.0 - std::exp(-2.0 * M_PI * inHz / kAudioSampleRate);
    double y = 0.0, high = 0.0, all = 0.0;
    for (float x : inSamples) {
        y += a * (x - y);
        high += (x - y) * (x - y);
        all += double(x) * x;
    }
    return all > 0.0 ? high / all : 0.0;
}

// |DFT| at bin k of the whole buffer, normalized to a sine's amplitude.
double BinAmplitude(std::span<const float> inSamples, size_t inBin) {
    std::complex<double> sum = 0.0;
    // Bin k turns k whole cycles over the buffer, so its frequency is k * rate / size. A sine of
    // amplitude A that fits the buffer exactly sums to A * size / 2, which the factor 2 / size
    // below turns back into A.
    const double w = -2.0 * M_PI * double(inBin) / double(inSamples.size());
    for (size_t i = 0; i < inSamples.size(); ++i) sum += double(inSamples[i]) * std::polar(1.0, w * double(i));
    return 2.0 * std::abs(sum) / double(inSamples.size());
}

class EveryClip : public ::testing::TestWithParam<SynthClipInfo> {};

TEST_P(EveryClip, IsAudibleAndNeverClips) {
    const SynthClipInfo info = GetParam();
    const auto &s = Samples(info.name);
    ASSERT_FALSE(s.empty());
    const float floor = info.kind == SynthClipKind::Cue ? 0.03f : 0.08f;
    EXPECT_GT(Rms(s), floor) << info.name;
    EXPECT_LT(Peak(s), 0.95f) << info.name << " would clip once a little gain is added";
    EXPECT_GT(Peak(s), 0.5f) << info.name << " is too quiet next to the others";
}

TEST_P(EveryClip, HasTheLengthItsKindNeeds) {
    const SynthClipInfo info = GetParam();
    AudioClipPtr clip = Synth::Render(info.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), info.name);
    EXPECT_EQ(clip->SampleRate(), kAudioSampleRate);
    switch (info.kind) {
    case SynthClipKind::Music:
        EXPECT_GE(clip->Length(), 8.0) << info.name;
        EXPECT_LE(clip->Length(), 20.0) << info.name;
        break;
    case SynthClipKind::Cue:
        EXPECT_GE(clip->Length(), 0.03) << info.name;
        EXPECT_LE(clip->Length(), 4.0) << info.name;
        break;
    case SynthClipKind::EngineLoop: EXPECT_GE(clip->Length(), 1.0); break;
    }
}

// The null device times every clip by its length function and never makes it: a length that differs
// from what the recipe makes would end sounds early or late in every headless ride.
TEST_P(EveryClip, HasALengthFunctionThatMatchesWhatTheRecipeMakes) {
    const SynthClipInfo info = GetParam();
    // A second seed catches a recipe whose length depends on the seed while its length function
    // does not.
    for (uint32_t seed : {Synth::kDefaultSeed, 1234u}) {
        const std::optional<size_t> promised = Synth::Length(info.name, seed);
        ASSERT_TRUE(promised) << info.name << " is registered without a length function";
        EXPECT_EQ(*promised, Synth::RenderSamples(info.name, seed).size()) << info.name << ", seed " << seed;
    }
}

TEST_P(EveryClip, LoopsWrapWithoutAClickAndCuesStartAndEndOnSilence) {
    const SynthClipInfo info = GetParam();
    const auto &s = Samples(info.name);
    // 2048 samples are about 46 ms at 44100 a second, so this asks more of a cue than the 0.03 s
    // minimum above.
    ASSERT_GT(s.size(), 2048u);
    // A loop is judged by its step across the wrap, since it may pass through the seam at any
    // level. A cue has silence on both sides, so its own first and last samples must be near zero.
    if (info.loop) {
        EXPECT_LE(WrapJumpRatio(s), 1.0) << info.name << ": the step from the last sample to the first "
                                         << "is larger than any step near the wrap";
    } else {
        EXPECT_LT(std::fabs(s.front()), 0.01f) << info.name;
        EXPECT_LT(std::fabs(s.back()), 0.01f) << info.name;
    }
}

TEST_P(EveryClip, IsTheSameForTheSameSeed) {
    const SynthClipInfo info = GetParam();
    // Both renders bypass the cache in Samples, which would compare a buffer with itself. The
    // four-iterator std::equal also fails when the lengths differ.
    AudioClipPtr a = Synth::Render(info.name, 1234), b = Synth::Render(info.name, 1234);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(std::equal(a->Samples().begin(), a->Samples().end(), b->Samples().begin(), b->Samples().end()))
        << info.name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryClip, ::testing::ValuesIn(Synth::Catalogue().begin(), Synth::Catalogue().end()),
                         [](const auto &inInfo) { return std::string(inInfo.param.name); });

TEST(Synth, CatalogueHoldsEveryNameTheGameAsksFor) {
    const char *expected[] = {"EngineSound",  "Click",        "GameComplete",        "ObstacleHit",
                              "PlayerDeath",  "GameOver",     "GameEnd",             "Coin",
                              "AirportChime", "AirportAnnounce", "AirportRadio", "JetFlyover",
                              "AirportLevel", "ForestLevel",  "WaterLevel",          "MainMenuBG",
                              "BG_Music1",    "BG_Music2",    "BG_Music3",           "BG_Music4",
                              "BG_Music5",    "FightingBgMusic", "BoxingRingFightBgMusic", "CheckPoint",
                              "Respawn"};
    for (const char *name : expected) {
        const SynthClipInfo *info = Synth::Find(name);
        ASSERT_NE(info, nullptr) << name;
        const std::string_view n = name;
        // The loops follow from the names: the engine, three levels, five BG_ clips, the menu and
        // two fights make 12. MainMenuBG has its own clause because BG_ is looked for at the start
        // of the name only.
        const bool shouldLoop = n == "EngineSound" || n.find("Level") != std::string_view::npos || n.starts_with("BG_") ||
                                n == "MainMenuBG" || n.ends_with("BgMusic");
        EXPECT_EQ(info->loop, shouldLoop) << name;
    }
    EXPECT_EQ(Synth::Catalogue().size(), std::size(expected));
    EXPECT_EQ(Synth::Render("NoSuchSound"), nullptr);
    EXPECT_EQ(Synth::Find("Engine"), nullptr) << "lookup is by whole name";
}

TEST(Synth, TheWrapCheckCatchesABrokenLoop) {
    // A sine cut off mid-cycle clicks at the wrap; the same sine cut at a whole cycle does not.
    auto broken = ToFloat(*eng::test::SineClip("Broken", 1.0, 80.3));
    // One second at 80.3 Hz stops 0.3 into a cycle and jumps back to the start of the sine; at
    // 80.0 Hz the 80th cycle has just closed. The first must score far above the limit of 1.0 that
    // the game's loops are held to.
    auto whole = ToFloat(*eng::test::SineClip("Whole", 1.0, 80.0));
    EXPECT_GT(WrapJumpRatio(broken), 5.0);
    EXPECT_LE(WrapJumpRatio(whole), 1.0);
}

TEST(Synth, ASeedChangesTheMusicButNotItsShape) {
    AudioClipPtr a = Synth::Render("BG_Music2", 1), b = Synth::Render("BG_Music2", 2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->FrameCount(), b->FrameCount()) << "the seed composes the tune; the tempo is the song's";
    EXPECT_FALSE(std::equal(a->Samples().begin(), a->Samples().end(), b->Samples().begin()));
}

TEST(Synth, MusicLoopsHaveBassChordsAndMelodyAndEachItsOwnTempo) {
    // Length stands in for tempo here. Each loop adds its length to the set, and equal lengths
    // collapse into one, so 11 entries mean that all 11 music loops differ. A new music clip
    // raises that number.
    std::set<int> lengths;
    for (const SynthClipInfo &info : Synth::Catalogue()) {
        if (info.kind != SynthClipKind::Music) continue;
        const auto &s = Samples(info.name);
        EXPECT_GT(LowShare(s, 200.0), 0.08) << info.name << " has no bass to speak of";
        EXPECT_GT(HighShare(s, 1500.0), 0.01) << info.name << " has nothing bright (melody, hats)";
        // Not one held chord: the level moves with the beat.
        std::vector<float> blocks;
        // Blocks of 2205 samples are 50 ms long; a shorter rest at the end is left out.
        for (size_t i = 0; i + 2205 <= s.size(); i += 2205) blocks.push_back(Rms(std::span(s).subspan(i, 2205)));
        const auto [lo, hi] = std::minmax_element(blocks.begin(), blocks.end());
        EXPECT_GT(*hi, 1.5f * *lo) << info.name << " is static";
        lengths.insert(int(s.size() / 441)); // to 10 ms
    }
    EXPECT_EQ(lengths.size(), 11u) << "two music loops share a tempo";
}

TEST(EngineSound, FundamentalIsTheOneTheBikeIsTunedTo) {
    const auto &s = Samples("EngineSound");
    EXPECT_GE(art::kEngineFundamentalHz, 70.0f);
    EXPECT_LE(art::kEngineFundamentalHz, 100.0f);
    // Half-second windows at three places catch a pitch that drifts along the loop. The last one
    // starts at 1.4 s, so the clip must be longer than that. The tolerance is 1.5 percent, or 1.2
    // Hz for a hum at 80 Hz.
    for (double at : {0.0, 0.7, 1.4}) {
        const double f = FundamentalHz(Window(s, at, at + 0.5), kAudioSampleRate, 40.0, 400.0);
        EXPECT_NEAR(f, art::kEngineFundamentalHz, 0.015 * art::kEngineFundamentalHz) << "at " << at << " s";
    }
}

TEST(EngineSound, IsAHumWithHarmonicsAndALittleNoiseNotAPureTone) {
    const auto &s = Samples("EngineSound");
    const double seconds = double(s.size()) / kAudioSampleRate;
    // The loop holds this many cycles of the fundamental, which is also its DFT bin: 80 Hz over 2
    // s gives bin 160, and harmonic 3 lies in bin 480. This relies on a whole number of cycles in
    // the clip; otherwise a harmonic would leak into nearby bins and be counted as noise.
    const size_t binsPerHarmonic = size_t(std::lround(art::kEngineFundamentalHz * seconds));
    const double fundamental = BinAmplitude(s, binsPerHarmonic);
    int strongHarmonics = 0;
    // A sine of amplitude a has mean power a * a / 2, which puts the harmonics on the same scale
    // as the squared RMS below.
    double harmonicPower = fundamental * fundamental / 2.0;
    for (size_t h = 2; h <= 30; ++h) {
        const double a = BinAmplitude(s, h * binsPerHarmonic);
        harmonicPower += a * a / 2.0;
        if (a > 0.1 * fundamental) ++strongHarmonics;
    }
    EXPECT_GT(fundamental, 0.05);
    EXPECT_GE(strongHarmonics, 4);
    const double total = double(Rms(s)) * Rms(s);
    // What the first 30 harmonics don't explain counts as noise. With a total of 0.020 and
    // harmonics of 0.018 the rest is 0.1, inside the limits.
    const double rest = (total - harmonicPower) / total;
    EXPECT_GT(rest, 0.005) << "no noise at all: it sounds like an organ, not an engine";
    EXPECT_LT(rest, 0.3) << "more noise than hum";
}

TEST(EngineSound, PitchThroughTheDeviceScalesTheFundamental) {
    AudioClipPtr engine = Synth::Render("EngineSound");
    for (float pitch : {1.0f, 1.4f, 0.8f}) {
        NullAudioDevice dev;
        VoiceId v = dev.CreateVoice();
        dev.SetClip(v, engine);
        dev.SetLoop(v, true);
        dev.SetPitch(v, pitch);
        dev.Play(v);
        std::vector<float> mix(kAudioSampleRate); // one second, across the loop's wrap at 1.4
        dev.RenderMix(mix);
        const double f = FundamentalHz(mix, kAudioSampleRate, 40.0, 400.0);
        EXPECT_NEAR(f, art::kEngineFundamentalHz * pitch, 0.015 * art::kEngineFundamentalHz * pitch)
            << "pitch " << pitch;
    }
}

TEST(Cues, EachSoundsLikeWhatItIsFor) {
    // Coin: two rising notes (B5 then E6).
    const auto &coin = Samples("Coin");
    // The two windows leave out the change of note between 0.065 and 0.1 s. The tolerances are
    // about a quarter of a semitone.
    EXPECT_NEAR(FundamentalHz(Window(coin, 0.005, 0.065), kAudioSampleRate, 400, 2000), 987.8, 15.0);
    EXPECT_NEAR(FundamentalHz(Window(coin, 0.1, 0.25), kAudioSampleRate, 400, 2000), 1318.5, 20.0);

    // PlayerDeath: a groan that falls.
    const auto &death = Samples("PlayerDeath");
    const double early = FundamentalHz(Window(death, 0.05, 0.25), kAudioSampleRate, 50, 600);
    const double late = FundamentalHz(Window(death, 0.8, 1.0), kAudioSampleRate, 50, 600);
    EXPECT_GT(early, 1.5 * late) << early << " Hz then " << late << " Hz";

    // ObstacleHit: a thud, mostly low.
    EXPECT_GT(LowShare(Samples("ObstacleHit"), 300.0), 0.5);

    // Click: short and bright.
    const auto &click = Samples("Click");
    EXPECT_LT(click.size(), size_t(0.1 * kAudioSampleRate));
    EXPECT_GT(HighShare(click, 1000.0), 0.5);

    // CheckPoint and Respawn rise: the note they end on is above the one they start with.
    for (const char *rising : {"CheckPoint", "Respawn"}) {
        const auto &cue = Samples(rising);
        // A ratio of 1.2 is a little over three semitones, so a small error in the pitch estimate
        // can't pass for a rise.
        const double first = FundamentalHz(Window(cue, 0.005, 0.055), kAudioSampleRate, 200, 3000);
        const double last = FundamentalHz(Window(cue, 0.16, 0.26), kAudioSampleRate, 200, 3000);
        EXPECT_GT(last, 1.2 * first) << rising << ": " << first << " Hz then " << last << " Hz";
    }

    // GameComplete is brighter than GameOver.
    EXPECT_GT(HighShare(Samples("GameComplete"), 1500.0), HighShare(Samples("GameOver"), 1500.0));
}

} // namespace
