// The fonts text is drawn with: finding them, and picking, for every code
// point, a face that really has its glyph.
//
// A face is asked for by family name through the system font lookup
// (fontconfig on desktop Linux), or loaded from a file (how a packaged build
// brings its own fonts). Every lookup falls back per script: the requested
// face first, then the script's own fonts (Noto Sans for Latin, Cyrillic and
// Vietnamese, Noto Sans Arabic, Noto Sans CJK SC or JP), then DejaVu Sans and
// the rest, and the first face whose character map has the code point wins.
// Han characters take the Chinese or the Japanese CJK face after the variant
// asked for: the same code point is drawn differently in the two.
//
// Lifecycle: create one library at start-up (it opens FreeType and reads the
// font configuration once); faces load lazily, the first time a fallback is
// needed, and stay loaded until the library is destroyed. FaceIds stay valid
// for the library's life. Main thread only.
//
// Failure modes (all soft): a family that is not installed gives an invalid
// FaceId and one log line (per family, ever); a code point no face covers
// resolves to the requested face's missing-glyph box (or, with no face at
// all, to an invalid face, which the atlas draws as a plain box) and logs
// once per script.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

/// Handle of a loaded font face. Zero is null.
struct FaceId {
    uint16_t value = 0;
    constexpr bool IsValid() const { return value != 0; }
    constexpr bool operator==(const FaceId &) const = default;
};

/// One glyph of one face (glyph index, not code point). An invalid face means "no font had it".
struct GlyphRef {
    FaceId face;
    uint32_t glyph = 0;
    constexpr bool operator==(const GlyphRef &) const = default;
};

/// Which CJK face draws Han characters.
enum class HanVariant : uint8_t { SimplifiedChinese, Japanese };

/// The standard fallback faces, in the order the general chain tries them.
enum class FallbackFont : uint8_t { NotoSans, NotoSansArabic, NotoSansCjkSc, NotoSansCjkJp, DejaVuSans, Count };

/// Vertical metrics of a face at a pixel size, in pixels (descender positive, below the baseline).
struct FaceMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0; ///< baseline to baseline, line gap included
};

/// A rendered glyph as the atlas copies it. Pixels are 8-bit coverage, row 0 at the top, and stay
/// valid only until the next call into the library.
struct RasterGlyph {
    int width = 0, height = 0, pitch = 0;
    const uint8_t *pixels = nullptr;
    int bearingX = 0; ///< pen to the bitmap's left edge
    int bearingY = 0; ///< baseline up to the bitmap's top edge
    float advance = 0;
};

struct FontLibraryDesc {
    /// Look families and fallbacks up through the system font configuration. Off: only files given
    /// to LoadFile exist (a packaged build, or a test of the no-font path).
    bool useSystemFonts = true;
};

class FontLibrary {
public:
    explicit FontLibrary(const FontLibraryDesc &inDesc = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary &) = delete;
    FontLibrary &operator=(const FontLibrary &) = delete;

    /// A face of the family (regular style). Invalid, with one log line, when the system has no such
    /// family: the lookup's nearest substitute is not taken for it. Generic names ("sans-serif",
    /// "serif", "monospace") take whatever the system maps them to.
    FaceId FindFamily(std::string_view inFamily);

    /// A face from a font file (inFaceIndex picks the face of a collection). Invalid, with a log
    /// line, when the file is missing or not a font. Loading the same face twice gives the same id.
    FaceId LoadFile(const std::string &inPath, int inFaceIndex = 0);

    /// One of the standard fallbacks, looked up on first use; invalid when it is not installed.
    FaceId Fallback(FallbackFont inWhich);

    /// The face that draws inCode: inRequested when it has the glyph, else the script's fallbacks.
    /// Cached: after the first call for a (face, code point, variant) it is a hash lookup.
    GlyphRef Resolve(FaceId inRequested, char32_t inCode, HanVariant inHan);
    GlyphRef Resolve(FaceId inRequested, char32_t inCode) { return Resolve(inRequested, inCode, mDefaultHan); }

    /// The variant Resolve uses when none is given (the game sets it with the language).
    void SetDefaultHanVariant(HanVariant inHan) { mDefaultHan = inHan; }
    HanVariant DefaultHanVariant() const { return mDefaultHan; }

    bool HasGlyph(FaceId inFace, char32_t inCode);
    std::string_view FamilyName(FaceId inFace) const;
    std::string_view FilePath(FaceId inFace) const;
    int FaceIndex(FaceId inFace) const;

    FaceMetrics Metrics(FaceId inFace, int inPixelSize);
    /// Pair kerning from the face's kern table, in pixels (0 when it has none).
    float Kerning(FaceId inFace, int inPixelSize, uint32_t inLeftGlyph, uint32_t inRightGlyph);
    bool HasKerning(FaceId inFace) const;

    /// Loads (and with inRender rasterises) a glyph at a pixel size. False when the face is invalid
    /// or the glyph does not load; outGlyph is then zeroed.
    bool LoadGlyph(GlyphRef inGlyph, int inPixelSize, bool inRender, RasterGlyph &outGlyph);

private:
    FaceId MatchFamily(const std::string &inFamily);

    struct Impl;
    std::unique_ptr<Impl> mImpl;
    HanVariant mDefaultHan = HanVariant::SimplifiedChinese;
};

} // namespace eng
