// MenuPanels: how the menu scene's behaviours show, hide and slide its panels, and write where the
// player is (Menus, MenuStates.h).
//
// A panel slides by its menu tween (MenusTweenHolder: asking for a menu by name plays its tweeners the
// other way). To show a panel: if its object is active it has been shown before and slid away, so its
// menu tween slides it back; otherwise switching it on plays its tweeners in from their start.
//
// Park: puts a menu's panels where their next call slides them in from, at once and without moving
// on screen: its tweeners turned round and finished. The menu scene parks panels when it opens on a
// deeper screen than the main menu (coming back from a level), so the back steps find each panel of
// the way where a walk through the menus would have left it.
#pragma once

#include "game/framework/MenuStates.h"

#include "engine/core/Ref.h"

#include <string_view>

namespace eng {
class GameObject;
}

namespace MenuPanels {

/// Raises PlayMenuTween with the menu's name (nothing when nobody listens).
void Tween(std::string_view inMenuName);
/// Shows a panel: slides it back in by its menu tween if it is active, else switches it on.
void Show(eng::GameObject *inPanel, std::string_view inMenuName);
void Show(const eng::Ref<eng::GameObject> &inPanel, std::string_view inMenuName);
/// Switches an object on or off (nothing when the reference is empty).
void SetActive(const eng::Ref<eng::GameObject> &inObject, bool inActive);
/// Writes the current and previous menu.
void Set(MenuStates inCurrent, MenuStates inPrevious);
/// Switches the panel on and parks every tweener of the menus whose name contains `inMenuName`.
void Park(eng::GameObject *inPanel, std::string_view inMenuName);

} // namespace MenuPanels
