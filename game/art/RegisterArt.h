// The game's own models and sounds, made into the engine's registries: mesh families by name prefix
// ("bike", "pine", ...; MeshFamilies.cpp) and clips by name with their recipes ("EngineSound",
// "Click", the music loops; Sounds.cpp).
//
// Call RegisterArt() once at start-up, before the first scene or clip is loaded: the game executable,
// the tests and the benchmarks and tools that load the game's content do. Calling it again changes
// nothing. Scene data that names a model before it is registered fails to load ("unknown mesh").
#pragma once

namespace art {

/// Everything below.
void RegisterArt();
/// The props and the characters' models.
void RegisterMeshFamilies();
/// The engine loop, the cues and the music loops.
void RegisterSounds();

} // namespace art
