// The game's clip catalogue: every sound the scenes and behaviours ask for by name, with its kind and
// its recipe, registered with the engine's synthesizer. The names are the contract with the scenes
// (the sound object's table, the bike's engine loop) and the sound requests of the behaviours.
#include "game/art/RegisterArt.h"

#include "game/art/sound/Recipes.h"

#include "engine/audio/Synth.h"

namespace art {

namespace {

std::vector<float> Engine(std::string_view, uint32_t inSeed) { return MakeEngineSound(inSeed); }
size_t EngineFrames(std::string_view, uint32_t) { return EngineSoundFrames(); }

} // namespace

void RegisterSounds() {
    using eng::SynthClipKind;
    using eng::Synth::Register;
    // Clips kept on disk are keyed by the code that makes them (a hash of these sources, made at build
    // time), so an edited recipe is heard at the next start.
    eng::Synth::SetRecipeVersion(SoundRecipeVersion());
    Register({"EngineSound", SynthClipKind::EngineLoop, true}, &Engine, &EngineFrames);
    for (const char *cue : {"Click", "GameComplete", "ObstacleHit", "PlayerDeath", "GameOver", "GameEnd", "Coin", "CheckPoint", "Respawn"})
        Register({cue, SynthClipKind::Cue, false}, &MakeCue, &CueLengthFrames);
    for (const char *voice : {"AirportChime", "AirportAnnounce", "AirportRadio", "JetFlyover"})
        Register({voice, SynthClipKind::Cue, false}, &MakeAmbience, &AmbienceLengthFrames);
    for (const char *song : {"AirportLevel", "ForestLevel", "WaterLevel", "MainMenuBG", "BG_Music1", "BG_Music2",
                             "BG_Music3", "BG_Music4", "BG_Music5", "FightingBgMusic", "BoxingRingFightBgMusic"})
        Register({song, SynthClipKind::Music, true}, &MakeMusic, &MusicLengthFrames);
}

} // namespace art
