// The sound object prefab: looping sources as named children and the one-shot table, the run's sound
// levels (GameManager1) and a mute follower on every source: the music loops follow the music switch
// and level, the engine note the sound switch and level (one-shots check the switch themselves).
#include "ContentJson.h"

#include <string>

namespace contentgen {

json SoundObject() {
    json root = Obj("SoundController", 1);
    Add(root, {{"type", "SoundController"},
               {"_engineSound", 2},
               {"SingleShotSounds",
                {{{"name", "Click"}, {"clip", "Click"}, {"volume", 0.6}},
                 {{"name", "GameComplete"}, {"clip", "GameComplete"}, {"volume", 0.9}},
                 {{"name", "ObstacleHit"}, {"clip", "ObstacleHit"}, {"volume", 0.9}},
                 {{"name", "PlayerDeath"}, {"clip", "PlayerDeath"}, {"volume", 0.8}},
                 {{"name", "GameOver"}, {"clip", "GameOver"}, {"volume", 0.9}},
                 {{"name", "GameEnd"}, {"clip", "GameEnd"}, {"volume", 0.8}},
                 {{"name", "Coin"}, {"clip", "Coin"}, {"volume", 0.7}},
                 {{"name", "CheckPoint"}, {"clip", "CheckPoint"}, {"volume", 0.7}},
                 {{"name", "Respawn"}, {"clip", "Respawn"}, {"volume", 0.6}}}}});
    Add(root, {{"type", "GameManager1"}});
    json engine = Obj("EngineSound", 2);
    Add(engine, {{"type", "AudioSource"}, {"clip", "EngineSound"}, {"volume", 0.55}, {"loop", true}});
    Add(engine, {{"type", "music_sound_on_off"}, {"isMusic", false}});
    Child(root, engine);
    for (const char *loop : {"AirportLevel", "ForestLevel", "WaterLevel", "MainMenuBG", "BG_Music1", "BG_Music2", "BG_Music3", "BG_Music4", "BG_Music5"}) {
        json l = Obj(loop);
        Add(l, {{"type", "AudioSource"}, {"clip", loop}, {"volume", 0.45}, {"loop", true}});
        Add(l, {{"type", "music_sound_on_off"}, {"isMusic", true}, {"victory_sound", "GameComplete"}});
        Child(root, l);
    }
    return json{{"objects", json::array({root})}};
}

} // namespace contentgen
