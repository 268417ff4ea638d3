// MenuTween: one menu's tweens, played back and forth by MenusTweenHolder under the menu's name.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <vector>

class KestTweener;

class MenuTween {
public:
    static void Reflect(eng::RecordBuilder<MenuTween> &r);

    std::string MenuName;
    std::vector<eng::Ref<KestTweener>> tweens;

    /// Reverses every tweener (swap begin and finish, restart): each call plays the menu the other way.
    void PlayTween();
};
