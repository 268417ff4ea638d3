#include "engine/audio/openal/AlLibrary.h"

#include "engine/core/RuntimeLibrary.h"

namespace eng::al {
namespace {

Library sLibrary;
LibraryAttempt sAttempt;

} // namespace

const Library *Load(std::string *outError) {
    // Kept loaded for the process: its mixer thread and handlers outlive any one device.
    const bool ok = LoadLibraryOnce(
        "libopenal.so.1", "OpenAL", sAttempt,
        [](void *h, std::string &missing) {
#define THROTTLE_AL_RESOLVE(name) ResolveSymbol(h, #name, sLibrary.name, missing);
            THROTTLE_AL_FUNCTIONS(THROTTLE_AL_RESOLVE)
#undef THROTTLE_AL_RESOLVE
        },
        outError);
    return ok ? &sLibrary : nullptr;
}

const Library &Api() { return sLibrary; }

} // namespace eng::al
