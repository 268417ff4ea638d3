// MenusTweenHolder: plays menu tweens by menu name. While enabled it listens to
// KestEvents::PlayMenuTween; every MenuTween whose MenuName contains the raised text plays (reverses)
// its tweeners, so showing a menu plays its tweens one way and the next call plays them back.
// Enabling it also sets the game's time scale to 1 (menus run at normal speed).
#pragma once

#include "game/framework/KestEvent.h"
#include "game/framework/MenuTween.h"

#include "engine/core/Component.h"

#include <vector>

class MenusTweenHolder : public eng::Behaviour {
    ENG_COMPONENT(MenusTweenHolder, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<MenusTweenHolder> &t);

    std::vector<MenuTween> MenuTweens;

    void OnEnable() override;
    void OnDisable() override;
    /// The PlayMenuTween handler.
    void PlayMenuTween(const Sender &sender, const KestEventArgs &args);
};
