// A music loop must be exactly what the band would play if the song went on: the loop's start carries
// the tails (notes still ringing, echoes) of its own end, and its end carries the notes of the next pass
// that come in a hair early (the drummer's push). Checked against the song rendered three times in a
// row without any wrapping: the middle pass must equal the loop, sample for sample.
#include "game/art/sound/Recipes.h"

#include "engine/audio/Synth.h"
#include "engine/audio/synth/Song.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using namespace eng::synth;
using art::FindSong;
using art::SongSeed;

namespace {

class EverySong : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySong, LoopIsTheMiddlePassOfTheSongPlayedThreeTimes) {
    const std::optional<SongDesc> song = FindSong(GetParam());
    ASSERT_TRUE(song);
    const uint32_t seed = SongSeed(GetParam(), Synth::kDefaultSeed);
    const std::vector<float> loop = MixSong(*song, seed, 0);
    const std::vector<float> thrice = MixSong(*song, seed, 3);
    ASSERT_EQ(thrice.size(), 3 * loop.size());

    float peak = 0.0f, worst = 0.0f;
    size_t worstAt = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        peak = std::max(peak, std::fabs(loop[i]));
        const float d = std::fabs(loop[i] - thrice[loop.size() + i]);
        if (d > worst) worst = d, worstAt = i;
    }
    ASSERT_GT(peak, 0.0f);
    EXPECT_LT(worst, 1e-4f * peak) << "differs at " << double(worstAt) / kAudioSampleRate << " s into the loop";

    // And the first pass lacks exactly what rings over from before: the loop's opening differs from it.
    float openingDiff = 0.0f;
    for (size_t i = 0; i < size_t(0.05 * kAudioSampleRate); ++i) openingDiff = std::max(openingDiff, std::fabs(loop[i] - thrice[i]));
    EXPECT_GT(openingDiff, 1e-3f * peak) << "nothing carries over the wrap; the check would prove nothing";
}

std::vector<std::string> MusicNames() {
    std::vector<std::string> names;
    for (const SynthClipInfo &c : Synth::Catalogue())
        if (c.kind == SynthClipKind::Music) names.emplace_back(c.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Music, EverySong, ::testing::ValuesIn(MusicNames()),
                         [](const auto &inInfo) { return inInfo.param; });

} // namespace
