#include "game/framework/SaveKeys.h"

#include <fmt/format.h>

namespace Keys {

std::string ModeLevelsUnlocked(int inMode) { return fmt::format("{}levels_unlocked", inMode); }
std::string Level_(int inLevel) { return fmt::format("Level_{}", inLevel); }
std::string BestScore(std::string_view inSceneName) { return fmt::format("{}BestScore", inSceneName); }
std::string characters_unlocked_(int inCharacter) { return fmt::format("characters_unlocked_{}", inCharacter); }
std::string weapons_unlocked_(int inWeapon) { return fmt::format("weapons_unlocked_{}", inWeapon); }

std::string weapon_(int inWeapon, WeaponAttribute inAttribute) {
    const char *suffix = "";
    switch (inAttribute) {
    case WeaponAttribute::clipsize: suffix = "_clipsize"; break;
    case WeaponAttribute::damage: suffix = "_damage"; break;
    case WeaponAttribute::zoom: suffix = "_zoom"; break;
    case WeaponAttribute::stability: suffix = "_stability"; break;
    }
    return fmt::format("weapon_{}{}", inWeapon, suffix);
}

std::string level_no_fail_count(int inLevel) { return fmt::format("level_no_{}_fail_count", inLevel); }
std::string VideoAds(int inOffer) { return fmt::format("{}VideoAds", inOffer); }
std::string Player_Pucharse_status_of_(int inRider) { return fmt::format("Player_Pucharse_status_of_{}", inRider); }

} // namespace Keys
