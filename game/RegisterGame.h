// RegisterGame: everything the game makes known at start-up, in one call: the component types of
// the engine and of every game library (each library's RegisterGame<Folder>Types), its models and
// sounds (art::RegisterArt) and the statics that live across scenes (GameStatics, each owner's list). The
// game, the game's test programs and the benchmarks that load the game's content call it before the
// first scene loads; calling it again changes nothing.
#pragma once

void RegisterGame();
