// UiPainter: the UI pass's drawing vocabulary in framebuffer pixels (origin top-left, y down), on top
// of a RenderDevice's UiBatch: flat and rounded boxes, pictures (content PNGs and the generated
// "builtin:" sprites), filled pictures (radial, horizontal, vertical), text through the FreeType glyph
// atlas, and clip rectangles.
//
// It exists so code that walks the widget tree can draw without seeing the batch's own types, and so
// sprite textures and glyph pages have one owner: pictures are loaded once per name and kept, glyph
// pages are created as the atlas grows and their dirty rectangles uploaded in Flush().
//
// Lifecycle: make one per RenderDevice and destroy it before the device. Each frame, between the
// device's BeginFrame and EndFrame: draw calls, then Flush() (uploads the glyph pages the frame's text
// touched). Fonts are opened on the first text drawn, so a frame without text never reads the font
// configuration.
//
// Failure modes (soft): a picture that is missing or does not decode is drawn white, with one log
// line per name; text whose family is not installed is drawn with the script fallbacks.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderHandles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class RenderDevice;
class FontLibrary;
class GlyphAtlas;

/// A rectangle in framebuffer pixels, origin top-left, y down.
struct PixelBox {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class UiFillKind : uint8_t { Horizontal, Vertical, Radial };

struct UiFill {
    UiFillKind kind = UiFillKind::Radial;
    float amount = 1.0f;
    /// Radial: 0 bottom, 1 right, 2 top, 3 left. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    int origin = 0;
    bool clockwise = true;
};

struct UiTextStyle {
    std::string_view family = "Noto Sans";
    int pixelSize = 24;
    /// 0 left / top, 1 centre / middle, 2 right / bottom.
    int horizontal = 0;
    int vertical = 0;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minPixelSize = 8;
    bool alignByGeometry = false;
    bool clip = false;
    /// Drawn heavier: the fonts are found in their regular style, so the glyphs are laid twice a
    /// little apart (about a 24th of the size), which reads as bold at title sizes.
    bool bold = false;
    Color color = Color::White();
};

struct UiPainterStats {
    uint32_t boxes = 0;
    uint32_t pictures = 0;
    uint32_t texts = 0;
    uint32_t glyphs = 0;
};

class UiPainter {
public:
    explicit UiPainter(RenderDevice &ioDevice);
    ~UiPainter();
    UiPainter(const UiPainter &) = delete;
    UiPainter &operator=(const UiPainter &) = delete;

    RenderDevice &Device() { return mDevice; }
    /// Framebuffer size the UI is drawn into.
    float Width() const;
    float Height() const;

    void Box(const PixelBox &inBox, const Color &inColor);
    void RoundedBox(const PixelBox &inBox, float inRadius, const Color &inColor);
    void Outline(const PixelBox &inBox, float inThickness, const Color &inColor);
    /// A picture by sprite name ("ui/coin.png", "builtin:circle"); empty name: a plain box.
    /// With inPreserveAspect the picture keeps its proportions, centred in the box.
    void Picture(const PixelBox &inBox, std::string_view inSprite, const Color &inColor, bool inPreserveAspect = false);
    /// The picture (or a plain box) cut by a fill.
    void FilledPicture(const PixelBox &inBox, std::string_view inSprite, const Color &inColor, const UiFill &inFill);
    /// Text laid out in the box. Returns the number of glyph quads drawn.
    int Text(const PixelBox &inBox, std::string_view inUtf8, const UiTextStyle &inStyle);

    void PushClip(const PixelBox &inBox);
    void PopClip();

    /// Uploads the glyph pages changed this frame. Call before the device's EndFrame.
    void Flush();

    /// Resets the per-frame counters (RenderSystem calls it at the start of each UI pass).
    void BeginFrame() { mStats = {}; }
    const UiPainterStats &Stats() const { return mStats; }

    /// The fonts, opened on first use (tests and tools that lay text out themselves).
    FontLibrary &Fonts();
    GlyphAtlas &Atlas();

private:
    struct Sprite {
        TextureHandle texture;
        int width = 0, height = 0;
    };
    const Sprite &SpriteFor(std::string_view inSprite);

    struct Impl;
    std::unique_ptr<Impl> mImpl;
    RenderDevice &mDevice;
    UiPainterStats mStats;
};

} // namespace eng
