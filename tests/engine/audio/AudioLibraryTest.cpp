// Scenes name their sounds; the library must hand back one shared clip per name and make it only once,
// from the recipe registered for the name.
#include "engine/audio/AudioLibrary.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace eng;

namespace {

// Counts calls of `Blip` across the whole process, so a test sets it to 0 before relying on it.
int sRendered = 0;

// A short decaying tone whose pitch follows the name's length and whose noise follows the seed.
std::vector<float> Blip(std::string_view inName, uint32_t inSeed) {
    ++sRendered;
    std::vector<float> s(kAudioSampleRate / 10);
    uint32_t noise = inSeed;
    for (size_t i = 0; i < s.size(); ++i) {
        // The unsigned product wraps modulo 2^32, which gives a repeatable noise sequence for each
        // starting seed.
        noise = noise * 1664525u + 1013904223u;
        const double t = double(i) / kAudioSampleRate;
        // "TestBlip" has 8 letters, so it sounds at 1600 Hz, and the decay leaves about 0.14 of
        // the level after the clip's tenth of a second. The noise is read as signed and scaled to
        // within 0.01 of zero: enough to make seeds differ without hiding the tone.
        s[i] = float(std::sin(2.0 * M_PI * 200.0 * double(inName.size()) * t) * std::exp(-20.0 * t)) +
               0.01f * float(int32_t(noise)) / 2147483648.0f;
    }
    return s;
}

// Tells the length without rendering. It must agree with the size of the vector `Blip` returns.
size_t BlipFrames(std::string_view, uint32_t) { return kAudioSampleRate / 10; }

class AudioLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The three recipes differ in what the library can do with them: a cue with a length
        // function, a cue without one that must be rendered to be timed, and a looping music clip
        // that can be streamed from the cache.
        Synth::Register({"TestBlip", SynthClipKind::Cue, false}, &Blip, &BlipFrames);
        Synth::Register({"TestLongBlip", SynthClipKind::Cue, false}, &Blip);
        Synth::Register({"TestSong", SynthClipKind::Music, true}, &Blip, &BlipFrames);
    }
};

/// A fresh folder under the test's temporary directory, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // Process id and test name keep parallel runs apart. The path is only cleared, not
        // created, so the cache has to make the folder when it first writes.
        path = std::filesystem::temp_directory_path() /
               ("throttle_clipcache_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
    }
    // Declare the folder before the libraries that use it: locals are destroyed in reverse order,
    // so the files go last.
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Takes the samples by value so they can be compared after the library is gone. Reading them makes
// a length-only clip render itself, so check `HasSamples` before calling this. The clip must not
// be null.
std::vector<int16_t> Copy(const AudioClipPtr &inClip) {
    return {inClip->Samples().begin(), inClip->Samples().end()};
}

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
    // The library seeded with 1234 was a temporary and is already destroyed; `c` alone keeps its
    // clip alive.
    EXPECT_FALSE(std::equal(a->Samples().begin(), a->Samples().end(), c->Samples().begin(), c->Samples().end()));
}

TEST_F(AudioLibraryTest, UnknownNamesGiveNullAndOneWarningEach) {
    AudioLibrary lib;
    LogCapture log;
    EXPECT_EQ(lib.Get("TestBlipp"), nullptr);
    EXPECT_EQ(lib.Get("TestBlipp"), nullptr);
    EXPECT_EQ(lib.Get(""), nullptr);
    // Three requests but two distinct names: the repeated one warns once, and the empty name
    // counts as unknown as well.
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
    // `held` still owns the old clip, so the new one can't be given the same address and the
    // comparison is meaningful.
    EXPECT_NE(again, held) << "made again after a clear";
}

