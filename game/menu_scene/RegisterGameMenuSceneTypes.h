// RegisterGameMenuSceneTypes: adds the menu scene's behaviours (its screens and rider selection, the
// world and level selection with stars and unlocks, coins, store and upgrades, the loading panel, and
// the level scenes' stars and world levels), and what they build on, to the TypeRegistry.
// RegisterGame() calls it; safe to call more than once. RegisterStatics lists its statics.
#pragma once

void RegisterGameMenuSceneTypes();
void RegisterGameMenuSceneStatics();
