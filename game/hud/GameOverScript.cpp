/*
 * Silences the engine loop when the lost-ride panel is enabled and turns its two buttons into
 * scene loads.
 */
#include "game/hud/GameOverScript.h"

#include "game/hud/MenuScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(GameOverScript)
void GameOverScript::Reflect(eng::TypeBuilder<GameOverScript> &) {}

void GameOverScript::OnEnable() {
    // This override replaces the base version, so the base's own enabling work has to be called
    // here.
    Kest::OnEnable();
    StopLoopSpound("EngineSound");
}

void GameOverScript::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    const std::string_view name = sender.Text();
    if (name == "PlayAgain") {
        eng::SceneManager &scenes = eng::Engine::Get().scenes();
        scenes.LoadScene(std::string_view(scenes.GetActiveScene().name));
    } else if (name == "MainMenu") {
        MenuScenes::Load("MainMenu");
    }
}
