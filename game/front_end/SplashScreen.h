// SplashScreen: the first scene of the build order. When it starts it empties its bar, keeps the
// screen awake and begins loading the scene after it in the build order in the background; each frame
// the bar shows that load's progress (0.9, where a background load waits to take over, is a full bar).
// The next scene replaces the splash as soon as it has loaded. One load per run of the scene; a splash
// without a bar loads all the same.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace eng {
class Image;
class SceneLoadOperation;
} // namespace eng

class SplashScreen : public eng::Behaviour {
    ENG_COMPONENT(SplashScreen, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<SplashScreen> &t);

    eng::Ref<eng::Image> LoadingBar;
    std::shared_ptr<eng::SceneLoadOperation> async;
    bool isLoaded = false;
    float fillamount = 0.0f;

    void Start() override;
    void Update() override;
    void loadMenuLevel();
};
