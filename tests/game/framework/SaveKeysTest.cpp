// The saved-key catalogue: families built without leading zeros or separators, every key listed once
// with its kind and first value, and the first-launch writer as one loop over that table.
#include "FrameworkFixture.h"

#include "game/framework/SaveKeys.h"

#include "engine/storage/PlayerPrefs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

using namespace fwtest;

namespace {

// --- the key families -----------------------------------------------------------------------------

TEST(SaveKeys, FamiliesAreBuiltWithoutLeadingZerosOrSeparators) {
    // The number can stand first, as in "3VideoAds", last, as in "Level_12", or in the middle, as
    // in "level_no_5_fail_count". Each name is copied into a string while the temporary key that
    // built it still exists. These spellings address values already saved on players' devices, so
    // a change here would orphan them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(Keys::ModeLevelsUnlocked(3).name()), "3levels_unlocked"},
        {std::string(Keys::Level_(12).name()), "Level_12"},
        {std::string(Keys::BestScore("Airport_1").name()), "Airport_1BestScore"},
        {std::string(Keys::characters_unlocked_(2).name()), "characters_unlocked_2"},
        {std::string(Keys::weapons_unlocked_(1).name()), "weapons_unlocked_1"},
        {std::string(Keys::weapon_(4, Keys::WeaponAttribute::clipsize).name()), "weapon_4_clipsize"},
        {std::string(Keys::weapon_(4, Keys::WeaponAttribute::damage).name()), "weapon_4_damage"},
        {std::string(Keys::weapon_(10, Keys::WeaponAttribute::zoom).name()), "weapon_10_zoom"},
        {std::string(Keys::weapon_(1, Keys::WeaponAttribute::stability).name()), "weapon_1_stability"},
        {std::string(Keys::level_no_fail_count(5).name()), "level_no_5_fail_count"},
        {std::string(Keys::VideoAds(3).name()), "3VideoAds"},
        {std::string(Keys::Player_Pucharse_status_of_(0).name()), "Player_Pucharse_status_of_0"},
    };
    for (auto &[built, expected] : cases) EXPECT_EQ(built, expected);
}

// --- the catalogue and its first-launch values -------------------------------------------------------

TEST(SaveKeys, TheCatalogueHoldsEachKeyOnceWithItsKindAndFirstValue) {
    // The insertion reports false for a name already present, which is how a duplicate row shows
    // up.
    std::set<std::string_view> seen;
    for (const Keys::Row &r : Keys::Catalogue()) EXPECT_TRUE(seen.insert(r.name).second) << r.name << " listed twice";
    // Looks a row up by name. A missing row is recorded as a non-fatal failure and returned as
    // null, because GoogleTest's fatal checks cannot be used in a function that returns a value.
    auto row = [](std::string_view inName) -> const Keys::Row * {
        for (const Keys::Row &r : Keys::Catalogue())
            if (r.name == inName) return &r;
        ADD_FAILURE() << "no row " << inName;
        return nullptr;
    };
    // What one row of the catalogue should hold. A single text column serves every kind, so
    // integers and floats are turned into text before they are compared.
    struct Expect {
        const char *name;
        // I, F and S stand for integer, float and string, and choose which value field of the row
        // is read.
        char kind;
        FirstLaunch rule;
        // For a row filled from a setting this is the setting's name, not a number. Floats are
        // printed in their shortest form, so 6.0 reads "6" and a quarter reads "0.25".
        std::string value;  // as text
    };
    // A sample and not the full table, chosen so that every rule and every kind used by the writer
    // below appears at least once.
    const Expect rows[] = {
        {"total_coins", 'I', FirstLaunch::WriteSetting, "default_coins"},
        {"yes_no_rate_us", 'I', FirstLaunch::WriteSetting, "can_show_direct_rate_us"},
        {"weapons_unlocked_1", 'I', FirstLaunch::EveryStart, "1"},
        {"level_no_3_fail_count", 'I', FirstLaunch::Write, "1"},
        {"consent", 'I', FirstLaunch::Write, "-1"},
        {"medic_pack_count", 'I', FirstLaunch::Write, "3"},
        {"stars_value2", 'S', FirstLaunch::Write, std::string(61, '0')},
        {"which_country", 'S', FirstLaunch::Write, ""},
        {"fake_loading_time_factor", 'F', FirstLaunch::Write, "6"},
        {"sound_value", 'F', FirstLaunch::Write, "0.5"},
        {"percentage", 'F', FirstLaunch::OnFirstUse, "0.25"},
        {"nextLevel", 'S', FirstLaunch::OnFirstUse, "Level_2"},
        {"character_sel_1", 'I', FirstLaunch::OnFirstUse, "1"},
        {"Music", 'S', FirstLaunch::OnFirstUse, "no"},
        {"CounterForLevelStart", 'I', FirstLaunch::DeletedAtStart, ""},
        {"TotalCurrency", 'I', FirstLaunch::Absent, ""},
        {"PlayerConsent", 'I', FirstLaunch::Absent, ""},
    };
    for (const Expect &e : rows) {
        SCOPED_TRACE(e.name);
        const Keys::Row *r = row(e.name);
        // Stops the test before a null row is dereferenced.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, e.kind);
        EXPECT_EQ(r->rule, e.rule);
        // The order of these branches matters. Setting rows are settled by name first, then rows
        // without a first value are skipped, and only the remaining ones are compared by kind.
        if (e.rule == FirstLaunch::WriteSetting) EXPECT_EQ(r->setting, e.value);
        else if (e.rule == FirstLaunch::Absent || e.rule == FirstLaunch::DeletedAtStart) continue;
        else if (e.kind == 'I') EXPECT_EQ(std::to_string(r->intValue), e.value);
        else if (e.kind == 'F') EXPECT_EQ(fmt::format("{}", r->floatValue), e.value);
        else EXPECT_EQ(r->stringValue, e.value);
    }
    // The order of the table counts too, since a writer that loops over it stores the keys in that
    // order.
    EXPECT_EQ(Keys::Catalogue().front().name, "level_no_1_fail_count") << "the writer's first row";
}

