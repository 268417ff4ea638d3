// sprite_switch: the picture of a music or sound switch button. It shows `OFF` and hides `ON` while the
// followed switch ("Music" when `isMusic`, else "Sound") holds "yes" (muted), the reverse otherwise.
// It draws itself when it starts and each time it is enabled; after a press the menu sends it
// "sprite_swap" (music) or "sprite_swap2" (sound) to redraw from the key just stored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class sprite_switch : public eng::Behaviour {
    ENG_COMPONENT(sprite_switch, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<sprite_switch> &t);

    eng::Ref<eng::GameObject> ON;
    eng::Ref<eng::GameObject> OFF;
    bool isMusic = true;

    void Start() override { Redraw(); }
    void OnEnable() override { Redraw(); }
    void sprite_swap();
    void sprite_swap2();
    /// Draws from the key this switch follows.
    void Redraw() { isMusic ? sprite_swap() : sprite_swap2(); }

private:
    void ShowMuted(bool inMuted);
};
