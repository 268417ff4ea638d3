/*
 * Turns PNG or JPEG bytes into RGBA pixels and writes such pixels out as PNG. Decoding checks the
 * signature and the size in the header before SDL2_image gets the data. Encoding has two paths:
 * SavePng builds the whole file in memory through EncodePng, while SavePngRows asks a callback for
 * a few rows at a time and lets libpng's output flow through PngAppend into the file. Both call
 * libpng through the shared sPng table, so LoadPng must succeed first. Loading and saving return
 * false on failure, with the reason in outError unless that is null.
 */
#include "engine/render/Bitmap.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/RuntimeLibrary.h"
#include "engine/platform/sdl/SdlCalls.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace eng {

namespace {

// Returns false in every case, so a caller can store the reason and leave in one statement.
bool Fail(std::string *outError, std::string inMessage) {
    if (outError) *outError = std::move(inMessage);
    return false;
}

bool IsPng(std::span<const uint8_t> b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool IsJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Reads the picture size from the header without decoding, so a hostile file
// cannot make us allocate gigabytes before the size check.
bool PeekSize(std::span<const uint8_t> b, int &outW, int &outH) {
    if (IsPng(b)) {
        // A PNG opens with 8 signature bytes, then the header chunk's 4-byte length and 4-byte
        // type. Width therefore sits at offset 16 and height at 20, and 24 bytes are enough to
        // read both.
        if (b.size() < 24) return false;
        auto be32 = [&](size_t o) { return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | b[o + 3]; };
        uint32_t w = be32(16), h = be32(20);
        // Larger values would not fit the int results.
        if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
        outW = int(w);
        outH = int(h);
        return true;
    }
    if (IsJpeg(b)) {
        // Walk the segments up to the first start-of-frame marker.
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xFF) return false;
            uint8_t marker = b[i + 1];
            // Extra 0xFF bytes may pad the space before a marker, so move on one byte and look
            // again.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            size_t len = (size_t(b[i + 2]) << 8) | b[i + 3];
            // C4, C8 and CC lie in the same range but are not frame headers, so they carry no
            // picture size.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                // After the marker and length (4 bytes) comes one precision byte, then height at
                // +5 and width at +7, two bytes each with the high byte first: 02 D0 is 720.
                if (i + 9 > b.size()) return false;
                outH = (int(b[i + 5]) << 8) | b[i + 6];
                outW = (int(b[i + 7]) << 8) | b[i + 8];
                return true;
            }
            // The length counts its own two bytes but not the marker, so less than 2 is malformed.
            // With i at 2 and a length of 16, the next marker is at 20.
            if (len < 2) return false;
            i += 2 + len;
        }
        return false;
    }
    return false;
}

} // namespace

// Sets the size and overwrites every pixel, so no earlier content survives. A negative side counts
// as 0, which leaves the pixel buffer empty.
void Bitmap::Resize(int inWidth, int inHeight, Color32 inFill) {
    width = std::max(0, inWidth);
    height = std::max(0, inHeight);
    pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = inFill.r;
        pixels[i + 1] = inFill.g;
        pixels[i + 2] = inFill.b;
        pixels[i + 3] = inFill.a;
    }
}

