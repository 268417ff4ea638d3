// WriteWav is how a person listens to what the synthesizer made; a wrong header plays as noise or not
// at all, and a failed write must not look like a good file.
#include "engine/audio/WavWriter.h"

#include "AudioTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace eng;

TEST(WavWriter, WritesA16BitMonoFileThatReadsBackSampleForSample) {
    test::TempDir dir;
    struct Case {
        int rate;
        std::vector<int16_t> samples;
    };
    const Case cases[] = {
        {44100, {0, 1, -1, 32767, -32768, 1234, -4321}},
        {22050, {}},
        {48000, std::vector<int16_t>(1001, 7)},
    };
    for (const Case &c : cases) {
        auto clip = AudioClip::Create("C", c.rate, c.samples);
        const auto path = dir / ("c" + std::to_string(c.rate) + ".wav");
        ASSERT_TRUE(WriteWav(path, *clip));
        EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * c.samples.size());
        auto wav = test::ReadWav(path);
        ASSERT_TRUE(wav) << c.rate;
        EXPECT_EQ(wav->sampleRate, c.rate);
        EXPECT_EQ(wav->channels, 1);
        ASSERT_EQ(wav->firstChannel.size(), c.samples.size());
        for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_EQ(wav->firstChannel[i], c.samples[i] / 32768.0f) << i;
    }
}

TEST(WavWriter, AFileThatCannotBeWrittenFailsWithOneError) {
    test::TempDir dir;
    auto clip = test::SineClip("S", 0.1, 440.0);
    LogCapture log;
    EXPECT_FALSE(WriteWav(dir / "missing-folder" / "x.wav", *clip));
    EXPECT_FALSE(WriteWav(dir.Path(), *clip)) << "a folder where the file should be";
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}
