/*
 * Takes level names apart. SplitNumbered does the strict "prefix_number" split, Parse applies it
 * to the part of a scene name from "Level_" on, and the three public scene functions each turn
 * Parse's result, or its failure, into their own answer.
 */
#include "game/menu_scene/LevelNames.h"

#include <charconv>

namespace LevelNames {

// The outputs are written only on success, so a caller's starting values survive a failure.
// "Level_09" gives 9, while "Level_" and "A_B_3" fail.
bool SplitNumbered(std::string_view inName, std::string &outPrefix, int &outNumber) {
    const size_t cut = inName.find('_');
    if (cut == std::string_view::npos || cut + 1 >= inName.size()) return false;
    const std::string_view digits = inName.substr(cut + 1);
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    int value = 0;
    // The characters are known to be digits here, so what can still fail is a number too large for
    // an int.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    outPrefix = std::string(inName.substr(0, cut));
    outNumber = value;
    return true;
}

namespace {
constexpr std::string_view kLevel = "Level_";
bool Parse(std::string_view inSceneName, std::string_view &outWorld, int &outLevel) {
    const size_t at = inSceneName.find(kLevel);
    // Something must stand before "Level_": "ForestLevel_9" is cut at 6 into "Forest" and
    // "Level_9", but a bare "Level_9" is a button's name and is refused.
    if (at == std::string_view::npos || at == 0) return false;
    std::string prefix;
    int number = 0;
    if (!SplitNumbered(inSceneName.substr(at), prefix, number) || number <= 0) return false;
    outWorld = inSceneName.substr(0, at);
    outLevel = number;
    return true;
}
} // namespace

int LevelOfScene(std::string_view inSceneName) {
    std::string_view world;
    int level = 0;
    return Parse(inSceneName, world, level) ? level : 0;
}

std::string WorldOfScene(std::string_view inSceneName) {
    std::string_view world;
    int level = 0;
    return Parse(inSceneName, world, level) ? std::string(world) : std::string();
}

std::string Shown(std::string_view inSceneName) {
    std::string_view world;
    int level = 0;
    if (!Parse(inSceneName, world, level)) return std::string(inSceneName);
    const std::string_view shown = world == "Forest" ? std::string_view("Jungle") : world;
    return std::string(shown) + " · level " + std::to_string(level);
}

} // namespace LevelNames
