// How the renderer smooths the edges of the 3D picture, and how it chooses.
//
// Multisampling (Msaa4) is the best looking and nearly free on a GPU, but a software rasterizer pays
// for every sample. FXAA smooths edges in one pass over the finished picture: cheap on a GPU, but on
// a software rasterizer every texture read is dear. Measured on Mesa's llvmpipe at 1280 x 720 (a
// rendered ride, CPU of all threads per frame): Off 21 ms, Msaa4 48-64 ms, FXAA 63-77 ms (the pass
// alone, a plain copy of the picture, costs 7 ms and serializes the frames). So a software rasterizer
// draws without smoothing. The UI is drawn after the smoothing, crisp, in every mode.
//
// Auto picks by device: Msaa4 where the GPU offers four samples, FXAA where it offers fewer, Off on a
// software rasterizer (GL renderer names "llvmpipe", "softpipe", "swrast"). A player or a script
// chooses otherwise with the saved setting or `--aa`.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

enum class AntiAliasing : uint8_t { Auto, Off, Fxaa, Msaa4 };

/// "auto", "off", "fxaa", "msaa4".
std::string_view AntiAliasingName(AntiAliasing inMode);
/// The mode of a name (as AntiAliasingName gives), or nullopt.
std::optional<AntiAliasing> ParseAntiAliasing(std::string_view inName);

/// Whether a GL_RENDERER string names a software rasterizer.
bool IsSoftwareRenderer(std::string_view inGlRenderer);
/// What a wanted mode becomes on a renderer that offers inMaxSamples (never Auto).
AntiAliasing ResolveAntiAliasing(AntiAliasing inWanted, std::string_view inGlRenderer, int inMaxSamples);

} // namespace eng
