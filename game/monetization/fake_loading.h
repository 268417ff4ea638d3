// fake_loading: the preloading scene's loading bar. When its panel shows, the bar fills over
// `timeToLoad` seconds of game time (5 by default) and, once full, lets the held-back menu load take
// over (preloadingscene::now_start); the menu then appears as soon as its load has finished.
//
// `timeToLoad` is reused as the elapsed time once the bar runs (the duration moves to `originalTime`).
// A duration of zero or less lets the menu through at the first frame instead of dividing by it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
}
class preloadingscene;

class fake_loading : public eng::Behaviour {
    ENG_COMPONENT(fake_loading, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<fake_loading> &t);

    float timeToLoad = 5.0f;
    eng::Ref<eng::Image> buttonToLoad;
    bool canRun = true;
    float originalTime = 0.0f;
    eng::Ref<preloadingscene> preloadingscene_script;

    void OnEnable() override;
    void Update() override;
    /// Empties the bar and lets it run.
    void AssignImage(eng::Image *loadImageFrom);
};
