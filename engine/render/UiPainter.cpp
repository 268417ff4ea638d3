/*
 * Draws interface boxes, pictures and text by translating them into shapes in the device's UI
 * batch. Pictures are loaded on first use and cached by name; font objects are created when first
 * needed, and each atlas page is mirrored by a texture. Text lays out a string and queues quads
 * that refer to those page textures, while the glyph pixels are copied over later by Flush. Flush
 * therefore has to run after the frame's text and before the batch is drawn, or new glyphs would
 * be missing.
 */
#include "engine/render/UiPainter.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/render/BuiltinSprites.h"
#include "engine/render/RenderDevice.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {

Rect ToRect(const PixelBox &b) { return {b.x, b.y, b.width, b.height}; }

// Right-to-left text reaches us already shaped into presentation forms (or as plain Arabic letters);
// either way its lines must fill from the right when wrapped.
bool HoldsArabic(std::string_view inUtf8) {
    // ASCII bytes are stepped over without decoding. A single character in the Arabic block or its
    // two presentation form ranges is enough to treat the whole text as right-to-left.
    for (size_t i = 0; i < inUtf8.size();) {
        if (uint8_t(inUtf8[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c = Utf8::Next(inUtf8, i);
        if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)) return true;
    }
    return false;
}

} // namespace

struct UiPainter::Impl {
    /// By name, looked up without making a string of the name (a frame draws many pictures).
    struct NameHash {
        using is_transparent = void;
        // Stored strings and looked-up views hash through the same function, which the lookup
        // needs in order to find a match.
        size_t operator()(std::string_view inName) const { return std::hash<std::string_view>{}(inName); }
    };
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> sprites;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<GlyphAtlas> atlas;
    std::unique_ptr<TextLayout> layout;
    // Faces by family name as the style gives it, so FindFamily runs once per name.
    std::unordered_map<std::string, FaceId> families;
    // Indexed by atlas page number, in step with pageSizes.
    std::vector<TextureHandle> pages;
    std::vector<int> pageSizes;  ///< the side each page's texture was made with
    // Holds the changed part of a page, packed without gaps, while Flush uploads it.
    std::vector<uint8_t> scratch;

    /// The texture of atlas page inPage, made (or made again, if the page's size changed after a
    /// Clear of the atlas) to the page's size.
    TextureHandle PageTexture(RenderDevice &ioDevice, int inPage) {
        const size_t p = size_t(inPage);
        // New slots start with a null handle and size 0, which the check below takes as a texture
        // still to be made.
        if (pages.size() <= p) {
            pages.resize(p + 1);
            pageSizes.resize(p + 1, 0);
        }
        const int size = atlas->PageSize(inPage);
        // If creation fails the handle stays null, so the next call tries again.
        if (pages[p].IsNull() || pageSizes[p] != size) {
            ioDevice.DestroyTexture(pages[p]);
            TextureDesc td;
            td.width = td.height = size;
            td.format = TextureFormat::R8;
            pages[p] = ioDevice.CreateTexture(td);
            pageSizes[p] = size;
        }
        return pages[p];
    }
    TextLayoutResult result;
};

UiPainter::UiPainter(RenderDevice &ioDevice) : mImpl(std::make_unique<Impl>()), mDevice(ioDevice) {}

// Destroys textures through the device, which must therefore outlive the painter. The layout was
// built on both the atlas and the library, so it is released before either.
UiPainter::~UiPainter() {
    for (auto &[name, s] : mImpl->sprites) mDevice.DestroyTexture(s.texture);
    for (TextureHandle t : mImpl->pages) mDevice.DestroyTexture(t);
    // The atlas holds a reference to the library: it goes first.
    mImpl->layout.reset();
    mImpl->atlas.reset();
    mImpl->fonts.reset();
}

float UiPainter::Width() const { return float(mDevice.FramebufferWidth()); }
float UiPainter::Height() const { return float(mDevice.FramebufferHeight()); }

// The library stands for all three objects: they are created together, in the order their
// constructors need them. A painter that draws no text does not create them.
FontLibrary &UiPainter::Fonts() {
    if (!mImpl->fonts) {
        mImpl->fonts = std::make_unique<FontLibrary>();
        mImpl->atlas = std::make_unique<GlyphAtlas>(*mImpl->fonts);
        mImpl->layout = std::make_unique<TextLayout>(*mImpl->fonts, *mImpl->atlas);
    }
    return *mImpl->fonts;
}

GlyphAtlas &UiPainter::Atlas() {
    // Called for its side effect, as the atlas does not exist before it.
    Fonts();
    return *mImpl->atlas;
}

void UiPainter::Box(const PixelBox &inBox, const Color &inColor) {
    ++mStats.boxes;
    mDevice.Ui().DrawRect(ToRect(inBox), inColor);
}

