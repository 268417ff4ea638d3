// Notices: the lines a player must read about something the game could not do for him — a level
// whose data is broken and was not opened, progress that cannot be saved — drawn in a window on top
// of everything else (see engine/render/NoticeOverlay.h). Whoever posts one has logged the condition
// already (with the detail a developer needs); a notice is the player's copy.
//
// Each notice has a key; posting again under the same key replaces the text (so a condition that
// repeats every frame shows once). A timed notice disappears after its seconds of real time; a
// lasting one stays until it is cleared under its key (the condition is over). Headless runs keep the
// list all the same, so tests read what a player would have seen.
//
// Main thread only. Notices outlive scene loads: they are about the run, not about a scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Notice {
    std::string key;
    std::string text;
    double until = -1.0;  ///< real time (Time::realtimeSinceStartup) it goes away; < 0: until cleared
};

namespace Notices {
/// Shows `inText` for `inSeconds` of real time.
void Post(std::string_view inKey, std::string inText, double inSeconds = 10.0);
/// Shows `inText` until Clear(inKey).
void Show(std::string_view inKey, std::string inText);
void Clear(std::string_view inKey);
/// What is on screen now, oldest first (expired timed notices are dropped here).
const std::vector<Notice> &Visible();
/// The text under a key, or null.
const Notice *Find(std::string_view inKey);
/// Forgets every notice (tests).
void Reset();
} // namespace Notices

} // namespace eng
