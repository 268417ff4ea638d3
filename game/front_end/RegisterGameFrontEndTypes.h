// RegisterGameFrontEndTypes: adds the front end's behaviours (the splash, the main menu and its level
// selection, sound cues and switches, and the level scene's level starter, pause and results overlay,
// rank header and loading panel), and what they build on, to the TypeRegistry. RegisterGame() calls it; safe to call more than once.
#pragma once

void RegisterGameFrontEndTypes();
