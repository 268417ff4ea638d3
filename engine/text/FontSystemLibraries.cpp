/*
 * Fills one static table of function pointers per library, on request, and hands it out. Each
 * loader passes a library name and a resolver to LoadLibraryOnce; the accessors then return the
 * table without checking it.
 */
#include "engine/text/FontSystemLibraries.h"

#include "engine/core/RuntimeLibrary.h"

namespace eng::fontlibs {
namespace {

// Kept loaded for the process: faces and the configuration live inside them.
FreeType sFreeType;
Fontconfig sFontconfig;
LibraryAttempt sFreeTypeAttempt, sFontconfigAttempt;

} // namespace

const FreeType *LoadFreeType(std::string *outError) {
    const bool ok = LoadLibraryOnce(
        "libfreetype.so.6", "FreeType", sFreeTypeAttempt,
        [](void *h, std::string &missing) {
// Looks up each listed function by its own name and stores it in the field of that name, so the
// list in the header drives both.
#define THROTTLE_FONTLIBS_RESOLVE(name) ResolveSymbol(h, #name, sFreeType.name, missing);
            THROTTLE_FREETYPE_FUNCTIONS(THROTTLE_FONTLIBS_RESOLVE)
#undef THROTTLE_FONTLIBS_RESOLVE
        },
        outError);
    return ok ? &sFreeType : nullptr;
}

const Fontconfig *LoadFontconfig(std::string *outError) {
    const bool ok = LoadLibraryOnce(
        "libfontconfig.so.1", "fontconfig", sFontconfigAttempt,
        [](void *h, std::string &missing) {
#define THROTTLE_FONTLIBS_RESOLVE(name) ResolveSymbol(h, #name, sFontconfig.name, missing);
            THROTTLE_FONTCONFIG_FUNCTIONS(THROTTLE_FONTLIBS_RESOLVE)
#undef THROTTLE_FONTLIBS_RESOLVE
        },
        outError);
    return ok ? &sFontconfig : nullptr;
}

// The pointers are null until LoadFreeType has succeeded.
const FreeType &FreeTypeApi() { return sFreeType; }
const Fontconfig &FontconfigApi() { return sFontconfig; }

} // namespace eng::fontlibs