TEST_F(AudioLibraryTest, PreloadMakesEveryCatalogueClip) {
    AudioLibrary lib;
    lib.PreloadAll();
    // Keeps the loop below from passing on an empty catalogue.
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
    // `Blip` itself peaks close to 1.0, so a peak of 0.89 shows that rendering scaled it. Dividing
    // by 32768 maps the 16-bit range to -1..1.
    for (int16_t v : cue->Samples()) peak = std::max(peak, std::fabs(v / 32768.0f));
    EXPECT_NEAR(peak, 0.89f, 0.01f) << "a cue's peak";
    // Same recipe, different kind, so the different peak comes from the kind. The registration
    // outlives this test.
    Synth::Register({"TestBlipLoop", SynthClipKind::Music, true}, &Blip);
    const AudioClipPtr loop = Synth::Render("TestBlipLoop");
    peak = 0.0f;
    for (int16_t v : loop->Samples()) peak = std::max(peak, std::fabs(v / 32768.0f));
    EXPECT_NEAR(peak, 0.79f, 0.01f) << "a music loop's peak";
    ASSERT_NE(Synth::Find("TestBlipLoop"), nullptr);
    EXPECT_TRUE(Synth::Find("TestBlipLoop")->loop);
}

// A device that never sounds gets the length and nothing else, unless someone listens.
TEST_F(AudioLibraryTest, LengthOnlyClipsHaveTheirLengthAndMakeSamplesOnlyWhenAsked) {
    AudioLibrary lib;
    // Set before the first `Get`, since the clip is cached from then on.
    lib.SetSampleUse(SampleUse::LengthOnly);
    sRendered = 0;
    AudioClipPtr clip = lib.Get("TestBlip");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), kAudioSampleRate / 10);
    // A tenth of the sample rate in frames, divided by the rate, is 0.1 seconds.
    EXPECT_DOUBLE_EQ(clip->Length(), 0.1);
    EXPECT_FALSE(clip->HasSamples());
    EXPECT_EQ(sRendered, 0) << "nothing synthesized for a clip only timed";
    EXPECT_EQ(lib.SynthesizedCount(), 0);

    // A test that mixes the output gets exactly the samples a playing device would.
    const std::vector<int16_t> made = Copy(clip);
    EXPECT_EQ(sRendered, 1);
    (void)clip->SampleAt(0.05, false);
    EXPECT_EQ(sRendered, 1) << "made once";
    // The comparison library renders a take of its own, which raises `sRendered` again; the count
    // is therefore checked before this line.
    EXPECT_EQ(made, Copy(AudioLibrary().Get("TestBlip")));

    // Without a length function the clip has to be made to be timed.
    AudioClipPtr noLength = lib.Get("TestLongBlip");
    EXPECT_TRUE(noLength->HasSamples());
    // `Blip` has also run for "TestBlip", but that was the clip filling itself on demand. The
    // library counts only what it synthesized in `Get`, here the clip without a length function.
    EXPECT_EQ(lib.SynthesizedCount(), 1);
}

