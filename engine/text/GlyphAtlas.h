// Glyph bitmaps rendered on demand into 8-bit coverage pages for the GPU.
//
// A glyph is keyed by (face, pixel size, glyph index). The first Get of a key
// rasterises it with FreeType and packs it onto a shelf of the current page,
// with a transparent gutter so bilinear sampling never bleeds into a
// neighbour; later Gets are a hash lookup. When a page is full a new one is
// started (each page is one single-channel texture of pageSize²), up to
// maxPages; a glyph too big for such a page gets a page of its own, the
// smallest power-of-two multiple of pageSize that holds it (up to 2048; a
// few title letters on a large screen), so pages can be kept small for the
// text nearly all screens have. A page holds texels only for the rows its shelves have reached
// (in bands of 64 rows): the handful of glyphs a HUD uses keep a sliver of a
// page, not all of it. Measure gives the same metrics without rasterising,
// for layout passes that only size text (best fit).
//
// Upload: every change widens the page's dirty rectangle; the renderer
// uploads that rectangle of PagePixels and calls MarkClean. PageRevision
// counts changes, for a renderer that polls several consumers.
//
// Lifecycle: create after the FontLibrary and destroy before it. References
// returned by Get and Measure stay valid until Clear (or destruction); pages
// never move or shrink before then. Main thread only.
//
// Failure modes (soft): with every page full, a new glyph keeps its metrics
// but gets no pixels (an empty UV rect), and the atlas logs it once; a glyph
// with no face (no font on the system had it) is drawn as a hollow box; a
// glyph taller or wider than the largest page is likewise left blank.
#pragma once

#include "engine/core/Rect.h"
#include "engine/text/FontLibrary.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace eng {

struct GlyphAtlasDesc {
    int pageSize = 512; ///< side of each square page in texels (clamped to 64..2048)
    int maxPages = 16;
    int padding = 1;     ///< empty texels between glyphs
};

/// One glyph's metrics and, once rasterised, where it sits in the atlas. Pixel units, y down for
/// the bitmap, bearingY measured up from the baseline.
struct AtlasGlyph {
    float advance = 0;
    int16_t bearingX = 0;  ///< pen position to the bitmap's left edge
    int16_t bearingY = 0;  ///< baseline up to the bitmap's top edge
    uint16_t width = 0;    ///< bitmap size (0 for blank glyphs such as a space)
    uint16_t height = 0;
    uint16_t page = 0;
    uint16_t x = 0, y = 0; ///< top-left texel on the page
    Rect uv;               ///< texture coordinates (0..1, v = 0 is the page's top row)
    bool rasterised = false;

    bool HasPixels() const { return rasterised && width > 0 && height > 0; }
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(FontLibrary &ioFonts, const GlyphAtlasDesc &inDesc = {});
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas &) = delete;
    GlyphAtlas &operator=(const GlyphAtlas &) = delete;

    /// The glyph rasterised and packed (on first use).
    const AtlasGlyph &Get(GlyphRef inGlyph, int inPixelSize);
    /// The glyph's metrics only; it is rasterised later if Get asks for it.
    const AtlasGlyph &Measure(GlyphRef inGlyph, int inPixelSize);

    /// The side of page inPage in texels (0 for no such page): pageSize, or a multiple of it for
    /// a page opened for one glyph too big for that.
    int PageSize(int inPage) const;
    int PageCount() const { return static_cast<int>(mPages.size()); }
    /// Row-major coverage, PageSize(inPage) bytes per row, for the rows from the top that the page has
    /// used so far (every glyph on it lies inside; the rows below are empty and not held).
    std::span<const uint8_t> PagePixels(int inPage) const;
    bool IsDirty(int inPage) const;
    /// The texels changed since the last MarkClean (empty when clean).
    IntRect DirtyRect(int inPage) const;
    void MarkClean(int inPage);
    uint32_t PageRevision(int inPage) const;

    size_t GlyphCount() const { return mGlyphs.size(); }
    size_t RasterisedCount() const { return mRasterised; }
    /// Forgets every glyph and page (for example when the language changes). References from Get
    /// and Measure become invalid.
    void Clear();

    FontLibrary &Fonts() { return mFonts; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        int size = 0;  ///< side in texels
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        IntRect dirty;
        bool isDirty = false;
        uint32_t revision = 0;
    };

    static uint64_t Key(GlyphRef inGlyph, int inPixelSize);
    AtlasGlyph &Entry(GlyphRef inGlyph, int inPixelSize, bool &outIsNew);
    void Rasterise(GlyphRef inGlyph, int inPixelSize, AtlasGlyph &ioGlyph);
    bool Allocate(int inWidth, int inHeight, int &outPage, int &outX, int &outY);
    bool AllocateOn(Page &ioPage, int inWidth, int inHeight, int &outX, int &outY);
    void HoldRows(Page &ioPage, int inRows) const;
    void Blit(const uint8_t *inPixels, int inPitch, int inWidth, int inHeight, AtlasGlyph &ioGlyph);

    FontLibrary &mFonts;
    int mPageSize = 512;
    int mMaxPages = 16;
    int mPadding = 1;
    std::vector<Page> mPages;
    std::unordered_map<uint64_t, AtlasGlyph> mGlyphs;
    std::vector<uint8_t> mBoxScratch;
    size_t mRasterised = 0;
    bool mLoggedFull = false;
};

} // namespace eng
