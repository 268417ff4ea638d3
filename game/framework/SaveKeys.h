// Keys: the one catalogue of the keys the game keeps in the per-user key-value store. Every key is
// spelled here and nowhere else; code reads Prefs::GetInt(Keys::total_coins), never "total_coins". A
// constant is named exactly as its key and typed with its kind (SaveKey.h), and carries how it gets its
// first value. Families of keys built at run time have a builder each, returning a typed key.
//
// Catalogue() lists every key once, kind and first value included, in the order the preloading
// scene's first-launch writer goes through them (its rows first, then the keys other behaviours create
// or that stay absent), so that writer is one loop over the table. A first value that comes from a
// setting is marked FromSetting with the setting's name.
#pragma once

#include "game/framework/SaveKey.h"

#include <span>
#include <string>
#include <string_view>

namespace Keys {

using first::EveryStart;
using first::FromSetting;
using first::OnFirstUse;
using first::Write;

// --- coins and progress --------------------------------------------------------------------------
/// The player's coin balance: the preloading scene's `default_coins` (10 in a release build).
inline constexpr Key<int32_t> total_coins{"total_coins", FromSetting<int32_t>("default_coins")};
inline constexpr Key<int32_t> TotalCurrency{"TotalCurrency"};
inline constexpr Key<int32_t> levels_unlocked{"levels_unlocked", Write(1)};
inline constexpr Key<int32_t> levels_rampmode_unlocked{"levels_rampmode_unlocked", Write(1)};
inline constexpr Key<int32_t> levels_promode_unlocked{"levels_promode_unlocked", Write(1)};
inline constexpr Key<std::string> nextLevel{"nextLevel", OnFirstUse("Level_2")};
inline constexpr std::string_view kSixtyOneZeros = "0000000000000000000000000000000000000000000000000000000000000";
inline constexpr Key<std::string> stars_value1{"stars_value1", Write(kSixtyOneZeros)};
inline constexpr Key<std::string> stars_value2{"stars_value2", Write(kSixtyOneZeros)};
inline constexpr Key<std::string> stars_value3{"stars_value3", Write(kSixtyOneZeros)};
inline constexpr Key<std::string> LevelName{"LevelName"};
inline constexpr Key<int32_t> Area{"Area"};
inline constexpr Key<int32_t> Controller{"Controller"};
inline constexpr Key<int32_t> PlayerIndex{"PlayerIndex"};

// --- riders, weapons, items ------------------------------------------------------------------------
inline constexpr Key<int32_t> character_sel_1{"character_sel_1", OnFirstUse(1)};
inline constexpr Key<int32_t> weapon_sel_1{"weapon_sel_1", OnFirstUse(1)};
/// The first weapon is owned at every start, whatever the store says.
inline constexpr Key<int32_t> weapons_unlocked_1{"weapons_unlocked_1", EveryStart(1)};
inline constexpr Key<int32_t> current_weapon{"current_weapon"};
inline constexpr Key<int32_t> MyWeapon{"MyWeapon"};
inline constexpr Key<int32_t> Second_current_weapon{"Second_current_weapon"};
inline constexpr Key<int32_t> Player_Medic{"Player_Medic", OnFirstUse(0)};
inline constexpr Key<int32_t> Intant_Power_Kill{"Intant_Power_Kill", OnFirstUse(0)};
inline constexpr Key<int32_t> Butt_Kicks{"Butt_Kicks", OnFirstUse(0)};
inline constexpr Key<int32_t> medic_pack_count{"medic_pack_count", Write(3)};
inline constexpr Key<int32_t> air_strike_count{"air_strike_count", Write(2)};
inline constexpr Key<int32_t> grenade_count{"grenade_count", Write(2)};
/// Created by the second store screen (its own starting choice).
inline constexpr Key<int32_t> armour_selected{"armour_selected"};
inline constexpr Key<int32_t> armour_equipped{"armour_equipped"};

// --- ranks, prompts, tutorial ----------------------------------------------------------------------
inline constexpr Key<int32_t> first_time{"first_time", OnFirstUse(0)};
inline constexpr Key<int32_t> next_btn_counter{"next_btn_counter", OnFirstUse(0)};
inline constexpr Key<int32_t> rank_value{"rank_value", OnFirstUse(0)};
inline constexpr Key<int32_t> current_rank{"current_rank", OnFirstUse(1)};
inline constexpr Key<float> percentage{"percentage", OnFirstUse(0.25f)};
inline constexpr Key<int32_t> share_us_propmt{"share_us_propmt"};
inline constexpr Key<int32_t> rate_us_pressed{"rate_us_pressed", Write(0)};
/// 1 when the preloading scene's `can_show_direct_rate_us` is set, else -1.
inline constexpr Key<int32_t> yes_no_rate_us{"yes_no_rate_us", FromSetting<int32_t>("can_show_direct_rate_us")};
inline constexpr Key<int32_t> AlreadyShownCount{"AlreadyShownCount"};
inline constexpr Key<int32_t> tutorial{"tutorial", Write(0)};
inline constexpr Key<int32_t> tut{"tut", Write(0)};

// --- language, country, consent ----------------------------------------------------------------------
/// Written with 1 by the main menu when it first shows the language panel.
inline constexpr Key<int32_t> language_selected{"language_selected", OnFirstUse(1)};
inline constexpr Key<std::string> which_country{"which_country", Write("")};
inline constexpr Key<int32_t> PlayerConsent{"PlayerConsent"};
inline constexpr Key<int32_t> consent{"consent", Write(-1)};
inline constexpr Key<int32_t> dev_rel{"dev_rel"};

// --- sound and settings ------------------------------------------------------------------------------
/// "yes" muted / "no" on; created "no" by the main menu.
inline constexpr Key<std::string> Music{"Music", OnFirstUse("no")};
inline constexpr Key<std::string> Sound{"Sound", OnFirstUse("no")};
inline constexpr Key<float> music_value{"music_value", Write(0.5f)};
inline constexpr Key<float> sound_value{"sound_value", Write(0.5f)};
inline constexpr Key<float> sen_value{"sen_value", Write(0.5f)};
inline constexpr Key<float> fake_loading_time_factor{"fake_loading_time_factor", Write(6.0f)};
inline constexpr Key<float> level_end_total_fps{"level_end_total_fps", Write(60.0f)};
/// Edge smoothing of the 3D picture: "auto" (absent), "off", "fxaa" or "msaa4" (engine AntiAliasing.h);
/// the game's --aa option overrides it for one run.
inline constexpr Key<std::string> graphics_antialiasing{"graphics_antialiasing"};

// --- analytics and advert counters -------------------------------------------------------------------
inline constexpr Key<int32_t> level_start_count{"level_start_count", Write(1)};
inline constexpr Key<int32_t> level_no_1_fail_count{"level_no_1_fail_count", Write(1)};
inline constexpr Key<int32_t> level_no_2_fail_count{"level_no_2_fail_count", Write(1)};
inline constexpr Key<int32_t> level_no_3_fail_count{"level_no_3_fail_count", Write(1)};
inline constexpr Key<int32_t> level_no_4_fail_count{"level_no_4_fail_count", Write(1)};
inline constexpr Key<int32_t> level_no_5_fail_count{"level_no_5_fail_count", Write(1)};
inline constexpr Key<int32_t> Admob_ad_count{"Admob_ad_count", Write(1)};
inline constexpr Key<int32_t> Plexo_ad_count{"Plexo_ad_count", Write(1)};
inline constexpr Key<int32_t> Home_ad_count{"Home_ad_count", Write(1)};
inline constexpr Key<int32_t> Reward_ad_count{"Reward_ad_count", Write(1)};
inline constexpr Key<int32_t> CounterForLevelStart{"CounterForLevelStart", first::DeletedAtStart<int32_t>()};

// --- values stored under the keys above ----------------------------------------------------------------
inline constexpr std::string_view kMuted = "yes";
inline constexpr std::string_view kUnmuted = "no";
inline constexpr std::string_view kFirstNextLevel = "Level_2";

// --- families built at run time (decimal numbers, no leading zeros) ------------------------------------
/// The mode number followed directly by "levels_unlocked": "3levels_unlocked" (1, created on first read).
BuiltKey<int32_t> ModeLevelsUnlocked(int inMode);
/// "Level_" followed by a level number: the stars of that menu-scene level.
BuiltKey<int32_t> Level_(int inLevel);
/// A level scene's name followed by "BestScore".
BuiltKey<int32_t> BestScore(std::string_view inSceneName);
/// "characters_unlocked_" followed by a character number.
BuiltKey<int32_t> characters_unlocked_(int inCharacter);
/// "weapons_unlocked_" followed by a weapon number (the first one is `weapons_unlocked_1` above).
BuiltKey<int32_t> weapons_unlocked_(int inWeapon);

/// The weapon upgrade attributes: "weapon_" + number + attribute.
enum class WeaponAttribute { clipsize, damage, zoom, stability };
BuiltKey<int32_t> weapon_(int inWeapon, WeaponAttribute inAttribute);
/// "level_no_" followed by a level number and "_fail_count" (levels 1 to 5 are constants above).
BuiltKey<int32_t> level_no_fail_count(int inLevel);
/// A number followed by "VideoAds": videos watched toward one offer.
BuiltKey<int32_t> VideoAds(int inOffer);
/// "Player_Pucharse_status_of_" followed by a rider index.
BuiltKey<int32_t> Player_Pucharse_status_of_(int inRider);

// --- the table -------------------------------------------------------------------------------------------

/// One key of the catalogue with its kind and first value, kind-erased for loops over every key.
struct Row {
    std::string_view name;
    char kind;  ///< 'I' integer, 'F' float, 'S' string
    FirstLaunch rule;
    int32_t intValue;
    float floatValue;
    std::string_view stringValue;
    std::string_view setting;  ///< the setting a WriteSetting value comes from
};

constexpr Row RowOf(const Key<int32_t> &k) { return {k.name(), 'I', k.first().rule, k.first().value, 0.0f, {}, k.first().setting}; }
constexpr Row RowOf(const Key<float> &k) { return {k.name(), 'F', k.first().rule, 0, k.first().value, {}, k.first().setting}; }
constexpr Row RowOf(const Key<std::string> &k) { return {k.name(), 'S', k.first().rule, 0, 0.0f, k.first().value, k.first().setting}; }

/// Every key: first the first-launch writer's rows in the order it writes them, then the rest.
std::span<const Row> Catalogue();

} // namespace Keys
