// Texture description for RenderDevice::CreateTexture.
//
// Rgba8 is four bytes per texel, rows top first (the way images decode).
// R8 is one byte per texel and samples as white with that byte as alpha, so a
// glyph atlas tints like any other image in the UI pass. Sizes are checked
// against the device limit; an oversized or inconsistent description fails
// creation with a log line and a null handle.
#pragma once

#include <cstdint>

namespace eng {

enum class TextureFormat : uint8_t { Rgba8, R8 };
enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { Clamp, Repeat };

struct TextureDesc {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    /// Builds a mip chain (rebuilt after each update).
    bool mipmaps = false;
};

constexpr int BytesPerTexel(TextureFormat inFormat) { return inFormat == TextureFormat::R8 ? 1 : 4; }

} // namespace eng
