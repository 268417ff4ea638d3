/*
 * Fills one shared table with the SDL2 and SDL2_image entry points and hands out pointers to it.
 * Load and LoadImage return null on failure, while Api returns the table without checking.
 */
#include "engine/platform/sdl/SdlLibrary.h"

#include "engine/core/RuntimeLibrary.h"

namespace eng::sdl {
namespace {

Library sLibrary;
LibraryAttempt sAttempt, sImageAttempt;

} // namespace

const Library *Load(std::string *outError) {
    const bool ok = LoadLibraryOnce(
        "libSDL2-2.0.so.0", "SDL2", sAttempt,
        [](void *h, std::string &missing) {
// Expands once per listed function, so a name added to the header's list is both declared and
// resolved.
#define THROTTLE_SDL_RESOLVE(name) ResolveSymbol(h, #name, sLibrary.name, missing);
            THROTTLE_SDL_FUNCTIONS(THROTTLE_SDL_RESOLVE)
#undef THROTTLE_SDL_RESOLVE
        },
        outError);
    return ok ? &sLibrary : nullptr;
}

const Library *LoadImage(std::string *outError) {
    if (!Load(outError)) return nullptr;
    sLibrary.image = LoadLibraryOnce(
        "libSDL2_image-2.0.so.0", "SDL2_image", sImageAttempt,
        [](void *h, std::string &missing) {
#define THROTTLE_SDL_RESOLVE(name) ResolveSymbol(h, #name, sLibrary.name, missing);
            THROTTLE_SDL_IMAGE_FUNCTIONS(THROTTLE_SDL_RESOLVE)
#undef THROTTLE_SDL_RESOLVE
        },
        outError);
    return sLibrary.image ? &sLibrary : nullptr;
}

const Library &Api() { return sLibrary; }

} // namespace eng::sdl
