// RegisterGameFrameworkTypes: adds the framework's behaviours (Kest and its family, game_data, the
// menu tweens) and the engine's types to the TypeRegistry. RegisterGame() calls it; safe to call more
// than once.
#pragma once

void RegisterGameFrameworkTypes();
