/*
 * Turns the rider preview in fixed steps from pointer events, and switches the first menu's
 * panels. The event handlers share one remembered pointer position: a press sets the starting
 * point, and a drag event compares with it, calls one of the two rotate methods and replaces it.
 * The rotate methods are also registered as ops, so a turn doesn't have to come from a drag.
 */
#include "game/menu_scene/RotatingCharacters.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace eng;

ENG_DEFINE_COMPONENT(RotatingCharacters)
ENG_DEFINE_COMPONENT(main_menu_canvas)

void RotatingCharacters::Reflect(TypeBuilder<RotatingCharacters> &t) {
    t.Field("Character", &RotatingCharacters::Character)
        .Field("LastMousePos", &RotatingCharacters::LastMousePos)
        .Op("RotateLeft", &RotatingCharacters::RotateLeft)
        .Op("RotateRight", &RotatingCharacters::RotateRight);
}

void RotatingCharacters::OnPointerDown(const PointerEventData &inEvent) { LastMousePos = {inEvent.position.x, inEvent.position.y, 0.0f}; }

// Only the direction counts. After a press at x = 100, drag events at 130, 131 and 90 turn the
// object by −10, −10 and +10 degrees, −10 in all.
void RotatingCharacters::OnDrag(const PointerEventData &inEvent) {
    const float x = inEvent.position.x;
    if (x > LastMousePos.x)
        RotateRight();
    else if (x < LastMousePos.x)
        RotateLeft();
    else
        return;
    // Measuring from the press instead would keep turning right while the pointer came back
    // towards it.
    LastMousePos = {inEvent.position.x, inEvent.position.y, 0.0f};
}

void RotatingCharacters::RotateLeft() {
    if (GameObject *c = Character.Get()) c->transform()->Rotate({0, kStepDegrees, 0});
}

void RotatingCharacters::RotateRight() {
    if (GameObject *c = Character.Get()) c->transform()->Rotate({0, -kStepDegrees, 0});
}

void main_menu_canvas::Reflect(TypeBuilder<main_menu_canvas> &t) {
    t.Field("main_menu_panel", &main_menu_canvas::main_menu_panel)
        .Field("level_selection_panel", &main_menu_canvas::level_selection_panel)
        .Field("character_selection_panel", &main_menu_canvas::character_selection_panel)
        .Field("settings_panel", &main_menu_canvas::settings_panel)
        .Op("continue_main_menu_title_pressed", &main_menu_canvas::continue_main_menu_title_pressed)
        .Op("level_selected", &main_menu_canvas::level_selected)
        .Op("character_selected", &main_menu_canvas::character_selected);
}

// Each panel is looked up on its own, so if one reference is empty the other panel still switches.
void main_menu_canvas::continue_main_menu_title_pressed() {
    if (GameObject *p = level_selection_panel.Get()) p->SetActive(true);
    if (GameObject *p = main_menu_panel.Get()) p->SetActive(false);
}