void UiPainter::RoundedBox(const PixelBox &inBox, float inRadius, const Color &inColor) {
    ++mStats.boxes;
    mDevice.Ui().DrawRoundedRect(ToRect(inBox), inRadius, inColor);
}

void UiPainter::Outline(const PixelBox &inBox, float inThickness, const Color &inColor) {
    ++mStats.boxes;
    mDevice.Ui().DrawRectOutline(ToRect(inBox), inThickness, inColor);
}

// Names starting with "builtin:" are generated in code, with the 8 characters of the prefix cut
// off; other names are resolved as content paths. On failure it logs the reason and returns false,
// leaving the fallback to the caller.
static bool LoadSprite(std::string_view inName, Bitmap &outImage) {
    std::string why;
    if (inName.rfind("builtin:", 0) == 0) {
        if (BuildBuiltinSprite(inName.substr(8), outImage)) return true;
        why = "no such generated picture";
    } else if (auto path = Content::Resolve(inName)) {
        if (LoadImageFile(*path, outImage, &why)) return true;
    } else {
        why = "not a content path";
    }
    Log::Warning("UI: picture \"{}\" cannot be drawn ({}); drawing it white", inName, why);
    return false;
}

// The returned reference stays valid while further pictures are added, because an unordered_map
// does not move its elements when it grows.
const UiPainter::Sprite &UiPainter::SpriteFor(std::string_view inSprite) {
    auto it = mImpl->sprites.find(inSprite);
    if (it == mImpl->sprites.end()) {
        // Loaded once per name; a picture that cannot be had is remembered as white, so it is
        // reported once and never read from disk again.
        Sprite s;
        Bitmap img;
        if (LoadSprite(inSprite, img)) {
            s.texture = mDevice.CreateTexture(img, TextureFilter::Linear, TextureWrap::Clamp, true);
            // The size is kept next to the texture for Picture's aspect ratio; the decoded image
            // itself is discarded.
            s.width = img.width;
            s.height = img.height;
        }
        it = mImpl->sprites.emplace(std::string(inSprite), s).first;
    }
    return it->second;
}

