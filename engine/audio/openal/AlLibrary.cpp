#include "engine/audio/openal/AlLibrary.h"

#include <dlfcn.h>

namespace eng::al {
namespace {

Library sLibrary;
bool sTried = false, sLoaded = false;
std::string sWhy;

} // namespace

const Library *Load(std::string *outError) {
    if (!sTried) {
        sTried = true;
        // Kept loaded for the process: its mixer thread and handlers outlive any one device.
        void *h = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            sWhy = std::string("OpenAL could not be loaded: ") + dlerror();
        } else {
            std::string missing;
#define THROTTLE_AL_RESOLVE(name)                                                                              \
    sLibrary.name = reinterpret_cast<decltype(sLibrary.name)>(dlsym(h, #name));                                \
    if (!sLibrary.name) missing += std::string(missing.empty() ? "" : ", ") + #name;
            THROTTLE_AL_FUNCTIONS(THROTTLE_AL_RESOLVE)
#undef THROTTLE_AL_RESOLVE
            if (missing.empty()) sLoaded = true;
            else sWhy = "OpenAL lacks " + missing;
        }
    }
    if (!sLoaded && outError) *outError = sWhy;
    return sLoaded ? &sLibrary : nullptr;
}

const Library &Api() { return sLibrary; }

} // namespace eng::al
