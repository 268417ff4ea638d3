// RegisterGameHudTypes: adds the level HUD and results behaviours (the ride HUD and its feedback flash,
// the results and game-over panels, the R key, the counter labels, the level pages), and what they
// build on, to the TypeRegistry. RegisterGame() calls it; safe to call more than once.
#pragma once

void RegisterGameHudTypes();
