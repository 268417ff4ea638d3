// LevelSelectScript: a level chosen on a world panel. A released button whose name is a level
// scene's name (it contains "AirportLevel", "ForestLevel" or "WaterLevel") saves that name as
// "LevelName", slides the world panels away ("AirportMenu", "JungleMenu", "WaterLevelMenu") and
// switches the loading panel on, which loads it (Loading). Other names, the Sky world's buttons
// among them, are ignored.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

#include <string_view>

namespace eng {
class GameObject;
}

class LevelSelectScript : public Kest {
    ENG_COMPONENT(LevelSelectScript, Kest)
public:
    static void Reflect(eng::TypeBuilder<LevelSelectScript> &t);

    eng::Ref<eng::GameObject> LoadingScene;

    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
    /// Whether a name is a level scene's.
    static bool IsLevelScene(std::string_view inName);
};