Color Bitmap::At(int inX, int inY) const {
    const uint8_t *p = Pixel(inX, inY);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool DecodeImage(std::span<const uint8_t> inBytes, Bitmap &outImage, std::string *outError) {
    // Cleared before the checks, so a failed decode leaves an empty picture instead of the
    // previous one.
    outImage = {};
    if (inBytes.empty()) return Fail(outError, "no image data");
    // SDL_RWFromConstMem takes the length as an int.
    if (inBytes.size() > size_t(INT32_MAX)) return Fail(outError, "picture data too large");
    if (!IsPng(inBytes) && !IsJpeg(inBytes)) return Fail(outError, "not a PNG or JPEG picture");
    int w = 0, h = 0;
    if (!PeekSize(inBytes, w, h)) return Fail(outError, "damaged picture header");
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return Fail(outError, "picture size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");

    std::string why;
    // Must come before the first SDL or IMG call below, since those go through the loaded table.
    if (!sdl::LoadImage(&why)) return Fail(outError, "cannot decode picture: " + why);
    SDL_RWops *rw = SDL_RWFromConstMem(inBytes.data(), int(inBytes.size()));
    if (!rw) return Fail(outError, std::string("cannot read picture: ") + SDL_GetError());
    // The 1 makes SDL_image close rw, whether or not decoding works, so it must not be closed
    // again here.
    SDL_Surface *decoded = IMG_Load_RW(rw, 1);
    if (!decoded) return Fail(outError, std::string("cannot decode picture: ") + IMG_GetError());
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, which is the layout
    // Bitmap stores.
    SDL_Surface *rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return Fail(outError, std::string("cannot convert picture: ") + SDL_GetError());

    outImage.width = rgba->w;
    outImage.height = rgba->h;
    outImage.pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may end in padding: pitch is the distance between
    // source rows, while the bitmap's rows are packed at width * 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&outImage.pixels[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t *>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// When the file cannot be opened outImage keeps its old content; once DecodeImage is reached, a
// failure leaves it empty.
bool LoadImageFile(const std::string &inPath, Bitmap &outImage, std::string *outError) {
    std::ifstream f(inPath, std::ios::binary);
    if (!f) return Fail(outError, "cannot open " + inPath);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes, outImage, outError);
}

namespace {

// libpng, loaded when the first picture is written (a screenshot), not when the process starts: a
// headless ride never writes one, and mapping the library (and zlib) cost every start.
struct PngCalls {
    decltype(&::png_image_write_to_memory) writeToMemory = nullptr;
    // The row-by-row writer.
    decltype(&::png_create_write_struct) createWrite = nullptr;
    decltype(&::png_create_info_struct) createInfo = nullptr;
    decltype(&::png_destroy_write_struct) destroyWrite = nullptr;
    decltype(&::png_set_longjmp_fn) setLongjmp = nullptr;
    decltype(&::png_longjmp) longjmpTo = nullptr;
    decltype(&::png_error) error = nullptr;
    decltype(&::png_get_io_ptr) ioPtr = nullptr;
    decltype(&::png_get_error_ptr) errorPtr = nullptr;
    decltype(&::png_set_write_fn) setWrite = nullptr;
    decltype(&::png_set_IHDR) setHeader = nullptr;
    decltype(&::png_write_info) writeInfo = nullptr;
    decltype(&::png_write_row) writeRow = nullptr;
    decltype(&::png_write_end) writeEnd = nullptr;
    decltype(&::png_set_compression_mem_level) setMemLevel = nullptr;
    decltype(&::png_set_compression_window_bits) setWindowBits = nullptr;
};
PngCalls sPng;  // complete once LoadPng has said yes; libpng's callbacks below call through it
LibraryAttempt sPngAttempt;

bool LoadPng(std::string *outError) {
    return LoadLibraryOnce(
        "libpng16.so.16", "libpng", sPngAttempt,
        [](void *h, std::string &missing) {
            ResolveSymbol(h, "png_image_write_to_memory", sPng.writeToMemory, missing);
            ResolveSymbol(h, "png_create_write_struct", sPng.createWrite, missing);
            ResolveSymbol(h, "png_create_info_struct", sPng.createInfo, missing);
            ResolveSymbol(h, "png_destroy_write_struct", sPng.destroyWrite, missing);
            ResolveSymbol(h, "png_set_longjmp_fn", sPng.setLongjmp, missing);
            ResolveSymbol(h, "png_longjmp", sPng.longjmpTo, missing);
            ResolveSymbol(h, "png_error", sPng.error, missing);
            ResolveSymbol(h, "png_get_io_ptr", sPng.ioPtr, missing);
            ResolveSymbol(h, "png_get_error_ptr", sPng.errorPtr, missing);
            ResolveSymbol(h, "png_set_write_fn", sPng.setWrite, missing);
            ResolveSymbol(h, "png_set_IHDR", sPng.setHeader, missing);
            ResolveSymbol(h, "png_write_info", sPng.writeInfo, missing);
            ResolveSymbol(h, "png_write_row", sPng.writeRow, missing);
            ResolveSymbol(h, "png_write_end", sPng.writeEnd, missing);
            ResolveSymbol(h, "png_set_compression_mem_level", sPng.setMemLevel, missing);
            ResolveSymbol(h, "png_set_compression_window_bits", sPng.setWindowBits, missing);
        },
        outError);
}

} // namespace

bool EncodePng(const Bitmap &inImage, std::vector<uint8_t> &outBytes, std::string *outError) {
    outBytes.clear();
    // libpng will read width * height * 4 bytes from the buffer, so a shorter one would be read
    // past its end.
    if (inImage.IsEmpty() || inImage.pixels.size() != size_t(inImage.width) * size_t(inImage.height) * 4)
        return Fail(outError, "image is empty or its pixel buffer does not match its size");
    std::string why;
    if (!LoadPng(&why)) return Fail(outError, "PNG encoding failed: " + why);
    const auto write = sPng.writeToMemory;

    // libpng's simplified API requires the struct to be zeroed and its version set before the
    // first call.
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(inImage.width);
    img.height = png_uint_32(inImage.height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The size first (no buffer: libpng's png_image_write_get_memory_size), then the picture.
    if (!write(&img, nullptr, &size, 0, inImage.pixels.data(), 0, nullptr))
        return Fail(outError, std::string("PNG encoding failed: ") + img.message);
    outBytes.resize(size);
    if (!write(&img, outBytes.data(), &size, 0, inImage.pixels.data(), 0, nullptr)) {
        outBytes.clear();
        return Fail(outError, std::string("PNG encoding failed: ") + img.message);
    }
    // size now holds the number of bytes written, so cut the buffer to it.
    outBytes.resize(size);
    return true;
}

namespace {

// What the libpng callbacks share with SavePngRows. It lives in that function's frame, so the
// error text outlasts the jump out of libpng. The file is borrowed, not owned.
struct PngSink {
    AtomicFileWriter *file = nullptr;  // the encoder's output goes straight to the file, piece by piece
    std::string error;
};

void PngAppend(png_structp inPng, png_bytep inData, png_size_t inSize) {
    auto *sink = static_cast<PngSink *>(sPng.ioPtr(inPng));
    if (!sink->file->Write(std::string_view(reinterpret_cast<const char *>(inData), inSize)))
        sPng.error(inPng, "the file could not be written");  // jumps back to EncodeRows
}
// Has to exist although it does nothing: given a null flush function, libpng may install its
// default, which treats the io pointer as a FILE.
void PngFlush(png_structp) {}
// Does not return: the jump goes back to EncodeRows.
void PngError(png_structp inPng, png_const_charp inMessage) {
    static_cast<PngSink *>(sPng.errorPtr(inPng))->error = inMessage ? inMessage : "libpng error";
    sPng.longjmpTo(inPng, 1);
}
void PngWarning(png_structp, png_const_charp) {}

/// Rows from inRows into a PNG in ioSink. Nothing with a destructor lives between the setjmp and the
/// calls that may jump back to it.
bool EncodeRows(int inWidth, int inHeight, const PixelRowSource &inRows, std::vector<uint8_t> &ioBand,
                PngSink &ioSink) {
    const PngCalls &p = sPng;
    png_structp png = p.createWrite(PNG_LIBPNG_VER_STRING, &ioSink, PngError, PngWarning);
    if (!png) return false;
    png_infop info = p.createInfo(png);
    volatile bool ok = false;  // read after a jump back
    // setjmp returns 0 on the first pass. An error in a libpng call below returns here with 1 and
    // so lands in the else branch, which must reset ok because it may already be true.
    if (info && setjmp(*p.setLongjmp(png, longjmp, sizeof(jmp_buf))) == 0) {
        p.setWrite(png, &ioSink, PngAppend, PngFlush);
        p.setHeader(png, info, png_uint_32(inWidth), png_uint_32(inHeight), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                    PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // zlib's smaller state: 64 KB instead of 256 KB while the picture is written (the last frame of
        // a benchmark ride is the process's highest point), for a file a few per cent larger.
        p.setMemLevel(png, 6);
        // zlib's deflate state takes about 2^(window bits + 2) + 2^(memory level + 9) bytes: 13
        // and 6 give 32 KB + 32 KB, where the defaults of 15 and 8 give 128 KB + 128 KB.
        p.setWindowBits(png, 13);
        p.writeInfo(png, info);
        const size_t row = size_t(inWidth) * 4;
        // The number of whole rows ioBand can hold. It must be at least 1, or the loop below would
        // not advance.
        const int band = int(ioBand.size() / row);
        ok = true;
        for (int y = 0; ok && y < inHeight; y += band) {
            // The last band may be shorter: at height 100 with 16-row bands, y = 96 leaves 4 rows.
            const int n = std::min(band, inHeight - y);
            // The callback must fill n packed RGBA rows starting at row y. Returning false stops
            // the picture at once.
            ok = inRows(y, n, ioBand.data());
            for (int i = 0; ok && i < n; ++i) p.writeRow(png, &ioBand[size_t(i) * row]);
        }
        if (ok) p.writeEnd(png, info);
        else ioSink.error = "no pixels to read";
    } else {
        ok = false;
    }
    // Reached after success, a refused band and a libpng error alike, so the structs are freed on
    // each of these paths.
    p.destroyWrite(&png, info ? &info : nullptr);
    return ok;
}

} // namespace

bool SavePngRows(const std::string &inPath, int inWidth, int inHeight, const PixelRowSource &inRows,
                 std::string *outError) {
    // Checked before the band is allocated, as the buffer size is computed from these numbers.
    if (inWidth <= 0 || inHeight <= 0 || inWidth > kMaxImageSide || inHeight > kMaxImageSide)
        return Fail(outError, "picture size " + std::to_string(inWidth) + "x" + std::to_string(inHeight) +
                                  " is out of range");
    // 16 rows at a time: 80 KB for a 1280-wide window instead of all of it (read back in 45 pieces,
    // which costs nothing next to the encoding).
    std::vector<uint8_t> band(size_t(inWidth) * 4 * size_t(std::min(16, inHeight)));
    std::string why;
    // Loaded before the file is opened, so a missing libpng is reported without touching the disk.
    if (!LoadPng(&why)) return Fail(outError, "PNG encoding failed: " + why);
    AtomicFileWriter file;
    if (!file.Open(inPath, outError)) return false;
    PngSink sink{&file, {}};
    if (!EncodeRows(inWidth, inHeight, inRows, band, sink)) {  // the writer removes its temporary file
        // The writer's own reason comes first, because PngAppend gives libpng just a general
        // message.
        if (!file.WriteError().empty()) return Fail(outError, file.WriteError());
        return Fail(outError, "PNG encoding failed: " + (sink.error.empty() ? std::string("libpng error") : sink.error));
    }
    // Commit is reached only when all rows and the PNG's end have been written.
    return file.Commit(outError);
}

// Holds the whole encoded picture in memory before writing, unlike SavePngRows. Nothing is written
// when encoding fails.
bool SavePng(const std::string &inPath, const Bitmap &inImage, std::string *outError) {
    std::vector<uint8_t> bytes;
    if (!EncodePng(inImage, bytes, outError)) return false;
    return WriteFileAtomically(inPath, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), outError);
}

} // namespace eng
