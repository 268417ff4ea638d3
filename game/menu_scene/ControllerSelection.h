// ControllerSelection: the control mode choice. "TiltMode" saves "Controller" = 0 (lean by tilting
// the device; on a desktop, the gamepad's left stick or the lean keys), "TouchMode" saves 1 (the
// on-screen buttons); either then shows the loading panel, which loads the level chosen last
// ("LevelName"), and slides the choice away. The ride reads the mode (InputController).
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Text;
} // namespace eng

class ControllerSelection : public Kest {
    ENG_COMPONENT(ControllerSelection, Kest)
public:
    static void Reflect(eng::TypeBuilder<ControllerSelection> &t);

    /// Not used (kept for the scene data's shape).
    eng::Ref<eng::GameObject> LevelSelection;
    eng::Ref<eng::GameObject> LoadingScreen;
    /// Optional: says which mode is saved now and which level the choice starts.
    eng::Ref<eng::Text> currentModeText;

    void OnEnable() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
    /// Writes the saved mode and the level to come into `currentModeText`.
    void ShowCurrentMode();
};
