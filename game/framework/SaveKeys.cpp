/*
 * Spells the key families built at run time and lists the fixed keys in one constant table. Each
 * builder formats its number or name into a string and returns it typed as an integer key. The
 * table has one row per key constant of SaveKeys.h, and Catalogue() hands it out for loops such as
 * the first-launch writer. Built keys have no rows, apart from those whose spelling a constant
 * shares, so such a loop does not reach them. Nothing here reads or writes the store.
 */
#include "game/framework/SaveKeys.h"

#include <fmt/format.h>

namespace Keys {

BuiltKey<int32_t> ModeLevelsUnlocked(int inMode) { return BuiltKey<int32_t>(fmt::format("{}levels_unlocked", inMode)); }
// With 2 this spells the key "Level_2", the same text that nextLevel starts with as its value;
// here it names an entry.
BuiltKey<int32_t> Level_(int inLevel) { return BuiltKey<int32_t>(fmt::format("Level_{}", inLevel)); }
BuiltKey<int32_t> BestScore(std::string_view inSceneName) { return BuiltKey<int32_t>(fmt::format("{}BestScore", inSceneName)); }
BuiltKey<int32_t> characters_unlocked_(int inCharacter) { return BuiltKey<int32_t>(fmt::format("characters_unlocked_{}", inCharacter)); }
// Number 1 spells the same key as the constant weapons_unlocked_1, whose rule puts it back to 1 at
// every start.
BuiltKey<int32_t> weapons_unlocked_(int inWeapon) { return BuiltKey<int32_t>(fmt::format("weapons_unlocked_{}", inWeapon)); }

BuiltKey<int32_t> weapon_(int inWeapon, WeaponAttribute inAttribute) {
    // Each suffix brings its own underscore, since the format puts nothing between number and
    // attribute: weapon 2 with damage gives "weapon_2_damage". A new attribute needs a case here,
    // or its key would be plain "weapon_2".
    const char *suffix = "";
    switch (inAttribute) {
    case WeaponAttribute::clipsize: suffix = "_clipsize"; break;
    case WeaponAttribute::damage: suffix = "_damage"; break;
    case WeaponAttribute::zoom: suffix = "_zoom"; break;
    case WeaponAttribute::stability: suffix = "_stability"; break;
    }
    return BuiltKey<int32_t>(fmt::format("weapon_{}{}", inWeapon, suffix));
}

// Levels 1 to 5 give the constants' spelling, so both forms reach one stored count; level 6 has no
// row and gets no first value from the table.
BuiltKey<int32_t> level_no_fail_count(int inLevel) { return BuiltKey<int32_t>(fmt::format("level_no_{}_fail_count", inLevel)); }
BuiltKey<int32_t> VideoAds(int inOffer) { return BuiltKey<int32_t>(fmt::format("{}VideoAds", inOffer)); }
BuiltKey<int32_t> Player_Pucharse_status_of_(int inRider) {
    return BuiltKey<int32_t>(fmt::format("Player_Pucharse_status_of_{}", inRider));
}

namespace {

// The first-launch writer's rows in its order ("which_country" is listed once: its second write in
// that order finds the key present and changes nothing), then every other key.
constexpr Row kCatalogue[] = {
    RowOf(level_no_1_fail_count), RowOf(level_no_2_fail_count), RowOf(level_no_3_fail_count),
    RowOf(level_no_4_fail_count), RowOf(level_no_5_fail_count),
    RowOf(stars_value1), RowOf(stars_value2), RowOf(stars_value3),
    RowOf(tutorial),
    RowOf(weapons_unlocked_1),
    RowOf(Admob_ad_count), RowOf(Plexo_ad_count), RowOf(Home_ad_count), RowOf(Reward_ad_count),
    RowOf(level_start_count),
    RowOf(consent),
    RowOf(which_country),
    RowOf(fake_loading_time_factor),
    RowOf(total_coins),
    RowOf(level_end_total_fps),
    RowOf(levels_unlocked), RowOf(levels_rampmode_unlocked), RowOf(levels_promode_unlocked),
    RowOf(air_strike_count),
    RowOf(medic_pack_count),
    RowOf(yes_no_rate_us),
    RowOf(sound_value),
    RowOf(music_value),
    RowOf(grenade_count),
    RowOf(tut),
    RowOf(rate_us_pressed),
    RowOf(sen_value),
    // Removed at every start by the advert mediation.
    RowOf(CounterForLevelStart),
    // Created by the behaviour that first needs them, or absent until the game writes them.
    RowOf(TotalCurrency), RowOf(nextLevel), RowOf(LevelName), RowOf(Area), RowOf(Controller), RowOf(PlayerIndex),
    RowOf(character_sel_1), RowOf(weapon_sel_1), RowOf(current_weapon), RowOf(MyWeapon), RowOf(Second_current_weapon),
    RowOf(Player_Medic), RowOf(Intant_Power_Kill), RowOf(Butt_Kicks), RowOf(armour_selected), RowOf(armour_equipped),
    RowOf(first_time), RowOf(next_btn_counter), RowOf(rank_value), RowOf(current_rank), RowOf(percentage),
    RowOf(share_us_propmt), RowOf(AlreadyShownCount),
    RowOf(language_selected), RowOf(PlayerConsent), RowOf(dev_rel),
    RowOf(Music), RowOf(Sound),
    RowOf(graphics_antialiasing),
};

} // namespace

// The array lives as long as the program, so the span may be kept. A constant added without a row
// still compiles, but loops over the table pass it by.
std::span<const Row> Catalogue() { return kCatalogue; }

} // namespace Keys
