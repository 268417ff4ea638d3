/*
 * Polls for R in Update, returns at once unless GetKeyDown reports it, and otherwise passes the
 * active scene's own name to LoadScene.
 */
#include "game/hud/RestartLevel.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(RestartLevel)
void RestartLevel::Reflect(eng::TypeBuilder<RestartLevel> &) {}

void RestartLevel::Update() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::R)) return;
    eng::SceneManager &scenes = eng::Engine::Get().scenes();
    scenes.LoadScene(std::string_view(scenes.GetActiveScene().name));
}
