// Keys: the one catalogue of the keys the game keeps in the per-user key-value store. Every key is
// spelled here and nowhere else; code writes Keys::total_coins, never "total_coins". A constant is
// named exactly as its key. Families of keys built at run time have a builder each.
//
// Kinds (I integer, F float, S string) and first-launch values are those of the save-state
// catalogue; the preloading scene writes the first-launch values. A key that is absent reads as the
// default the reader passes.
#pragma once

#include <string>
#include <string_view>

namespace Keys {

// --- coins and progress --------------------------------------------------------------------------
inline constexpr std::string_view total_coins = "total_coins";                           // I
inline constexpr std::string_view TotalCurrency = "TotalCurrency";                       // I
inline constexpr std::string_view levels_unlocked = "levels_unlocked";                   // I
inline constexpr std::string_view levels_rampmode_unlocked = "levels_rampmode_unlocked"; // I
inline constexpr std::string_view levels_promode_unlocked = "levels_promode_unlocked";   // I
inline constexpr std::string_view nextLevel = "nextLevel";                               // S, "Level_2" on first read
inline constexpr std::string_view stars_value1 = "stars_value1";                         // S
inline constexpr std::string_view stars_value2 = "stars_value2";                         // S
inline constexpr std::string_view stars_value3 = "stars_value3";                         // S
inline constexpr std::string_view LevelName = "LevelName";                               // S
inline constexpr std::string_view Area = "Area";                                         // I
inline constexpr std::string_view Controller = "Controller";                             // I
inline constexpr std::string_view PlayerIndex = "PlayerIndex";                           // I

// --- riders, weapons, items ------------------------------------------------------------------------
inline constexpr std::string_view character_sel_1 = "character_sel_1"; // I, 1 on first read
inline constexpr std::string_view weapon_sel_1 = "weapon_sel_1";       // I, 1 on first read
inline constexpr std::string_view current_weapon = "current_weapon";   // I
inline constexpr std::string_view MyWeapon = "MyWeapon";               // I
inline constexpr std::string_view Second_current_weapon = "Second_current_weapon"; // I
inline constexpr std::string_view Player_Medic = "Player_Medic";       // I
inline constexpr std::string_view Intant_Power_Kill = "Intant_Power_Kill"; // I
inline constexpr std::string_view Butt_Kicks = "Butt_Kicks";           // I
inline constexpr std::string_view medic_pack_count = "medic_pack_count"; // I
inline constexpr std::string_view air_strike_count = "air_strike_count"; // I
inline constexpr std::string_view grenade_count = "grenade_count";     // I
inline constexpr std::string_view armour_selected = "armour_selected"; // I
inline constexpr std::string_view armour_equipped = "armour_equipped"; // I

// --- ranks, prompts, tutorial ----------------------------------------------------------------------
inline constexpr std::string_view first_time = "first_time";             // I
inline constexpr std::string_view next_btn_counter = "next_btn_counter"; // I
inline constexpr std::string_view rank_value = "rank_value";             // I
inline constexpr std::string_view current_rank = "current_rank";         // I
inline constexpr std::string_view percentage = "percentage";             // F
inline constexpr std::string_view share_us_propmt = "share_us_propmt";   // I
inline constexpr std::string_view rate_us_pressed = "rate_us_pressed";   // I
inline constexpr std::string_view yes_no_rate_us = "yes_no_rate_us";     // I
inline constexpr std::string_view AlreadyShownCount = "AlreadyShownCount"; // I
inline constexpr std::string_view tutorial = "tutorial";                 // I
inline constexpr std::string_view tut = "tut";                           // I

// --- language, country, consent ----------------------------------------------------------------------
inline constexpr std::string_view language_selected = "language_selected"; // I
inline constexpr std::string_view which_country = "which_country";         // S
inline constexpr std::string_view PlayerConsent = "PlayerConsent";         // I
inline constexpr std::string_view consent = "consent";                     // I
inline constexpr std::string_view dev_rel = "dev_rel";                     // I

// --- sound and settings ------------------------------------------------------------------------------
inline constexpr std::string_view Music = "Music";             // S, "yes" muted / "no" on
inline constexpr std::string_view Sound = "Sound";             // S, "yes" muted / "no" on
inline constexpr std::string_view music_value = "music_value"; // F
inline constexpr std::string_view sound_value = "sound_value"; // F
inline constexpr std::string_view sen_value = "sen_value";     // F
inline constexpr std::string_view fake_loading_time_factor = "fake_loading_time_factor"; // F
inline constexpr std::string_view level_end_total_fps = "level_end_total_fps";           // F

// --- analytics and advert counters -------------------------------------------------------------------
inline constexpr std::string_view level_start_count = "level_start_count";       // I
inline constexpr std::string_view Admob_ad_count = "Admob_ad_count";             // I
inline constexpr std::string_view Plexo_ad_count = "Plexo_ad_count";             // I
inline constexpr std::string_view Home_ad_count = "Home_ad_count";               // I
inline constexpr std::string_view Reward_ad_count = "Reward_ad_count";           // I
inline constexpr std::string_view CounterForLevelStart = "CounterForLevelStart"; // I

// --- values stored under the keys above ----------------------------------------------------------------
inline constexpr std::string_view kMuted = "yes";
inline constexpr std::string_view kUnmuted = "no";
inline constexpr std::string_view kFirstNextLevel = "Level_2";

// --- families built at run time (decimal numbers, no leading zeros) ------------------------------------
/// The mode number followed directly by "levels_unlocked" (I): "3levels_unlocked".
std::string ModeLevelsUnlocked(int inMode);
/// "Level_" followed by a level number (I): the stars of that menu-scene level.
std::string Level_(int inLevel);
/// A level scene's name followed by "BestScore" (I).
std::string BestScore(std::string_view inSceneName);
/// "characters_unlocked_" followed by a character number (I).
std::string characters_unlocked_(int inCharacter);
/// "weapons_unlocked_" followed by a weapon number (I).
std::string weapons_unlocked_(int inWeapon);

/// The weapon upgrade attributes: "weapon_" + number + attribute (I).
enum class WeaponAttribute { clipsize, damage, zoom, stability };
std::string weapon_(int inWeapon, WeaponAttribute inAttribute);
/// "level_no_" followed by a level number and "_fail_count" (I).
std::string level_no_fail_count(int inLevel);
/// A number followed by "VideoAds" (I): videos watched toward one offer.
std::string VideoAds(int inOffer);
/// "Player_Pucharse_status_of_" followed by a rider index (I).
std::string Player_Pucharse_status_of_(int inRider);

} // namespace Keys
