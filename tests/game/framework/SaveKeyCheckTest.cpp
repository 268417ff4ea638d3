// A store written by another build: keys of the wrong kind and values this build cannot use are
// removed (one warning each, naming the key) so their first values come back; everything else stays,
// keys this build does not know included.
#include "FrameworkFixture.h"

#include "game/framework/SaveKeyCheck.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace fwtest;
using eng::PlayerPrefs::SetFloat;
using eng::PlayerPrefs::SetInt;
using eng::PlayerPrefs::SetString;

namespace {

class StoredKeys : public FrameworkFixture {
protected:
    // An empty scene is enough, because the check works on the store and not on any object.
    void SetUp() override { LoadSceneJson(R"({"objects": []})"); }
};

// One row writes a single value, names its key and says whether the check should remove it.
struct Stored {
    const char *what;
    // A std::function and not a plain function pointer, because one of the rows captures a value.
    std::function<void()> write;
    const char *key;
    bool mended;
};

// Each row runs alone against an empty store: write, remember the kind, run the check, then
// compare store, result list and log. All three must agree, so a key cannot vanish without a
// warning or be reported and still remain.
TEST_F(StoredKeys, KeysOfTheWrongKindOrUnusableValuesAreMendedAndTheRestKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Some rows form pairs that mark a limit: language 9 stays and 12 goes, consent 0 stays and 2
    // goes. "Level_Button_Gate" shares its start with the "Level_4" family but has no number after
    // it, so it must count as unknown and not as a level key with the wrong kind.
    const Stored cases[] = {
        // The catalogue's keys, by kind.
        {"coins kept as text", [] { SetString("total_coins", "250"); }, "total_coins", true},
        {"music switch kept as a number", [] { SetInt("Music", 1); }, "Music", true},
        {"volume kept as an integer", [] { SetInt("music_value", 1); }, "music_value", true},
        {"country kept as a number", [] { SetFloat("which_country", 2.0f); }, "which_country", true},
        {"coins as coins", [] { SetInt("total_coins", 250); }, "total_coins", false},
        {"music switch as text", [] { SetString("Music", "yes"); }, "Music", false},
        // Families built at run time.
        {"a mode's count as text", [] { SetString("3levels_unlocked", "5"); }, "3levels_unlocked", true},
        {"a level's stars as a fraction", [] { SetFloat("Level_4", 2.0f); }, "Level_4", true},
        {"an upgrade as text", [] { SetString("weapon_2_damage", "3"); }, "weapon_2_damage", true},
        {"a best score as text", [] { SetString("Airport_1BestScore", "x"); }, "Airport_1BestScore", true},
        {"a rider owned, as an integer", [] { SetInt("characters_unlocked_2", 1); }, "characters_unlocked_2", false},
        // Values this build cannot use.
        {"no level unlocked", [] { SetInt("3levels_unlocked", 0); }, "3levels_unlocked", true},
        {"a negative level count", [] { SetInt("levels_unlocked", -7); }, "levels_unlocked", true},
        {"a negative balance", [] { SetInt("total_coins", -40); }, "total_coins", true},
        {"a language this build has not", [] { SetInt("language_selected", 12); }, "language_selected", true},
        {"language 9", [] { SetInt("language_selected", 9); }, "language_selected", false},
        {"a consent answer of 2", [] { SetInt("PlayerConsent", 2); }, "PlayerConsent", true},
        {"consent refused", [] { SetInt("PlayerConsent", 0); }, "PlayerConsent", false},
        {"a volume above 1", [] { SetFloat("sound_value", 3.0f); }, "sound_value", true},
        {"a volume that is not a number", [nan] { SetFloat("music_value", nan); }, "music_value", true},
        {"rider 0", [] { SetInt("character_sel_1", 0); }, "character_sel_1", true},
        // Keys this build does not know: kept, whatever they hold.
        {"a newer build's key", [] { SetString("turbo_mode", "on"); }, "turbo_mode", false},
        {"a button's key from a scene", [] { SetString("Level_Button_Gate", "x"); }, "Level_Button_Gate", false},
    };
    for (const Stored &c : cases) {
        // Adds the row's description to any failure in this round, since all rows share the same
        // lines.
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, which is what makes exactly one mended key and one
        // warning the right expectation.
        eng::PlayerPrefs::DeleteAll();
        c.write();
        // Taken before the check runs, so that a kept key can be shown to have the same kind
        // afterwards.
        const eng::StoredKind before = eng::PlayerPrefs::KindOf(c.key);
        // Created anew for each row and after the write, so it counts only the warnings of this
        // check.
        eng::LogCapture log;
        const std::vector<Keys::MendedKey> mended = Keys::CheckStoredKeys();
        EXPECT_EQ(eng::PlayerPrefs::HasKey(c.key), !c.mended);
        if (c.mended) {
            // Fatal because the next line reads the first entry. It ends the whole test, so later
            // rows are not tried after such a failure.
            ASSERT_EQ(mended.size(), 1u);
            EXPECT_EQ(mended[0].name, c.key);
            EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
            // The quotes are part of the search, so a longer key that merely contains this one
            // does not satisfy it.
            EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << "the line names the key";
        } else {
            EXPECT_TRUE(mended.empty());
            EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
            EXPECT_EQ(eng::PlayerPrefs::KindOf(c.key), before) << "kept as it was";
        }
    }
}

// The rows above test one key at a time; here six are stored together, to show that removing two
// of them leaves their neighbours alone.
TEST_F(StoredKeys, AStoreFullOfAnotherBuildsKeysKeepsTheGoodOnes) {
    SetString("total_coins", "lots");  // wrong kind
    SetInt("levels_unlocked", 5);      // fine
    SetString("Music", "yes");         // fine
    SetInt("Sound", 0);                // wrong kind
    SetInt("1levels_unlocked", 4);     // fine
    SetString("turbo_mode", "on");     // unknown
    eng::LogCapture log;
    // The two are "total_coins", stored as text, and "Sound", stored as an integer. The unknown
    // "turbo_mode" is neither reported nor removed.
    EXPECT_EQ(Keys::CheckStoredKeys().size(), 2u);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2) << "one line per key mended";
    // Removal is the whole repair. No replacement value is written, so the key is simply missing
    // until something stores it again.
    EXPECT_FALSE(Prefs::HasKey(Keys::total_coins));
    EXPECT_FALSE(Prefs::HasKey(Keys::Sound));
    EXPECT_EQ(Prefs::GetInt(Keys::levels_unlocked), 5);
    EXPECT_EQ(Prefs::GetString(Keys::Music), "yes");
    // The key was written by its literal name and is read through the family builder, so this also
    // shows that both give "1levels_unlocked".
    EXPECT_EQ(Prefs::GetInt(Keys::ModeLevelsUnlocked(1)), 4);
    // Read by its raw name, because this key is not one the build knows.
    EXPECT_EQ(eng::PlayerPrefs::GetString("turbo_mode"), "on");
    // A second look finds nothing more to mend.
    EXPECT_TRUE(Keys::CheckStoredKeys().empty());
}

} // namespace