// The colour tints a picture, and fills the box on its own when there is no name or the picture
// could not be loaded.
void UiPainter::Picture(const PixelBox &inBox, std::string_view inSprite, const Color &inColor, bool inPreserveAspect) {
    if (inSprite.empty()) {
        Box(inBox, inColor);
        return;
    }
    // The rounded square stays crisp at any size and keeps round corners on a long button when it
    // is drawn as geometry rather than a stretched picture.
    if (inSprite == "builtin:round") {
        // The radius follows the shorter side, so a 200 by 40 button gets corners of 9 pixels.
        RoundedBox(inBox, std::min(inBox.width, inBox.height) * 0.225f, inColor);
        return;
    }
    const Sprite &s = SpriteFor(inSprite);
    ++mStats.pictures;
    if (s.texture.IsNull()) {
        mDevice.Ui().DrawRect(ToRect(inBox), inColor);
        return;
    }
    Rect r = ToRect(inBox);
    // The size checks guard the divisions below.
    if (inPreserveAspect && s.width > 0 && s.height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = float(s.width) / float(s.height);
        // A box wider than the picture limits the height, otherwise the width is the limit, and
        // the result is centred. A 2:1 picture in a 300 by 100 box becomes 200 wide and moves 50
        // right; in a 100 by 100 box it becomes 50 high and moves 25 down.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    mDevice.Ui().DrawImage(r, s.texture, {0, 0, 1, 1}, inColor);
}

void UiPainter::FilledPicture(const PixelBox &inBox, std::string_view inSprite, const Color &inColor,
                              const UiFill &inFill) {
    const float amount = Clamp01(inFill.amount);
    if (amount <= 0.0f) return;
    // Stays null without a name or when loading failed, and the fill is then drawn in the plain
    // colour.
    TextureHandle tex;
    if (!inSprite.empty()) {
        tex = SpriteFor(inSprite).texture;
    }
    ++mStats.pictures;
    const Rect r = ToRect(inBox);
    switch (inFill.kind) {
    case UiFillKind::Radial: {
        static constexpr RadialOrigin kOrigins[] = {RadialOrigin::Bottom, RadialOrigin::Right, RadialOrigin::Top,
                                                    RadialOrigin::Left};
        // The origin is a plain integer in the style data, so it is clamped before it indexes the
        // table.
        mDevice.Ui().DrawRadialFill(r, amount, kOrigins[std::clamp(inFill.origin, 0, 3)], inFill.clockwise, inColor, tex);
        break;
    }
    case UiFillKind::Horizontal:
        // Origin 1 starts at the right edge; other values start at the left.
        mDevice.Ui().DrawLinearFill(r, amount, inFill.origin == 1 ? FillDirection::RightToLeft : FillDirection::LeftToRight,
                                    inColor, tex);
        break;
    case UiFillKind::Vertical:
        // Origin 1 starts at the top edge; other values start at the bottom.
        mDevice.Ui().DrawLinearFill(r, amount, inFill.origin == 1 ? FillDirection::TopToBottom : FillDirection::BottomToTop,
                                    inColor, tex);
        break;
    }
}

// Lays out the text and draws a quad for each visible glyph. Returns the number of glyphs drawn,
// which is 0 for empty or fully transparent text; the second copy made for bold is not counted.
int UiPainter::Text(const PixelBox &inBox, std::string_view inUtf8, const UiTextStyle &inStyle) {
    if (inUtf8.empty() || inStyle.color.a <= 0.0f) return 0;
    Fonts();
    Impl &m = *mImpl;
    auto fam = m.families.find(std::string(inStyle.family));
    // An empty family name maps to the default FaceId without a search.
    if (fam == m.families.end())
        fam = m.families.emplace(std::string(inStyle.family), inStyle.family.empty() ? FaceId{} : m.fonts->FindFamily(inStyle.family)).first;

    TextLayoutDesc d;
    d.font = fam->second;
    d.pixelSize = std::max(1, inStyle.pixelSize);
    d.box = ToRect(inBox);
    // Clamped first, so the cast cannot produce a value outside the three choices.
    d.horizontal = HorizontalAlign(std::clamp(inStyle.horizontal, 0, 2));
    d.vertical = VerticalAlign(std::clamp(inStyle.vertical, 0, 2));
    d.wrap = inStyle.wrap;
    d.lineSpacing = inStyle.lineSpacing;
    d.bestFit = inStyle.bestFit;
    d.minPixelSize = inStyle.minPixelSize;
    d.alignByGeometry = inStyle.alignByGeometry;
    d.overflow = inStyle.clip ? TextOverflow::Clip : TextOverflow::Overflow;
    d.rightToLeft = HoldsArabic(inUtf8);
    // The result object is overwritten by each call and kept in Impl so that it can be reused.
    m.layout->Layout(inUtf8, d, m.result);

    int drawn = 0;
    for (const GlyphQuad &q : m.result.quads) {
        // Quads without an area have nothing to show and are left out of the count.
        if (q.rect.IsEmpty()) continue;
        const TextureHandle page = m.PageTexture(mDevice, int(q.page));
        mDevice.Ui().DrawGlyph(q.rect, page, q.uv, inStyle.color);
        if (inStyle.bold) {
            Rect heavy = q.rect;
            // Bold is imitated by drawing the glyph again a little to the right. The shift grows
            // with the size the layout settled on: 1 pixel at 24, 2 at 48, and at least 1 for
            // small text.
            heavy.x += std::max(1.0f, std::round(float(m.result.pixelSize) / 24.0f));
            mDevice.Ui().DrawGlyph(heavy, page, q.uv, inStyle.color);
        }
        ++drawn;
    }
    ++mStats.texts;
    mStats.glyphs += uint32_t(drawn);
    return drawn;
}

// Must be matched by a PopClip in the same frame; nested clips narrow each other.
void UiPainter::PushClip(const PixelBox &inBox) { mDevice.Ui().PushScissor(ToRect(inBox)); }
void UiPainter::PopClip() { mDevice.Ui().PopScissor(); }

// Uploads the parts of atlas pages that changed since the last call, so a page is not sent again
// for every new glyph.
void UiPainter::Flush() {
    Impl &m = *mImpl;
    // No atlas means that no text has been drawn and there is nothing to upload.
    if (!m.atlas) return;
    for (int p = 0; p < m.atlas->PageCount(); ++p) {
        const int size = m.atlas->PageSize(p);
        const TextureHandle texture = m.PageTexture(mDevice, p);
        if (!m.atlas->IsDirty(p)) continue;
        const IntRect r = m.atlas->DirtyRect(p);
        if (r.width > 0 && r.height > 0) {
            std::span<const uint8_t> page = m.atlas->PagePixels(p);
            m.scratch.resize(size_t(r.width) * size_t(r.height));
            // Rows in the page are a full page width apart, while the upload is packed to the
            // rectangle's width. For a rectangle at (3, 5) in a 512 wide page, the first row
            // starts at byte 5 * 512 + 3 = 2563.
            for (int y = 0; y < r.height; ++y)
                std::copy_n(page.data() + (size_t(r.y + y) * size_t(size) + size_t(r.x)), size_t(r.width),
                            m.scratch.data() + size_t(y) * size_t(r.width));
            mDevice.UpdateTexture(texture, r, m.scratch);
        }
        // Cleared after the upload, and also for an empty rectangle, so the page is not visited
        // again until it changes.
        m.atlas->MarkClean(p);
    }
}

} // namespace eng
