/*
 * Converts anti-aliasing modes to and from their names, and settles which mode a given renderer
 * will use.
 */
#include "engine/render/AntiAliasing.h"

namespace eng {

std::string_view AntiAliasingName(AntiAliasing inMode) {
    switch (inMode) {
    case AntiAliasing::Auto: return "auto";
    case AntiAliasing::Off: return "off";
    case AntiAliasing::Fxaa: return "fxaa";
    case AntiAliasing::Msaa4: return "msaa4";
    }
    return "auto";
}

std::optional<AntiAliasing> ParseAntiAliasing(std::string_view inName) {
    for (AntiAliasing m : {AntiAliasing::Auto, AntiAliasing::Off, AntiAliasing::Fxaa, AntiAliasing::Msaa4})
        if (inName == AntiAliasingName(m)) return m;
    return std::nullopt;
}

bool IsSoftwareRenderer(std::string_view inGlRenderer) {
    for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (inGlRenderer.find(soft) != std::string_view::npos) return true;
    return false;
}

// Auto is replaced first, so its Msaa4 choice passes the same sample check as an explicit request:
// Auto on a GPU with 2 samples becomes Msaa4, then Fxaa. Off and Fxaa are returned as asked, even
// on a software rasterizer.
AntiAliasing ResolveAntiAliasing(AntiAliasing inWanted, std::string_view inGlRenderer, int inMaxSamples) {
    if (inWanted == AntiAliasing::Auto)
        inWanted = IsSoftwareRenderer(inGlRenderer) ? AntiAliasing::Off : AntiAliasing::Msaa4;
    if (inWanted == AntiAliasing::Msaa4 && inMaxSamples < 4) return AntiAliasing::Fxaa;
    return inWanted;
}

} // namespace eng
