/*
 * Starts one background load of the next scene from Start, then has Update copy its progress to
 * the bar. Both share `async`, which stays null when no load began, leaving the bar empty.
 */
#include "game/front_end/SplashScreen.h"

#include "game/framework/Extensions.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Graphic.h"

using namespace eng;

ENG_DEFINE_COMPONENT(SplashScreen)
void SplashScreen::Reflect(TypeBuilder<SplashScreen> &t) {
    t.Field("LoadingBar", &SplashScreen::LoadingBar).Op("loadMenuLevel", &SplashScreen::loadMenuLevel);
}

void SplashScreen::Start() {
    if (Image *bar = LoadingBar.Get()) bar->SetFillAmount(0.0f);
    DeviceServices::Get().SetNeverSleep(true);
    loadMenuLevel();
}

void SplashScreen::loadMenuLevel() {
    if (isLoaded) return;
    // Set before the build index is checked, so a failed attempt is not repeated either.
    isLoaded = true;
    SceneManager &scenes = Engine::Get().scenes();
    const int here = scenes.GetActiveScene().buildIndex;
    if (here < 0) {
        Log::Error("splash: the scene \"{}\" is not in the build order, so no scene follows it", scenes.GetActiveScene().name);
        return;
    }
    async = scenes.LoadSceneAsync(here + 1);
    Log::Info("splash: loading \"{}\"", async->sceneName());
}

void SplashScreen::Update() {
    // Progress 0.45 of 0.9 fills half the bar.
    if (Image *bar = LoadingBar.Get(); bar && async) bar->SetFillAmount(Extensions::Remap(async->progress(), 0.0f, 0.9f, 0.0f, 1.0f));
}