TEST_F(AudioLibraryTest, ClipsAreMadeOnceAndReadFromTheCacheAfterThat) {
    TempFolder dir;
    std::vector<int16_t> first;
    {
        // Each stage gets its own block and library, so nothing is left in memory and a hit can
        // only come from the folder.
        AudioLibrary lib;
        lib.SetCacheFolder(dir.path);
        first = Copy(lib.Get("TestBlip"));
        EXPECT_EQ(lib.SynthesizedCount(), 1);
    }
    ASSERT_TRUE(std::filesystem::exists(ClipCache(dir.path).FileFor({"TestBlip", Synth::kDefaultSeed, Synth::RecipeVersion()})));
    {
        AudioLibrary lib;  // a later start
        lib.SetCacheFolder(dir.path);
        EXPECT_EQ(Copy(lib.Get("TestBlip")), first);
        EXPECT_EQ(lib.SynthesizedCount(), 0) << "read, not made";
    }
    {
        AudioLibrary lib(1234);  // another seed is another clip
        lib.SetCacheFolder(dir.path);
        // The seed is part of the cache key, so the file written for the default seed isn't picked
        // up.
        EXPECT_NE(Copy(lib.Get("TestBlip")), first);
        EXPECT_EQ(lib.SynthesizedCount(), 1);
    }
    {
        const uint64_t before = Synth::RecipeVersion();
        Synth::SetRecipeVersion(before + 1);  // an edited recipe
        AudioLibrary lib;
        lib.SetCacheFolder(dir.path);
        lib.Get("TestBlip");
        EXPECT_EQ(lib.SynthesizedCount(), 1) << "an edited recipe never reads an old take";
        // The version is shared by the whole process; left raised, it would change the cache keys
        // of later tests.
        Synth::SetRecipeVersion(before);
    }
    // No temporary files are left behind.
    for (const auto &e : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(e.path().extension(), ".clip") << e.path();
}

TEST_F(AudioLibraryTest, AClipMadeForANewRecipeSweepsTheOldRecipesTakesAndNothingElse) {
    TempFolder dir;
    const uint64_t now = Synth::RecipeVersion();
    const ClipCache cache(dir.path);
    // The content is a dummy, 64 samples of value 7. Only which files survive matters, so these
    // takes needn't match what `Blip` would make.
    const std::vector<int16_t> take(64, 7);
    ASSERT_TRUE(cache.Store({"TestBlip", Synth::kDefaultSeed, now - 1}, take));      // last update's
    ASSERT_TRUE(cache.Store({"TestLongBlip", Synth::kDefaultSeed, now - 2}, take));  // older still
    ASSERT_TRUE(cache.Store({"TestLongBlip", Synth::kDefaultSeed, now}, take));      // this version's
    ASSERT_TRUE(cache.Store({"TestBlip", 1234, now}, take));                         // another seed's
    auto touch = [&](const std::string &inName) {
        std::ofstream(dir.path / inName) << "x";
        return dir.path / inName;
    };
    const auto notes = touch("notes.txt");
    const auto writing = touch("TestBlip-07407713-0000000000000001.clip.part99");  // another copy, now
    const auto crashed = touch("TestBlip-07407713-0000000000000002.clip.part98");
    // Age is what separates the two part files: one just written may belong to a running process,
    // one three hours old is taken as abandoned.
    std::filesystem::last_write_time(crashed, std::filesystem::file_time_type::clock::now() - std::chrono::hours(3));

    AudioLibrary lib;
    lib.SetCacheFolder(dir.path);
    lib.Get("TestLongBlip");
    // The take stored above for the current version is found, so nothing is rendered and no sweep
    // starts.
    EXPECT_EQ(lib.SynthesizedCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(cache.FileFor({"TestBlip", Synth::kDefaultSeed, now - 1})))
        << "nothing is swept while every clip asked for is in the cache";
    lib.Get("TestBlip");  // missing for this version: made, and the sweep runs
    EXPECT_EQ(lib.SynthesizedCount(), 1);

    EXPECT_FALSE(std::filesystem::exists(cache.FileFor({"TestBlip", Synth::kDefaultSeed, now - 1})));
    EXPECT_FALSE(std::filesystem::exists(cache.FileFor({"TestLongBlip", Synth::kDefaultSeed, now - 2})));
    EXPECT_FALSE(std::filesystem::exists(crashed));
    EXPECT_TRUE(std::filesystem::exists(cache.FileFor({"TestLongBlip", Synth::kDefaultSeed, now})));
    EXPECT_TRUE(std::filesystem::exists(cache.FileFor({"TestBlip", Synth::kDefaultSeed, now})));
    // The sweep goes by recipe version, not by seed, so a current take with another seed stays.
    EXPECT_TRUE(std::filesystem::exists(cache.FileFor({"TestBlip", 1234, now})));
    EXPECT_TRUE(std::filesystem::exists(notes));
    EXPECT_TRUE(std::filesystem::exists(writing));
}

TEST_F(AudioLibraryTest, ADamagedCachedClipIsDetectedAndMadeAgain) {
    TempFolder dir;
    // Has to match the key a default library builds, or the damage would be done to a file the
    // library never reads.
    const ClipKey key{"TestBlip", Synth::kDefaultSeed, Synth::RecipeVersion()};
    const ClipCache cache(dir.path);
    std::vector<int16_t> good;
    {
        AudioLibrary lib;
        lib.SetCacheFolder(dir.path);
        good = Copy(lib.Get("TestBlip"));
    }
    const std::filesystem::path file = cache.FileFor(key);
    struct Damage {
        const char *what;
        void (*apply)(const std::filesystem::path &);
    };
    const Damage damages[] = {
        {"one sample flipped",
         [](const std::filesystem::path &p) {
             // Opening for both reading and writing keeps the existing content; output mode alone
             // would empty the file.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites one byte near the end. The file size and header stay as they were, so
             // only a check of the content can notice.
             f.seekp(-7, std::ios::end);
             f.put('\x5a');
         }},
        {"cut short", [](const std::filesystem::path &p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 100); }},
        {"empty", [](const std::filesystem::path &p) { std::filesystem::resize_file(p, 0); }},
        {"header overwritten",
         [](const std::filesystem::path &p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.write("garbage!", 8);
         }},
    };
    // The rows build on each other: each damages the file the previous round wrote again, which is
    // why the last check of a round loads it from the cache.
    for (const Damage &d : damages) {
        d.apply(file);
        // A fresh capture each round, so the message found belongs to this damage and not to an
        // earlier one.
        LogCapture log;
        AudioLibrary lib;
        lib.SetCacheFolder(dir.path);
        EXPECT_EQ(Copy(lib.Get("TestBlip")), good) << d.what;
        EXPECT_EQ(lib.SynthesizedCount(), 1) << d.what;
        EXPECT_TRUE(log.Contains("damaged")) << d.what;
        EXPECT_TRUE(cache.Load(key).has_value()) << d.what << ": written again";
    }
}

