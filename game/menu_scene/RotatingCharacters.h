// RotatingCharacters: turns the rider preview by dragging across it. On the UI object it sits on (a
// see-through target over the preview), a press remembers the pointer; each drag event compares the
// pointer's x with the remembered one: moved right turns `Character` by −10 degrees about its own
// vertical axis (RotateRight), moved left by +10 (RotateLeft), no horizontal move does nothing; after
// a turn the new position is remembered. One 10-degree step per drag event, whatever the distance.
//
// Main menu canvas (main_menu_canvas): the first menu's panel switcher. continue_main_menu_title_
// pressed shows the level selection panel and hides the main menu panel; level_selected and
// character_selected do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace eng {
class GameObject;
}

class RotatingCharacters : public eng::Behaviour, public eng::IPointerDownHandler, public eng::IDragHandler {
    ENG_COMPONENT(RotatingCharacters, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RotatingCharacters> &t);

    eng::Ref<eng::GameObject> Character;
    eng::Vec3 LastMousePos;

    static constexpr float kStepDegrees = 10.0f;

    void OnPointerDown(const eng::PointerEventData &inEvent) override;
    void OnDrag(const eng::PointerEventData &inEvent) override;
    void RotateLeft();
    void RotateRight();
};

class main_menu_canvas : public eng::Behaviour {
    ENG_COMPONENT(main_menu_canvas, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<main_menu_canvas> &t);

    eng::Ref<eng::GameObject> main_menu_panel;
    eng::Ref<eng::GameObject> level_selection_panel;
    eng::Ref<eng::GameObject> character_selection_panel;
    eng::Ref<eng::GameObject> settings_panel;

    void continue_main_menu_title_pressed();
    void level_selected(int id) { (void)id; }
    void character_selected() {}
};
