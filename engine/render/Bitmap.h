// Bitmap: an RGBA8 picture in memory, with PNG/JPEG decoding and PNG encoding.
//
// Pixels are row-major, top row first, 4 bytes per pixel (r, g, b, a).
// Decoding goes through SDL_image (well-fuzzed decoders for downloaded
// pictures); encoding through libpng. Every function fails soft: it returns
// false, leaves the output empty and says why in outError. Decoding refuses
// pictures larger than kMaxImageSide on a side before allocating for them.
#pragma once

#include "engine/render/Vertex.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace eng {

constexpr int kMaxImageSide = 8192;

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    void Resize(int inWidth, int inHeight, Color32 inFill = {0, 0, 0, 0});
    const uint8_t *Pixel(int inX, int inY) const { return &pixels[(size_t(inY) * size_t(width) + size_t(inX)) * 4]; }
    uint8_t *Pixel(int inX, int inY) { return &pixels[(size_t(inY) * size_t(width) + size_t(inX)) * 4]; }
    /// The pixel as a 0..1 colour.
    Color At(int inX, int inY) const;
};

/// Decodes PNG or JPEG bytes (the format is sniffed) into RGBA8.
bool DecodeImage(std::span<const uint8_t> inBytes, Bitmap &outImage, std::string *outError = nullptr);
bool LoadImageFile(const std::string &inPath, Bitmap &outImage, std::string *outError = nullptr);
/// Encodes as an RGBA PNG.
bool EncodePng(const Bitmap &inImage, std::vector<uint8_t> &outBytes, std::string *outError = nullptr);
/// Writes a PNG file (atomically: a temporary file renamed into place).
bool SavePng(const std::string &inPath, const Bitmap &inImage, std::string *outError = nullptr);

/// Hands over inCount rows from row inFirst on (top row first) as RGBA8 into outRows; false: no pixels.
using PixelRowSource = std::function<bool(int inFirst, int inCount, uint8_t *outRows)>;
/// Writes an RGBA PNG file of inWidth x inHeight whose rows inRows gives a band at a time, so no
/// whole copy of the picture is held (a window's screenshot); atomically, as SavePng.
bool SavePngRows(const std::string &inPath, int inWidth, int inHeight, const PixelRowSource &inRows,
                 std::string *outError = nullptr);

} // namespace eng
