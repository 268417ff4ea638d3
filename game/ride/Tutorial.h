// Tutorial: the level-start object of a ride scene. It counts level starts ("AlreadyShownCount", one
// per start, shown or not), shows the tutorial panel on the first five, and raises OnGameStart, which
// switches the bike, the HUD and the level controller to riding (the clock itself waits for the level
// starter's tap to play).
//
// OnGameStart goes out in the first frame the tutorial is active: from its start when the panel is
// not shown, from its first frame update otherwise. Its own handler then deactivates the tutorial's
// object, so that happens once. The panel is a separate object (the level-start panel holds it) and
// stays up until the scene's own controls hide it. A restart (Kest::GameRestart) is cleared when the
// tutorial wakes; the panel follows the count alone.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
} // namespace eng

class Tutorial : public Kest {
    ENG_COMPONENT(Tutorial, Kest)
public:
    static void Reflect(eng::TypeBuilder<Tutorial> &t);

    /// Level starts during which the panel shows.
    static constexpr int kStartsShown = 5;

    eng::Ref<eng::GameObject> TutorialContainer;
    eng::Ref<eng::Image> progressFill;
    float tapCount = 0.0f;
    // Editor fields, not used by the tutorial.
    eng::Ref<eng::GameObject> HudMenu;
    float rotateSpeed = 0.0f;
    float rotationBounds = 0.0f;
    float fillSpeed = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void StartGame() {}
    /// One more level start: "AlreadyShownCount" += 1.
    void Check();
    void OnGameStart(const Sender &sender, const KestEventArgs &args);
};
