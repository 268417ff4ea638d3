/*
 * Turns a requested scene name into one the build order holds and starts loading it: Load passes
 * the name through Resolve, which asks Exists about each candidate.
 */
#include "game/hud/MenuScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <string>

namespace MenuScenes {

bool Exists(std::string_view inSceneName) { return eng::Engine::Get().scenes().BuildIndexOf(inSceneName) >= 0; }

std::string_view Resolve(std::string_view inSceneName) {
    if (Exists(inSceneName)) return inSceneName;
    // The first menu, where the player chooses levels (its name is the scene contract's).
    constexpr std::string_view kFirstMenu = "main_menu";
    if (Exists(kFirstMenu)) return kFirstMenu;
    const std::string *first = eng::Engine::Get().scenes().NameAtBuildIndex(0);
    // A null name means index 0 holds no scene; it becomes the empty view that Load tests for.
    return first ? std::string_view(*first) : std::string_view{};
}

void Load(std::string_view inSceneName) {
    // Resolve hands back a view of text owned elsewhere, so Load keeps its own copy for the log
    // and the load.
    const std::string target(Resolve(inSceneName));
    if (target.empty()) {
        eng::Log::Error("cannot leave for \"{}\": the build order is empty", inSceneName);
        return;
    }
    if (target != inSceneName) eng::Log::Info("scene \"{}\" is not built yet; going to \"{}\"", inSceneName, target);
    eng::Engine::Get().scenes().LoadSceneAsync(target);
}

} // namespace MenuScenes
