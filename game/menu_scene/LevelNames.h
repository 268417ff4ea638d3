// LevelNames: the names the level selection works with.
//
//   A level button:    prefix + "_" + number             "Level_9"
//   A level scene:     world + "Level_" + number         "ForestLevel_9" (Airport, Forest, Water; the
//                                                         menu shows the forest as the jungle)
//   A level's stars:   the key named like its button     "Level_9"
//
// Level numbers count across the worlds, so "Level_8" (the airport's last) opens "Level_9" (the
// jungle's first) like any other pair. Names of another form are content errors.
#pragma once

#include <string>
#include <string_view>

namespace LevelNames {

/// Splits "prefix_number" at its first "_" (the number a plain decimal that fits an int). False when
/// the name has another form.
bool SplitNumbered(std::string_view inName, std::string &outPrefix, int &outNumber);
/// The level number of a level scene's name ("ForestLevel_9" gives 9); 0 when it is not one.
int LevelOfScene(std::string_view inSceneName);
/// The world part of a level scene's name ("ForestLevel_9" gives "Forest"); empty when not one.
std::string WorldOfScene(std::string_view inSceneName);
/// How the menu names a level scene to the player: "Jungle · level 9" (the name itself when not one).
std::string Shown(std::string_view inSceneName);

} // namespace LevelNames
