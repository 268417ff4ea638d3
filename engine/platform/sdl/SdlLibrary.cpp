#include "engine/platform/sdl/SdlLibrary.h"

#include <dlfcn.h>

namespace eng::sdl {
namespace {

Library sLibrary;
bool sTried = false, sLoaded = false;
bool sImageTried = false;
std::string sWhy, sImageWhy;

template <class F> bool Resolve(void *inHandle, const char *inName, F &outFunction, std::string &ioMissing) {
    outFunction = reinterpret_cast<F>(dlsym(inHandle, inName));
    if (!outFunction) ioMissing += std::string(ioMissing.empty() ? "" : ", ") + inName;
    return outFunction != nullptr;
}

} // namespace

const Library *Load(std::string *outError) {
    if (!sTried) {
        sTried = true;
        // Kept loaded for the process: SDL keeps threads and handlers of its own.
        void *h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            sWhy = std::string("SDL2 could not be loaded: ") + dlerror();
        } else {
            std::string missing;
#define THROTTLE_SDL_RESOLVE(name) Resolve(h, #name, sLibrary.name, missing);
            THROTTLE_SDL_FUNCTIONS(THROTTLE_SDL_RESOLVE)
#undef THROTTLE_SDL_RESOLVE
            if (missing.empty()) sLoaded = true;
            else sWhy = "SDL2 lacks " + missing;
        }
    }
    if (!sLoaded && outError) *outError = sWhy;
    return sLoaded ? &sLibrary : nullptr;
}

const Library *LoadImage(std::string *outError) {
    if (!Load(outError)) return nullptr;
    if (!sImageTried) {
        sImageTried = true;
        void *h = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            sImageWhy = std::string("SDL2_image could not be loaded: ") + dlerror();
        } else {
            std::string missing;
#define THROTTLE_SDL_RESOLVE(name) Resolve(h, #name, sLibrary.name, missing);
            THROTTLE_SDL_IMAGE_FUNCTIONS(THROTTLE_SDL_RESOLVE)
#undef THROTTLE_SDL_RESOLVE
            if (missing.empty()) sLibrary.image = true;
            else sImageWhy = "SDL2_image lacks " + missing;
        }
    }
    if (!sLibrary.image && outError) *outError = sImageWhy;
    return sLibrary.image ? &sLibrary : nullptr;
}

const Library &Api() { return sLibrary; }

} // namespace eng::sdl
