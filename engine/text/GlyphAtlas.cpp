/*
 * Turns a glyph and pixel size into a cached entry holding metrics and, after the first Get, a
 * place on a texture page. Measure and Get share one entry per key through Entry; Get alone goes
 * on to Rasterise, which hands a coverage bitmap to Blit. Blit asks Allocate for a spot, copies
 * the texels there, widens the page's dirty rectangle and writes the UVs into the entry. Allocate
 * tries the shelves of existing pages through AllocateOn and opens another page only when they all
 * refuse.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kShelfRounding = 4; // shelf heights are rounded up so glyphs of one size share shelves
constexpr int kRowBand = 64;      // a page's texels are held in bands of this many rows
constexpr int kLargestPage = 2048;  // every GL ES 3 device takes textures this large

// Works on edges rather than sizes: {1,1,11,17} with {13,1,8,17} spans x from 1 to 21 and gives
// {1,1,20,17}. An empty rectangle is not skipped and would stretch the result to its origin, so
// Blit checks isDirty before merging.
IntRect Union(const IntRect &a, const IntRect &b) {
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const int r = std::max(a.x + a.width, b.x + b.width), btm = std::max(a.y + a.height, b.y + b.height);
    return {l, t, r - l, btm - t};
}
} // namespace

// The packing code relies on these clamps. Even the tightest mix, a 64-texel page with padding 16,
// leaves 32 usable texels across. No page exists until the first Allocate.
GlyphAtlas::GlyphAtlas(FontLibrary &ioFonts, const GlyphAtlasDesc &inDesc)
    : mFonts(ioFonts), mPageSize(std::clamp(inDesc.pageSize, 64, kLargestPage)), mMaxPages(std::max(1, inDesc.maxPages)),
      mPadding(std::clamp(inDesc.padding, 0, 16)) {}

GlyphAtlas::~GlyphAtlas() = default;

// Glyph index in the low 32 bits, pixel size in bits 32 to 47, face from bit 48 up. Callers clamp
// the size to 1..1024 first, so it fits its field unchanged.
uint64_t GlyphAtlas::Key(GlyphRef inGlyph, int inPixelSize) {
    return uint64_t(inGlyph.face.value) << 48 | uint64_t(uint16_t(inPixelSize)) << 32 | inGlyph.glyph;
}

// An unordered_map does not move its elements when it rehashes, so the returned reference outlives
// later inserts. Metrics are loaded only on insertion; a failed load leaves a zeroed entry, which
// Measure then keeps returning.
AtlasGlyph &GlyphAtlas::Entry(GlyphRef inGlyph, int inPixelSize, bool &outIsNew) {
    auto [it, inserted] = mGlyphs.try_emplace(Key(inGlyph, inPixelSize));
    outIsNew = inserted;
    AtlasGlyph &glyph = it->second;
    if (!inserted) return glyph;

    const float size = static_cast<float>(inPixelSize);
    if (!inGlyph.face.IsValid()) {
        // No font had the character: a box of roughly a capital's size keeps the line's rhythm.
        glyph.advance = std::round(size * 0.6f);
        // At size 24 the box comes out 11 wide and 17 high, 2 right of the pen, with an advance of
        // 14. The minimum of 2 keeps a box at tiny sizes, where rounding could give 0.
        glyph.bearingX = static_cast<int16_t>(std::round(size * 0.08f));
        glyph.width = static_cast<uint16_t>(std::max(2.0f, std::round(size * 0.44f)));
        glyph.height = static_cast<uint16_t>(std::max(2.0f, std::round(size * 0.7f)));
        glyph.bearingY = static_cast<int16_t>(glyph.height);
        return glyph;
    }
    RasterGlyph raster;
    if (mFonts.LoadGlyph(inGlyph, inPixelSize, false, raster)) {
        glyph.advance = raster.advance;
        glyph.bearingX = static_cast<int16_t>(raster.bearingX);
        glyph.bearingY = static_cast<int16_t>(raster.bearingY);
        glyph.width = static_cast<uint16_t>(std::max(0, raster.width));
        glyph.height = static_cast<uint16_t>(std::max(0, raster.height));
    }
    return glyph;
}

const AtlasGlyph &GlyphAtlas::Measure(GlyphRef inGlyph, int inPixelSize) {
    bool isNew = false;
    return Entry(inGlyph, std::clamp(inPixelSize, 1, 1024), isNew);
}

// Works on the same entry that Measure hands out, so the first Get can change the metrics seen
// through an earlier Measure reference.
const AtlasGlyph &GlyphAtlas::Get(GlyphRef inGlyph, int inPixelSize) {
    inPixelSize = std::clamp(inPixelSize, 1, 1024);
    bool isNew = false;
    AtlasGlyph &glyph = Entry(inGlyph, inPixelSize, isNew);
    if (!glyph.rasterised) {
        Rasterise(inGlyph, inPixelSize, glyph);
        // Set even when loading failed or no room was left, so a blank glyph is not tried again on
        // every use; it stays blank until Clear.
        glyph.rasterised = true;
        ++mRasterised;
    }
    return glyph;
}

void GlyphAtlas::Rasterise(GlyphRef inGlyph, int inPixelSize, AtlasGlyph &ioGlyph) {
    if (!inGlyph.face.IsValid()) {
        // The box size is the one Entry stored for this key, so the drawn box matches what was
        // measured.
        const int w = ioGlyph.width, h = ioGlyph.height;
        const int stroke = std::max(1, inPixelSize / 16);
        mBoxScratch.assign(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < stroke || y < stroke || x >= w - stroke || y >= h - stroke)
                    mBoxScratch[static_cast<size_t>(y) * w + x] = 255;
        Blit(mBoxScratch.data(), w, w, h, ioGlyph);
        return;
    }
    RasterGlyph raster;
    if (!mFonts.LoadGlyph(inGlyph, inPixelSize, true, raster)) {
        // Advance and bearings from Entry stay, so the text keeps its spacing around the blank.
        ioGlyph.width = ioGlyph.height = 0;
        return;
    }
    // The rendered bitmap is the truth; the measured box was the outline's estimate.
    ioGlyph.advance = raster.advance;
    ioGlyph.bearingX = static_cast<int16_t>(raster.bearingX);
    ioGlyph.bearingY = static_cast<int16_t>(raster.bearingY);
    ioGlyph.width = static_cast<uint16_t>(raster.width);
    ioGlyph.height = static_cast<uint16_t>(raster.height);
    Blit(raster.pixels, raster.pitch, raster.width, raster.height, ioGlyph);
}

void GlyphAtlas::Blit(const uint8_t *inPixels, int inPitch, int inWidth, int inHeight, AtlasGlyph &ioGlyph) {
    if (inWidth <= 0 || inHeight <= 0 || !inPixels) {
        ioGlyph.width = ioGlyph.height = 0;
        return;
    }
    int page = 0, x = 0, y = 0;
    if (!Allocate(inWidth, inHeight, page, x, y)) {
        if (!mLoggedFull) {
            mLoggedFull = true;
            Log::Warning("Glyph atlas is full ({} pages of {}x{} or more); new glyphs are drawn blank", mMaxPages,
                         mPageSize, mPageSize);
        }
        ioGlyph.width = ioGlyph.height = 0;
        ioGlyph.uv = {};
        return;
    }
    // Taken only after Allocate, since adding a page can move the Page objects inside mPages.
    Page &p = mPages[static_cast<size_t>(page)];
    for (int row = 0; row < inHeight; ++row)
        std::copy_n(inPixels + static_cast<ptrdiff_t>(row) * inPitch, inWidth,
                    p.pixels.begin() + static_cast<ptrdiff_t>(y + row) * p.size + x);
    const IntRect rect{x, y, inWidth, inHeight};
    p.dirty = p.isDirty ? Union(p.dirty, rect) : rect;
    p.isDirty = true;
    ++p.revision;

    // Divides by this page's own side, which can be larger than mPageSize. The side is fixed once
    // the page is opened, so these UVs still hold when HoldRows adds rows.
    const float inv = 1.0f / static_cast<float>(p.size);
    ioGlyph.page = static_cast<uint16_t>(page);
    ioGlyph.x = static_cast<uint16_t>(x);
    ioGlyph.y = static_cast<uint16_t>(y);
    ioGlyph.uv = Rect(x * inv, y * inv, inWidth * inv, inHeight * inv);
}

// Picks the lowest shelf that is tall enough and has width left, or opens a new one. With padding
// 1, an 11x17 glyph on an empty page opens a shelf at y 1 of height 20; the next glyph goes at x
// 13 and the next shelf at y 22.
bool GlyphAtlas::AllocateOn(Page &ioPage, int inWidth, int inHeight, int &outX, int &outY) {
    const int limit = ioPage.size - mPadding;
    Shelf *best = nullptr;
    for (Shelf &shelf : ioPage.shelves)
        if (shelf.height >= inHeight && shelf.x + inWidth <= limit && (!best || shelf.height < best->height))
            best = &shelf;
    // Rounding up stops at the page's usable edge, so the last shelf may be lower than a multiple
    // of kShelfRounding.
    const int newHeight = std::min(limit - ioPage.nextShelfY, (inHeight + kShelfRounding - 1) / kShelfRounding * kShelfRounding);
    const bool canOpen = ioPage.nextShelfY + inHeight <= limit && mPadding + inWidth <= limit;
    // A much taller shelf wastes a strip under every glyph put on it: open a fitting one while the
    // page has room, and fall back to the tall one only when it has not.
    if (best && (best->height <= inHeight + inHeight / 2 + kShelfRounding || !canOpen)) {
        // For a glyph 17 high the limit is 17 + 8 + 4 = 29: a shelf of 28 is taken at once, one of
        // 32 only if no new shelf can be opened.
        outX = best->x;
        outY = best->y;
        best->x += inWidth + mPadding;
        return true;
    }
    if (!canOpen) return false;
    Shelf shelf{ioPage.nextShelfY, std::max(inHeight, newHeight), mPadding};
    ioPage.nextShelfY += shelf.height + mPadding;
    // The rows must be held before Blit copies into them.
    HoldRows(ioPage, shelf.y + shelf.height);
    outX = shelf.x;
    outY = shelf.y;
    shelf.x += inWidth + mPadding;
    ioPage.shelves.push_back(shelf);
    return true;
}

// Rows are as wide as the page, so growing only appends zeroed rows and leaves the existing texels
// at their offsets. A shelf ending at row 21 makes the page hold 64 rows.
void GlyphAtlas::HoldRows(Page &ioPage, int inRows) const {
    // Whole bands of rows at a time: a page grows a few times, not with every shelf.
    const size_t rows = static_cast<size_t>(std::min(ioPage.size, (inRows + kRowBand - 1) / kRowBand * kRowBand));
    const size_t texels = rows * static_cast<size_t>(ioPage.size);
    if (ioPage.pixels.size() >= texels) return;
    ioPage.pixels.reserve(texels);
    ioPage.pixels.resize(texels, 0);
}

bool GlyphAtlas::Allocate(int inWidth, int inHeight, int &outPage, int &outX, int &outY) {
    // The longer side plus a gutter at both ends is the smallest square page that can take the
    // glyph.
    const int need = std::max(inWidth, inHeight) + 2 * mPadding;
    if (need > kLargestPage) return false;
    // Newest page first: older pages are nearly full and rarely have a gap that fits.
    for (int i = static_cast<int>(mPages.size()) - 1; i >= 0; --i)
        if (AllocateOn(mPages[static_cast<size_t>(i)], inWidth, inHeight, outX, outY)) {
            outPage = i;
            return true;
        }
    if (static_cast<int>(mPages.size()) >= mMaxPages) return false;
    Page page;
    // With pageSize 512 and padding 1, a glyph 600 wide needs 602 and gets a 1024 page. That page
    // counts towards mMaxPages and is searched for later glyphs too.
    page.size = mPageSize;
    while (page.size < need) page.size = std::min(page.size * 2, kLargestPage);
    page.nextShelfY = mPadding;
    mPages.push_back(std::move(page));
    outPage = static_cast<int>(mPages.size()) - 1;
    return AllocateOn(mPages.back(), inWidth, inHeight, outX, outY);
}

int GlyphAtlas::PageSize(int inPage) const {
    return (inPage >= 0 && inPage < PageCount()) ? mPages[static_cast<size_t>(inPage)].size : 0;
}

// The span points into the page's vector, which HoldRows may reallocate, so fetch it again after
// any Get that could add a glyph.
std::span<const uint8_t> GlyphAtlas::PagePixels(int inPage) const {
    if (inPage < 0 || inPage >= PageCount()) return {};
    return mPages[static_cast<size_t>(inPage)].pixels;
}

bool GlyphAtlas::IsDirty(int inPage) const {
    return inPage >= 0 && inPage < PageCount() && mPages[static_cast<size_t>(inPage)].isDirty;
}

IntRect GlyphAtlas::DirtyRect(int inPage) const {
    if (!IsDirty(inPage)) return {};
    return mPages[static_cast<size_t>(inPage)].dirty;
}

// Leaves the revision alone: it counts changes, not uploads.
void GlyphAtlas::MarkClean(int inPage) {
    if (inPage < 0 || inPage >= PageCount()) return;
    Page &p = mPages[static_cast<size_t>(inPage)];
    p.isDirty = false;
    p.dirty = {};
}

uint32_t GlyphAtlas::PageRevision(int inPage) const {
    return (inPage >= 0 && inPage < PageCount()) ? mPages[static_cast<size_t>(inPage)].revision : 0;
}

void GlyphAtlas::Clear() {
    mGlyphs.clear();
    mPages.clear();
    mRasterised = 0;
    mLoggedFull = false;
}

} // namespace eng
