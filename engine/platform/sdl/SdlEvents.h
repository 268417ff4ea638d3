// SDL backend: turns SDL events into PlatformEvents.
//
// Kept apart from Window so the mapping can be tested on hand-built SDL
// events without a window. Only platform code and its tests include this
// header; game code sees PlatformEvent alone.
#pragma once

#include "engine/platform/PlatformEvent.h"

#include <SDL.h>

#include <string_view>

namespace eng::sdl {

/// What the conversion needs to know about the window.
struct EventContext {
    /// Window size in SDL's logical units (mouse coordinates arrive in these).
    int windowWidth = 1280;
    int windowHeight = 720;
    /// Drawable size in pixels (what events are reported in).
    int pixelWidth = 1280;
    int pixelHeight = 720;
};

/// Engine name of an SDL key, empty when the key has none.
std::string_view KeyName(SDL_Keycode inKey);
/// Engine names of controller buttons and axes ("a", "start", "dpup", "leftx", "righttrigger", ...).
std::string_view ControllerButtonName(int inButton);
std::string_view ControllerAxisName(int inAxis);

/// Fills outEvent and returns true when the SDL event means something to the
/// engine. Controller add/remove is reported but opening the device is the
/// caller's job (it needs state).
bool ConvertEvent(const SDL_Event &inEvent, const EventContext &inContext, PlatformEvent &outEvent);

} // namespace eng::sdl
