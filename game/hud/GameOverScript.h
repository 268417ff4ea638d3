// GameOverScript: the panel of a lost ride. When it shows, the engine note stops; its buttons, by
// name: "PlayAgain" rides the scene again, "MainMenu" leaves for the menu scene.
#pragma once

#include "game/framework/Kest.h"

class GameOverScript : public Kest {
    ENG_COMPONENT(GameOverScript, Kest)
public:
    static void Reflect(eng::TypeBuilder<GameOverScript> &t);

    void OnEnable() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
};