TEST_F(AudioLibraryTest, MusicFromTheCacheIsStreamedNotHeld) {
    TempFolder dir;
    AudioLibrary lib;
    lib.SetCacheFolder(dir.path);
    AudioClipPtr song = lib.Get("TestSong");
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->IsStreamed());
    EXPECT_FALSE(song->HasSamples()) << "written to the cache, then read from it as it plays";
    EXPECT_EQ(song->FrameCount(), kAudioSampleRate / 10);
    std::vector<int16_t> piece(1000);
    // Starts 400 frames before the end and offers room for 1000, so 400 are delivered.
    EXPECT_EQ(song->ReadFrames(song->FrameCount() - 400, piece), 400u) << "clipped to the end";
    // Checked before the full copy below, to show that reading a piece doesn't pull the whole song
    // into memory.
    EXPECT_FALSE(song->HasSamples());
    // What the stream reads is the recipe's take.
    EXPECT_EQ(Copy(song), Copy(AudioLibrary().Get("TestSong")));
    // Without a cache a song is held.
    EXPECT_FALSE(AudioLibrary().Get("TestSong")->IsStreamed());
}

TEST_F(AudioLibraryTest, AnUnwritableCacheFolderStillGivesClips) {
    LogCapture log;
    AudioLibrary lib;
    // Folders can't be created under /proc on Linux, even by root, so the write fails whoever runs
    // the test.
    lib.SetCacheFolder("/proc/throttle-cannot-write-here");
    AudioClipPtr song = lib.Get("TestSong");
    ASSERT_TRUE(song);
    // With no cache file to stream from, the song is held in memory instead.
    EXPECT_FALSE(song->IsStreamed());
    EXPECT_EQ(song->FrameCount(), kAudioSampleRate / 10);
}

} // namespace
