// The game's sound recipes, one function per family, behind the clip catalogue of Sounds.cpp (which
// registers them with the engine's synthesizer, engine/audio/Synth.h).
//
// Each returns mono float samples at kAudioSampleRate, not yet normalized, or an empty vector when it
// does not know the name. The same name and seed always give the same samples.
#pragma once

#include "engine/audio/synth/Song.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace art {

/// The engine loop's firing frequency at pitch 1 (the bike's throttle pitch is tuned to it).
inline constexpr float kEngineFundamentalHz = 80.0f;

/// "EngineSound": a seamless loop whose fundamental is kEngineFundamentalHz.
std::vector<float> MakeEngineSound(uint32_t inSeed);
/// One-shot cues: "Click", "GameComplete", "ObstacleHit", "PlayerDeath", "GameOver", "GameEnd", "Coin".
std::vector<float> MakeCue(std::string_view inName, uint32_t inSeed);
/// Background voice-overs of the airport: "AirportChime", "AirportAnnounce", "AirportRadio",
/// "JetFlyover".
std::vector<float> MakeAmbience(std::string_view inName, uint32_t inSeed);
/// Music loops: "AirportLevel", "ForestLevel", "WaterLevel", "MainMenuBG", "BG_Music1".."BG_Music5",
/// "FightingBgMusic", "BoxingRingFightBgMusic".
std::vector<float> MakeMusic(std::string_view inName, uint32_t inSeed);
/// The description behind a music loop, and the seed its melody is composed from.
std::optional<eng::synth::SongDesc> FindSong(std::string_view inName);
uint32_t SongSeed(std::string_view inName, uint32_t inSeed);

} // namespace art