// What the first-launch writer of the preloading scene will be: one loop over the table, the settings'
// values given. Two starts: the first fills a fresh store, the second changes only the first weapon.
class FirstLaunchTable : public FrameworkFixture {
protected:
    // Running it again is harmless to a player's progress: Write and WriteSetting rows touch only
    // missing keys. EveryStart rows are overwritten each time, DeletedAtStart rows are removed
    // each time, and the last two rules leave the store alone.
    void WriteFirstLaunchValues() {
        for (const Keys::Row &r : Keys::Catalogue()) {
            // Asked before anything is written for this row, so the answer describes the store as
            // the player left it.
            const bool absent = !eng::PlayerPrefs::HasKey(r.name);
            switch (r.rule) {
            case FirstLaunch::Write:
            case FirstLaunch::EveryStart:
                // Leaves the switch, not the loop, when a Write row already has a value. An
                // EveryStart row passes this line and is written again.
                if (!absent && r.rule == FirstLaunch::Write) break;
                // A row has a single kind, so one of these three writes takes effect, with the
                // matching value field.
                if (r.kind == 'I') eng::PlayerPrefs::SetInt(r.name, r.intValue);
                if (r.kind == 'F') eng::PlayerPrefs::SetFloat(r.name, r.floatValue);
                if (r.kind == 'S') eng::PlayerPrefs::SetString(r.name, r.stringValue);
                break;
            case FirstLaunch::WriteSetting:
                // The table holds only the name of the setting. The test supplies 10 and -1
                // itself, which are the numbers expected after the first start.
                if (absent && r.setting == "default_coins") eng::PlayerPrefs::SetInt(r.name, 10);
                if (absent && r.setting == "can_show_direct_rate_us") eng::PlayerPrefs::SetInt(r.name, -1);
                break;
            case FirstLaunch::DeletedAtStart: eng::PlayerPrefs::DeleteKey(r.name); break;
            case FirstLaunch::Absent:
            case FirstLaunch::OnFirstUse: break;
            }
        }
    }
};

// The first call meets an almost empty store and the second meets one with changed values, so both
// sides of the missing-key test are covered.
TEST_F(FirstLaunchTable, OneLoopWritesEveryFirstLaunchValueAndKeepsThePlayersOnes) {
    LoadSceneJson(R"({"objects": []})");
    // Stored beforehand so that the delete rule has something to remove.
    Prefs::SetInt(Keys::CounterForLevelStart, 4);
    WriteFirstLaunchValues();
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 10);
    EXPECT_EQ(Prefs::GetInt(Keys::yes_no_rate_us), -1);
    EXPECT_EQ(Prefs::GetInt(Keys::level_no_5_fail_count), 1);
    EXPECT_EQ(Prefs::GetInt(Keys::consent), -1);
    EXPECT_EQ(Prefs::GetString(Keys::stars_value1), std::string(61, '0'));
    EXPECT_TRUE(Prefs::HasKey(Keys::which_country));
    // The fallback "?" would come back if the key were missing, so this reads what was really
    // stored.
    EXPECT_EQ(Prefs::GetString(Keys::which_country, "?"), "");
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::level_end_total_fps), 60.0f);
    EXPECT_FALSE(Prefs::HasKey(Keys::CounterForLevelStart));
    EXPECT_FALSE(Prefs::HasKey(Keys::character_sel_1)) << "created by its reader, not at first launch";
    EXPECT_FALSE(Prefs::HasKey(Keys::TotalCurrency));

    // One key for each rule that could overwrite it: coins come from a setting, the weapon is
    // written at every start and the volume only when missing.
    Prefs::SetInt(Keys::total_coins, 250);
    Prefs::SetInt(Keys::weapons_unlocked_1, 0);
    Prefs::SetFloat(Keys::music_value, 0.1f);
    // Second start: coins stay at 250 and the volume at 0.1 because their keys exist, while the
    // weapon goes from 0 back to 1.
    WriteFirstLaunchValues();
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 250);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::music_value), 0.1f);
    EXPECT_EQ(Prefs::GetInt(Keys::weapons_unlocked_1), 1) << "set back at every start";
}

} // namespace
