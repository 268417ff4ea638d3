/*
 * Fills the table of GL entry points through a loader the caller supplies, looking each one up by
 * name.
 */
#include "engine/render/gl/GlFunctions.h"

namespace eng::gl {

bool Functions::Load(Loader inLoader, std::string *outMissing) {
    if (!inLoader) {
        if (outMissing) *outMissing = "no loader";
        return false;
    }
    std::string missing;
// A failed lookup does not stop the rest, so the message names every missing function, separated
// by commas.
#define THROTTLE_GL_LOAD(type, name)                                                                              \
    name = reinterpret_cast<type>(inLoader("gl" #name));                                                          \
    if (!name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    THROTTLE_GL_FUNCTIONS(THROTTLE_GL_LOAD)
#undef THROTTLE_GL_LOAD
    ReleaseShaderCompiler = reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(inLoader("glReleaseShaderCompiler"));
    // ReleaseShaderCompiler is not checked and may be null after success.
    if (outMissing) *outMissing = missing;
    return missing.empty();
}

} // namespace eng::gl
