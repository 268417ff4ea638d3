/*
 * Wraps dlopen and dlsym; RTLD_NOW makes unresolved functions fail at opening, with the reason in
 * outWhy, not at a later call.
 */
#include "engine/core/RuntimeLibrary.h"

#include <dlfcn.h>

namespace eng::detail {

void *OpenLibrary(const char *inFile, std::string &outWhy) {
    void *h = dlopen(inFile, RTLD_NOW | RTLD_LOCAL);
    if (!h) outWhy = dlerror();
    return h;
}

void *LookUpSymbol(void *inHandle, const char *inName) { return dlsym(inHandle, inName); }

} // namespace eng::detail
