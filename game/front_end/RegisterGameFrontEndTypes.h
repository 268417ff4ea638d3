// RegisterGameFrontEndTypes: adds the front end's behaviours (so far the level scene's: the level
// starter, the pause and results overlay, the rank header, the loading panel), and what they build on,
// to the TypeRegistry. RegisterGame() calls it; safe to call more than once.
#pragma once

void RegisterGameFrontEndTypes();
