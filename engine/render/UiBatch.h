// The UI pass: 2D shapes collected during a frame and drawn after the 3D pass.
//
// Coordinates are framebuffer pixels, origin top-left, y down. Everything is
// alpha-blended in submission order (painter's order), so later calls draw
// on top. The batch turns the calls into one vertex/index stream and as few
// draw commands as the order allows: a command breaks only when the texture
// or the scissor rectangle changes. Untextured shapes (rectangles, gradients,
// rounded rectangles) never break a batch: they join whichever texture the
// current command uses.
//
// Textures: Rgba8 images multiply by the tint; R8 atlases (glyphs) act as
// alpha masks of the tint, so glyph quads are ordinary textured quads.
//
// Lifecycle: RenderDevice::BeginFrame clears the batch and sets its size;
// fill it until EndFrame, which draws it. A UiBatch can also be filled and
// inspected on its own (no device), which is how its geometry is tested.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color32 color;
    /// 1 samples the command's texture, 0 ignores it (untextured shapes).
    float textured = 0;
};

/// Where a radial fill starts, as Unity's Image.Radial360 names them.
enum class RadialOrigin : uint8_t { Bottom, Right, Top, Left };
/// Which way a horizontal or vertical fill grows.
enum class FillDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct UiDrawCommand {
    TextureHandle texture; ///< null: every vertex is untextured
    bool scissorEnabled = false;
    Rect scissor;          ///< pixels, y down
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiBatch {
public:
    /// Empties the batch for a framebuffer of the given size.
    void Reset(float inWidth, float inHeight);
    float Width() const { return mWidth; }
    float Height() const { return mHeight; }

    void DrawRect(const Rect &inRect, const Color &inColor);
    /// Corner colours in the order top-left, top-right, bottom-right, bottom-left.
    void DrawGradient(const Rect &inRect, const Color &inTopLeft, const Color &inTopRight,
                      const Color &inBottomRight, const Color &inBottomLeft);
    void DrawVerticalGradient(const Rect &inRect, const Color &inTop, const Color &inBottom) {
        DrawGradient(inRect, inTop, inTop, inBottom, inBottom);
    }
    void DrawHorizontalGradient(const Rect &inRect, const Color &inLeft, const Color &inRight) {
        DrawGradient(inRect, inLeft, inRight, inRight, inLeft);
    }
    /// Anti-aliased rounded rectangle; the radius is clamped to half the shorter side.
    void DrawRoundedRect(const Rect &inRect, float inRadius, const Color &inColor);
    /// A frame of inThickness pixels drawn inside the rectangle.
    void DrawRectOutline(const Rect &inRect, float inThickness, const Color &inColor);

    /// Textured quad. inUv is in texture space (0..1, v down: v = 0 is the image's top row).
    void DrawImage(const Rect &inRect, TextureHandle inTexture, const Rect &inUv = {0, 0, 1, 1},
                   const Color &inTint = Color::White());
    /// A glyph from an R8 atlas, tinted by inColor (the same quad as DrawImage).
    void DrawGlyph(const Rect &inRect, TextureHandle inAtlas, const Rect &inUv, const Color &inColor) {
        DrawImage(inRect, inAtlas, inUv, inColor);
    }

    /// The rectangle filled as a pie: inAmount 0..1 of a full turn starting at
    /// inOrigin, clockwise (as seen on screen) or counter-clockwise. The angle
    /// runs uniformly over the rectangle's own square space, so 0.25 always
    /// fills exactly one quadrant. With a texture the pie cuts the image.
    void DrawRadialFill(const Rect &inRect, float inAmount, RadialOrigin inOrigin, bool inClockwise,
                        const Color &inColor, TextureHandle inTexture = {}, const Rect &inUv = {0, 0, 1, 1});
    /// The rectangle filled to inAmount 0..1 along inDirection (a progress bar).
    void DrawLinearFill(const Rect &inRect, float inAmount, FillDirection inDirection, const Color &inColor,
                        TextureHandle inTexture = {}, const Rect &inUv = {0, 0, 1, 1});

    /// Arbitrary triangles (indices relative to inVertices). Vertices with
    /// textured = 0 ignore the texture.
    void DrawTriangles(std::span<const UiVertex> inVertices, std::span<const uint32_t> inIndices,
                       TextureHandle inTexture = {});

    /// Clips everything drawn until the matching PopScissor to inRect (within
    /// any enclosing scissor). Pops must balance pushes within a frame.
    void PushScissor(const Rect &inRect);
    void PopScissor();
    int ScissorDepth() const { return int(mScissors.size()); }

    const std::vector<UiVertex> &Vertices() const { return mVertices; }
    const std::vector<uint32_t> &Indices() const { return mIndices; }
    const std::vector<UiDrawCommand> &Commands() const { return mCommands; }
    bool IsEmpty() const { return mIndices.empty(); }

    /// Integer scissor box (x, y from the bottom, as GL counts) for a pixel
    /// rect: a pixel is inside when its centre is.
    static IntRect ToGlScissor(const Rect &inRect, int inFramebufferHeight);

private:
    /// Starts or extends a command for the texture; false when the current
    /// scissor hides inBounds entirely (nothing should be emitted).
    bool Begin(TextureHandle inTexture, const Rect &inBounds);
    uint32_t Emit(float inX, float inY, float inU, float inV, Color32 inColor, float inTextured);
    void Tri(uint32_t a, uint32_t b, uint32_t c);
    void FillConvex(std::span<const Vec2> inOutline, const Vec2 &inCenter, const Color &inColor, float inFeather);

    float mWidth = 0, mHeight = 0;
    std::vector<UiVertex> mVertices;
    std::vector<uint32_t> mIndices;
    std::vector<UiDrawCommand> mCommands;
    std::vector<Rect> mScissors;
    std::vector<Vec2> mScratch;
};

} // namespace eng
