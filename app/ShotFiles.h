// Names of the pictures F12 takes in a windowed run: shot_001.png, shot_002.png, ... in the shot
// folder, numbered on from the highest number already there, so a new session never writes over
// an earlier one's pictures (a name taken meanwhile is skipped too).
#pragma once

#include <string>

namespace app {

/// The next free picture path in `inFolder`. `ioLast` is the last number handed out; -1 the first
/// time, when the folder is looked at once.
std::string NextShotFile(const std::string &inFolder, int &ioLast);

} // namespace app
