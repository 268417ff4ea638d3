// The game's sound recipes, one function per family, behind the clip catalogue of Sounds.cpp (which
// registers them with the engine's synthesizer, engine/audio/Synth.h).
//
// Each returns mono float samples at kAudioSampleRate, not yet normalized, or an empty vector when it
// does not know the name. The same name and seed always give the same samples.
#pragma once

#include "engine/audio/synth/Song.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace art {

/// The engine loop's firing frequency at pitch 1 (the bike's throttle pitch is tuned to it).
inline constexpr float kEngineFundamentalHz = 80.0f;

/// "EngineSound": a seamless loop whose fundamental is kEngineFundamentalHz.
std::vector<float> MakeEngineSound(uint32_t inSeed);
size_t EngineSoundFrames();
/// One-shot cues: "Click", "GameComplete", "ObstacleHit", "PlayerDeath", "GameOver", "GameEnd", "Coin".
std::vector<float> MakeCue(std::string_view inName, uint32_t inSeed);
/// Frames of a cue (0 for a name MakeCue does not know), without making it.
size_t CueLengthFrames(std::string_view inName, uint32_t inSeed);
/// Background voice-overs of the airport: "AirportChime", "AirportAnnounce", "AirportRadio",
/// "JetFlyover".
std::vector<float> MakeAmbience(std::string_view inName, uint32_t inSeed);
/// Frames of a voice-over (0 for a name MakeAmbience does not know), without making it.
size_t AmbienceLengthFrames(std::string_view inName, uint32_t inSeed);
/// Music loops: "AirportLevel", "ForestLevel", "WaterLevel", "MainMenuBG", "BG_Music1".."BG_Music5",
/// "FightingBgMusic", "BoxingRingFightBgMusic".
std::vector<float> MakeMusic(std::string_view inName, uint32_t inSeed);
/// Frames of a music loop (0 for a name MakeMusic does not know), without making it.
size_t MusicLengthFrames(std::string_view inName, uint32_t inSeed);
/// The description behind a music loop, and the seed its melody is composed from.
/// A hash of the recipes' sources and the engine's synthesizer, made at build time (game/CMakeLists.txt).
uint64_t SoundRecipeVersion();

std::optional<eng::synth::SongDesc> FindSong(std::string_view inName);
uint32_t SongSeed(std::string_view inName, uint32_t inSeed);

} // namespace art
