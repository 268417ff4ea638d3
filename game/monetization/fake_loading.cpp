/*
 * Fills an image from empty to full on game time, then releases the held-back menu load. OnEnable
 * prepares the count and Update advances it, with canRun as the switch between running and
 * finished.
 */
#include "game/monetization/fake_loading.h"

#include "game/monetization/preloadingscene.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

using namespace eng;

ENG_DEFINE_COMPONENT(fake_loading)
void fake_loading::Reflect(TypeBuilder<fake_loading> &t) {
    t.Field("timeToLoad", &fake_loading::timeToLoad)
        .Field("buttonToLoad", &fake_loading::buttonToLoad)
        .Field("preloadingscene_script", &fake_loading::preloadingscene_script);
}

void fake_loading::AssignImage(Image *loadImageFrom) {
    if (loadImageFrom) loadImageFrom->SetFillAmount(0.0f);
    canRun = true;
}

void fake_loading::OnEnable() {
    AssignImage(buttonToLoad.Get());
    originalTime = timeToLoad;
    timeToLoad = 0.0f;
}

void fake_loading::Update() {
    if (!canRun) return;
    timeToLoad += Time::deltaTime();
    if (Image *bar = buttonToLoad.Get()) bar->SetFillAmount(originalTime > 0.0f ? timeToLoad / originalTime : 1.0f);
    // The test is strict, so with a duration of 0 the first frame with a positive delta ends the
    // run. canRun is cleared before the call, so now_start is called once per run.
    if (timeToLoad > originalTime) {
        canRun = false;
        if (preloadingscene *p = preloadingscene_script.Get()) p->now_start();
    }
}
