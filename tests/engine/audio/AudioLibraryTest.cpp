// Scenes name their sounds; the library must hand back one shared clip per name and make it only once.
#include "engine/audio/AudioLibrary.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(AudioLibrary, MakesEachClipOnceAndSharesIt) {
    AudioLibrary lib;
    EXPECT_FALSE(lib.IsCached("Click"));
    AudioClipPtr a = lib.Get("Click");
    ASSERT_TRUE(a);
    EXPECT_TRUE(lib.IsCached("Click"));
    EXPECT_EQ(lib.Get("Click"), a) << "the same object, not an equal copy";
    EXPECT_EQ(a->Name(), "Click");

    // Another library with the same seed makes equal samples in an object of its own.
    AudioLibrary other;
    AudioClipPtr b = other.Get("Click");
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::equal(a->Samples().begin(), a->Samples().end(), b->Samples().begin(), b->Samples().end()));
}

TEST(AudioLibrary, UnknownNamesGiveNullAndOneWarningEach) {
    AudioLibrary lib;
    LogCapture log;
    EXPECT_EQ(lib.Get("EngineSond"), nullptr);
    EXPECT_EQ(lib.Get("EngineSond"), nullptr);
    EXPECT_EQ(lib.Get(""), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("EngineSond"));
    EXPECT_FALSE(lib.IsCached("EngineSond"));
}

TEST(AudioLibrary, ClearingTheCacheLeavesClipsInUseIntact) {
    AudioLibrary lib;
    AudioClipPtr held = lib.Get("Coin");
    const std::vector<int16_t> copy(held->Samples().begin(), held->Samples().end());
    lib.Clear();
    EXPECT_FALSE(lib.IsCached("Coin"));
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), held->Samples().begin(), held->Samples().end()));
    AudioClipPtr again = lib.Get("Coin");
    EXPECT_NE(again, held) << "made again after a clear";
}

TEST(AudioLibrary, PreloadMakesEveryCatalogueClip) {
    AudioLibrary lib;
    lib.PreloadAll();
    for (const SynthClipInfo &info : AudioLibrary::Names()) {
        EXPECT_TRUE(lib.IsCached(info.name)) << info.name;
        EXPECT_TRUE(lib.Has(info.name));
    }
    EXPECT_FALSE(lib.Has("Nothing"));
}
