#include "engine/text/FontSystemLibraries.h"

#include <dlfcn.h>

namespace eng::fontlibs {
namespace {

struct Attempt {
    bool tried = false, loaded = false;
    std::string why;
};

FreeType sFreeType;
Fontconfig sFontconfig;
Attempt sFreeTypeAttempt, sFontconfigAttempt;

template <class F> void Resolve(void *inHandle, const char *inName, F &outFunction, std::string &ioMissing) {
    outFunction = reinterpret_cast<F>(dlsym(inHandle, inName));
    if (!outFunction) ioMissing += std::string(ioMissing.empty() ? "" : ", ") + inName;
}

/// Opens `inFile` once and fills the table through `inFill`; the verdict is kept in `ioAttempt`.
template <class Table, class Fill>
const Table *LoadOnce(const char *inFile, const char *inName, Table &ioTable, Attempt &ioAttempt, Fill inFill,
                      std::string *outError) {
    if (!ioAttempt.tried) {
        ioAttempt.tried = true;
        // Kept loaded for the process: faces and the configuration live inside it.
        void *h = dlopen(inFile, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            ioAttempt.why = std::string(inName) + " could not be loaded: " + dlerror();
        } else {
            std::string missing;
            inFill(h, ioTable, missing);
            if (missing.empty()) ioAttempt.loaded = true;
            else ioAttempt.why = std::string(inName) + " lacks " + missing;
        }
    }
    if (!ioAttempt.loaded && outError) *outError = ioAttempt.why;
    return ioAttempt.loaded ? &ioTable : nullptr;
}

} // namespace

const FreeType *LoadFreeType(std::string *outError) {
    return LoadOnce(
        "libfreetype.so.6", "FreeType", sFreeType, sFreeTypeAttempt,
        [](void *h, FreeType &t, std::string &missing) {
#define THROTTLE_FONTLIBS_RESOLVE(name) Resolve(h, #name, t.name, missing);
            THROTTLE_FREETYPE_FUNCTIONS(THROTTLE_FONTLIBS_RESOLVE)
#undef THROTTLE_FONTLIBS_RESOLVE
        },
        outError);
}

const Fontconfig *LoadFontconfig(std::string *outError) {
    return LoadOnce(
        "libfontconfig.so.1", "fontconfig", sFontconfig, sFontconfigAttempt,
        [](void *h, Fontconfig &t, std::string &missing) {
#define THROTTLE_FONTLIBS_RESOLVE(name) Resolve(h, #name, t.name, missing);
            THROTTLE_FONTCONFIG_FUNCTIONS(THROTTLE_FONTLIBS_RESOLVE)
#undef THROTTLE_FONTLIBS_RESOLVE
        },
        outError);
}

const FreeType &FreeTypeApi() { return sFreeType; }
const Fontconfig &FontconfigApi() { return sFontconfig; }

} // namespace eng::fontlibs
