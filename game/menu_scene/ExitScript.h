// ExitScript: the exit prompt of the menu scene. "Yes" quits the application; "No" raises the hub's
// OnBackButtonPress, so the back action (MenuBackButton) closes the prompt as the back key does.
//
// While the prompt is up the coin counter `TotalCoin` is hidden. It comes back when the prompt goes:
// on "No", and on the back key while the exit prompt is the current menu (each press of the key
// there slides the prompt away or back, and the counter follows it).
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class ExitScript : public Kest {
    ENG_COMPONENT(ExitScript, Kest)
public:
    static void Reflect(eng::TypeBuilder<ExitScript> &t);

    eng::Ref<eng::GameObject> TotalCoin;
    /// Not used (kept for the scene data's shape).
    eng::Ref<eng::GameObject> Mainmenu;
    /// Whether the prompt is up (the coin counter is hidden while it is).
    bool promptShown = false;

    void OnEnable() override;
    void Update() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;

private:
    void ShowPrompt(bool inShown);
};
