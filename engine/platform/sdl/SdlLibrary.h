// SDL2 and SDL2_image, loaded when a window or a picture first needs them, not when the process starts.
//
// The two libraries pull in some sixty others (X11, Wayland, PulseAudio, D-Bus, TIFF, WebP...). Linked
// directly, every start paid to map and relocate them, headless rides and the level checker included,
// which never open a window: about 18 ms of a 50 ms start. So the engine resolves the few SDL entry
// points it calls through dlopen on first use (Window::Create, DecodeImage), as it does GL's.
//
// Files that call SDL include SDL's headers, then SdlCalls.h, which routes every SDL_/IMG_ call below
// to the loaded table; they must call Load() (or LoadImage()) and check it before their first call.
//
// Failure: Load returns null with the reason (SDL2 not installed) and logs nothing itself; the caller
// says what could not be done (no window, no picture). Threading: main thread.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace eng::sdl {

#define THROTTLE_SDL_FUNCTIONS(X)                                                                                  \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_SetHint) X(SDL_GetError) X(SDL_CreateWindow)                  \
    X(SDL_DestroyWindow) X(SDL_GetWindowSize) X(SDL_SetWindowFullscreen) X(SDL_SetWindowTitle)                     \
    X(SDL_GL_ResetAttributes) X(SDL_GL_SetAttribute) X(SDL_GL_GetAttribute) X(SDL_GL_CreateContext)               \
    X(SDL_GL_DeleteContext) X(SDL_GL_GetCurrentContext) X(SDL_GL_GetDrawableSize) X(SDL_GL_GetProcAddress)        \
    X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow) X(SDL_PollEvent) X(SDL_GameControllerOpen)                    \
    X(SDL_GameControllerClose) X(SDL_GameControllerGetJoystick) X(SDL_GameControllerName)                        \
    X(SDL_JoystickInstanceID) X(SDL_RWFromConstMem) X(SDL_ConvertSurfaceFormat) X(SDL_FreeSurface)               \
    X(SDL_LockSurface) X(SDL_UnlockSurface) X(SDL_GetDisplayOrientation) X(SDL_NumSensors) X(SDL_SensorOpen)     \
    X(SDL_SensorClose) X(SDL_SensorGetDeviceType) X(SDL_SensorGetInstanceID) X(SDL_SensorGetName)               \
    X(SDL_SetClipboardText) X(SDL_HasClipboardText) X(SDL_GetClipboardText) X(SDL_free)

#define THROTTLE_SDL_IMAGE_FUNCTIONS(X) X(IMG_Load_RW)

struct Library {
#define THROTTLE_SDL_DECLARE(name) decltype(&::name) name = nullptr;
    THROTTLE_SDL_FUNCTIONS(THROTTLE_SDL_DECLARE)
    THROTTLE_SDL_IMAGE_FUNCTIONS(THROTTLE_SDL_DECLARE)
#undef THROTTLE_SDL_DECLARE
    bool image = false;  ///< SDL2_image's entry points are filled too
};

/// SDL2, loaded on the first call; null with outError when it cannot be.
const Library *Load(std::string *outError = nullptr);
/// SDL2 and SDL2_image.
const Library *LoadImage(std::string *outError = nullptr);
/// The loaded table (Load must have succeeded).
const Library &Api();

} // namespace eng::sdl
