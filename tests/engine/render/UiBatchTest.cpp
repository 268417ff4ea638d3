// The UI pass: batching and geometry on the CPU, then the pixels on GL
// (y-down placement, radial and linear fills, scissors, glyph atlases).
#include "GlFixture.h"

#include "engine/render/UiBatch.h"

#include <cmath>

namespace eng::test {
namespace {

// ---- geometry, no GPU

bool InsideTriangle(const UiVertex &a, const UiVertex &b, const UiVertex &c, float x, float y) {
    // The value is the cross product of the edge and the vector to the point, so its sign tells on
    // which side of the edge the point lies. For (0,0), (10,0), (0,10) and the point (2,2) the
    // three edges give 20, 60 and 20: one sign throughout, hence inside.
    auto edge = [](const UiVertex &p, const UiVertex &q, float px, float py) {
        return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
    };
    float e0 = edge(a, b, x, y), e1 = edge(b, c, x, y), e2 = edge(c, a, x, y);
    // Either sign is accepted, so the answer doesn't depend on the winding the batch emits. Zero
    // counts as inside, which keeps a sample on the seam between two triangles from being missed.
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

// Looks at the emitted triangles alone: colours, textures and scissor state play no part. A point
// under several overlapping triangles still counts once, so overlap can't inflate a measured area.
bool Covered(const UiBatch &inBatch, float x, float y) {
    const auto &v = inBatch.Vertices();
    const auto &i = inBatch.Indices();
    // Written as k + 2 < size because the size is unsigned: size - 2 would wrap around on an empty
    // batch and run off the end.
    for (size_t k = 0; k + 2 < i.size(); k += 3)
        if (InsideTriangle(v[i[k]], v[i[k + 1]], v[i[k + 2]], x, y)) return true;
    return false;
}

// Measures area by counting covered pixel centres, for 4 origins, 2 directions and 7 amounts, 56
// pies in all. It says nothing about which part of the rectangle is filled; the next test settles
// that.
TEST(UiBatchGeometry, RadialFillCoversTheRequestedShareOfTheRect) {
    // Octants of a rectangle's square space have equal area, so at multiples
    // of 1/8 the covered share equals the amount exactly.
    const Rect r{10, 20, 160, 90};
    for (RadialOrigin origin : {RadialOrigin::Bottom, RadialOrigin::Right, RadialOrigin::Top, RadialOrigin::Left})
        for (bool clockwise : {true, false})
            for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}) {
                // A fresh batch for each pie, since draws accumulate and an earlier pie would add
                // to the count. The 400x300 screen holds the whole rectangle, whose far corner is
                // (170,110), so screen culling can't alter the share.
                UiBatch b;
                b.Reset(400, 300);
                b.DrawRadialFill(r, amount, origin, clockwise, Color::White());
                int inside = 0, total = 0;
                // The bounds repeat the width and height of r as literals and have to change
                // together with it.
                for (int y = 0; y < 90; ++y)
                    for (int x = 0; x < 160; ++x) {
                        ++total;
                        // The half pixel moves the sample to the pixel's centre, so x runs from
                        // 10.5 to 169.5. The bool adds 0 or 1.
                        inside += Covered(b, r.x + x + 0.5f, r.y + y + 0.5f);
                    }
                // The tolerance is about 172 of the 14400 samples, room for centres that fall on
                // or close to the slanted cut. An amount of 0.125 expects 1800 of them.
                EXPECT_NEAR(float(inside) / float(total), amount, 0.012f)
                    << "origin " << int(origin) << (clockwise ? " clockwise " : " counter ") << amount;
            }
}

// Swapping the two directions would leave the covered area unchanged, so a probe on each side of
// the origin tells them apart. The probe must lie within the first tenth of a turn: (60,10) is 10
// right of and 40 above the centre, about 14 of the 36 degrees.
TEST(UiBatchGeometry, RadialFillTurnsTheRequestedWay) {
    const Rect r{0, 0, 100, 100};
    struct Case {
        RadialOrigin origin;
        bool clockwise;
        float x, y; // a point just past the origin in the expected direction
    };
    // Clockwise is meant as seen on the screen with y pointing down: from the top the fill moves
    // right, from the right side down, from the bottom left, from the left side up.
    const Case cases[] = {
        {RadialOrigin::Top, true, 60, 10},    {RadialOrigin::Top, false, 40, 10},
        {RadialOrigin::Right, true, 90, 60},  {RadialOrigin::Right, false, 90, 40},
        {RadialOrigin::Bottom, true, 40, 90}, {RadialOrigin::Bottom, false, 60, 90},
        {RadialOrigin::Left, true, 10, 40},   {RadialOrigin::Left, false, 10, 60},
    };
    for (const Case &c : cases) {
        UiBatch b;
        b.Reset(400, 300);
        b.DrawRadialFill(r, 0.1f, c.origin, c.clockwise, Color::White());
        EXPECT_TRUE(Covered(b, c.x, c.y)) << "origin " << int(c.origin) << " clockwise " << c.clockwise;
        // The mirror point on the other side of the origin stays empty.
        float mx = c.origin == RadialOrigin::Top || c.origin == RadialOrigin::Bottom ? 100 - c.x : c.x;
        // Top and bottom origins mirror across the vertical axis, left and right ones across the
        // horizontal axis. The 100 is the side of r: clockwise from the right, (90,60) becomes
        // (90,40), which is the probe of the opposite direction.
        float my = c.origin == RadialOrigin::Left || c.origin == RadialOrigin::Right ? 100 - c.y : c.y;
        EXPECT_FALSE(Covered(b, mx, my)) << "origin " << int(c.origin) << " clockwise " << c.clockwise;
    }
}

// All calls share one batch, so the order matters: the four empty fills come first and are judged
// by a single IsEmpty, and the index count at the end then belongs to the full pie alone.
TEST(UiBatchGeometry, EmptyAndFullFillsAreExact) {
    UiBatch b;
    b.Reset(400, 300);
    b.DrawRadialFill({0, 0, 50, 50}, 0.0f, RadialOrigin::Top, true, Color::White());
    b.DrawRadialFill({0, 0, 50, 50}, -1.0f, RadialOrigin::Top, true, Color::White());
    // NaN compares false with every number, so a plain "amount <= 0" test would let it through and
    // put NaN into the vertices. It has to count as empty.
    b.DrawRadialFill({0, 0, 50, 50}, std::nanf(""), RadialOrigin::Top, true, Color::White());
    b.DrawLinearFill({0, 0, 50, 50}, 0.0f, FillDirection::LeftToRight, Color::White());
    EXPECT_TRUE(b.IsEmpty());
    // An amount above 1 is treated as full. Six indices are two triangles, so no fan around the
    // centre is built.
    b.DrawRadialFill({0, 0, 50, 50}, 1.5f, RadialOrigin::Top, true, Color::White());
    EXPECT_EQ(b.Indices().size(), 6u) << "a full pie is the plain quad";
}

// Position and texture coordinates are cut by the same share, which reveals a part of the picture
// instead of squeezing all of it into the smaller rectangle. Right to left at 0.25 keeps 50 of 200
// pixels, starting at 300 - 50 = 250, and u starts at 0.75 to match.
TEST(UiBatchGeometry, LinearFillsGrowFromTheirOrigin) {
    struct Case {
        FillDirection dir;
        Rect expected;
        Rect expectedUv;
    };
    const Rect r{100, 50, 200, 100};
    const Case cases[] = {
        {FillDirection::LeftToRight, {100, 50, 50, 100}, {0, 0, 0.25f, 1}},
        {FillDirection::RightToLeft, {250, 50, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {FillDirection::BottomToTop, {100, 125, 200, 25}, {0, 0.75f, 1, 0.25f}},
        {FillDirection::TopToBottom, {100, 50, 200, 25}, {0, 0, 1, 0.25f}},
    };
    for (const Case &c : cases) {
        UiBatch b;
        b.Reset(400, 300);
        b.DrawLinearFill(r, 0.25f, c.dir, Color::White(), TextureHandle{7});
        ASSERT_EQ(b.Vertices().size(), 4u);
        // Relies on the quad's vertex order: 0 is the top left corner and 2 the bottom right. Two
        // opposite corners are enough to fix an upright rectangle.
        const UiVertex &tl = b.Vertices()[0], &br = b.Vertices()[2];
        EXPECT_FLOAT_EQ(tl.x, c.expected.x);
        EXPECT_FLOAT_EQ(tl.y, c.expected.y);
        EXPECT_FLOAT_EQ(br.x, c.expected.Right());
        EXPECT_FLOAT_EQ(br.y, c.expected.Bottom());
        EXPECT_FLOAT_EQ(tl.u, c.expectedUv.x);
        EXPECT_FLOAT_EQ(tl.v, c.expectedUv.y);
        EXPECT_FLOAT_EQ(br.u, c.expectedUv.Right());
        EXPECT_FLOAT_EQ(br.v, c.expectedUv.Bottom());
    }
}

// The command count is checked after each group of draws, so a failure shows which change split
// the batch or failed to split it.
TEST(UiBatchGeometry, CommandsBreakOnlyOnTextureOrScissorChanges) {
    UiBatch b;
    b.Reset(400, 300);
    const TextureHandle atlas{11}, picture{12};
    b.DrawRect({0, 0, 10, 10}, Color::White());            // untextured: joins anything
    b.DrawGlyph({10, 0, 10, 10}, atlas, {0, 0, 0.1f, 0.1f}, Color::White());
    // An untextured shape between two glyphs of the same atlas must not split them, otherwise text
    // on panels would cost a command per switch.
    b.DrawRoundedRect({0, 20, 40, 20}, 6, Color::White());
    b.DrawGlyph({20, 0, 10, 10}, atlas, {0, 0, 0.1f, 0.1f}, Color::White());
    ASSERT_EQ(b.Commands().size(), 1u);
    EXPECT_EQ(b.Commands()[0].texture, atlas);

    // A second texture opens a second command, and the plain rectangle after it joins that one,
    // not the atlas command before it.
    b.DrawImage({0, 40, 10, 10}, picture);
    b.DrawRect({0, 60, 10, 10}, Color::White());
    ASSERT_EQ(b.Commands().size(), 2u);
    EXPECT_EQ(b.Commands()[1].texture, picture);

    // The image uses the texture of the command already open, so only the scissor can cause the
    // split here. Popping it splits once more, which makes four.
    b.PushScissor({0, 0, 100, 100});
    b.DrawImage({0, 40, 10, 10}, picture);
    b.PopScissor();
    b.DrawImage({0, 40, 10, 10}, picture);
    ASSERT_EQ(b.Commands().size(), 4u);
    EXPECT_TRUE(b.Commands()[2].scissorEnabled);
    EXPECT_FALSE(b.Commands()[3].scissorEnabled);

    // Each command must begin where the one before it ended. Together with the final comparison
    // this rules out gaps, overlaps and indices at the tail that no command would draw.
    uint32_t counted = 0;
    for (const UiDrawCommand &c : b.Commands()) {
        EXPECT_EQ(c.firstIndex, counted) << "commands cover the index stream in order";
        counted += c.indexCount;
    }
    EXPECT_EQ(counted, b.Indices().size());
}

// Shapes that can't show are rejected when they are drawn, not left to the GPU. One IsEmpty at the
// end covers all three cases, so a single leaked shape fails the test.
TEST(UiBatchGeometry, ShapesOutsideTheScissorOrScreenEmitNothing) {
    UiBatch b;
    b.Reset(400, 300);
    b.PushScissor({0, 0, 100, 100});
    b.PushScissor({200, 200, 50, 50}); // disjoint: nothing can show
    b.DrawRect({0, 0, 400, 300}, Color::White());
    // The pop brings back the outer scissor, not an unclipped state; the next rectangle starts at
    // 150, beyond its edge at 100.
    b.PopScissor();
    b.DrawRect({150, 150, 10, 10}, Color::White()); // outside the outer scissor
    b.PopScissor();
    // With no scissor left, the size given to Reset is the limit: x 500 lies beyond the width of
    // 400.
    b.DrawRect({500, 10, 10, 10}, Color::White()); // off screen
    EXPECT_TRUE(b.IsEmpty());
}

TEST(UiBatchGeometry, TrianglesWithBadIndicesAreDropped) {
    UiBatch b;
    b.Reset(400, 300);
    const UiVertex v[3] = {{0, 0}, {10, 0}, {0, 10}};
    // Three groups: 0,1,2 is valid, 0,1,7 points past the three vertices, and 2,1 is an incomplete
    // triangle. Only the first may survive, so 8 indices go in and 3 come out; one bad triangle
    // doesn't discard the valid one.
    const uint32_t idx[] = {0, 1, 2, 0, 1, 7, 2, 1};
    b.DrawTriangles(v, idx);
    EXPECT_EQ(b.Indices().size(), 3u);
}

TEST(UiBatchGeometry, GlScissorCountsFromTheBottomAndRoundsByPixelCentres) {
    // The UI measures y from the top and GL from the bottom, so the lower edge becomes the origin:
    // 300 - (20 + 40) = 240.
    EXPECT_EQ(UiBatch::ToGlScissor({10, 20, 30, 40}, 300), (IntRect{10, 240, 30, 40}));
    // A pixel belongs when its centre is inside: 10.6..40.4 covers columns 11..39.
    EXPECT_EQ(UiBatch::ToGlScissor({10.6f, 0, 29.8f, 10}, 300), (IntRect{11, 290, 29, 10}));
}

// ---- pixels

using UiPixels = GlFixture;

// Draws one frame holding nothing but what inFill adds. Sky is off and the clear colour is black,
// so any other colour in the image comes from the UI pass. The pixels are read after EndFrame,
// once the frame is complete.
Bitmap RenderUi(RenderDevice &inDevice, const std::function<void(UiBatch &)> &inFill) {
    ClearDesc clear;
    clear.sky = false;
    clear.color = Color::Black();
    inDevice.BeginFrame(GlFixture::FrontCamera(), clear);
    inFill(inDevice.Ui());
    inDevice.EndFrame();
    Bitmap img;
    // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
    // return void.
    EXPECT_TRUE(inDevice.ReadPixels(img));
    return img;
}

// The rectangle covers columns 20 to 49 and rows 10 to 29; the far edges 50 and 30 are already
// outside. Probing both sides of each edge catches a shift by one pixel as well as a flipped y
// axis.
TEST_F(UiPixels, RectanglesArePlacedInPixelsFromTheTopLeft) {
    const Color red(1, 0, 0);
    Bitmap img = RenderUi(Device(), [&](UiBatch &ui) { ui.DrawRect({20, 10, 30, 20}, red); });
    EXPECT_PIXEL_NEAR(img, 20, 10, red, 1);
    EXPECT_PIXEL_NEAR(img, 49, 29, red, 1);
    EXPECT_PIXEL_NEAR(img, 19, 10, Color::Black(), 1);
    EXPECT_PIXEL_NEAR(img, 50, 29, Color::Black(), 1);
    EXPECT_PIXEL_NEAR(img, 20, 30, Color::Black(), 1);
    EXPECT_PIXEL_NEAR(img, 20, 9, Color::Black(), 1);
    EXPECT_EQ(Device().LastFrameStats().uiDrawCalls, 1u);
}

TEST_F(UiPixels, GradientsAndTranslucencyBlend) {
    Bitmap img = RenderUi(Device(), [&](UiBatch &ui) {
        // The odd height of 101 puts the centre of row 50 at 50.5, exactly halfway, so 0.5 is
        // expected there. Row 5 comes to about 0.95 and row 96 to about 0.04.
        ui.DrawVerticalGradient({0, 0, 100, 101}, Color(1, 1, 1), Color(0, 0, 0));
        ui.DrawRect({200, 0, 50, 50}, Color(1, 1, 1, 1));
        // Has to follow the opaque white square: half blue over white gives 0.5, 0.5, 1. Over the
        // black background it would be a dark blue.
        ui.DrawRect({200, 0, 50, 50}, Color(0, 0, 1, 0.5f));
    });
    EXPECT_GT(img.At(50, 5).r, 0.9f);
    EXPECT_NEAR(img.At(50, 50).r, 0.5f, 0.03f);
    EXPECT_LT(img.At(50, 96).r, 0.1f);
    EXPECT_PIXEL_NEAR(img, 225, 25, Color(0.5f, 0.5f, 1.0f), 3);
}

TEST_F(UiPixels, RadialFillAtAQuarterAndThreeQuarters) {
    const Rect r{100, 50, 200, 200};
    // Quadrant centres: top-left, top-right, bottom-right, bottom-left.
    const int qx[4] = {150, 250, 250, 150}, qy[4] = {100, 100, 200, 200};
    struct Case {
        RadialOrigin origin;
        bool clockwise;
        float amount;
        bool filled[4];
    };
    // The flags follow the order of qx and qy. Counter-clockwise from the right, three quarters
    // pass top right, top left and bottom left, so only bottom right stays empty.
    const Case cases[] = {
        {RadialOrigin::Top, true, 0.25f, {false, true, false, false}},
        {RadialOrigin::Top, true, 0.75f, {false, true, true, true}},
        {RadialOrigin::Top, false, 0.25f, {true, false, false, false}},
        {RadialOrigin::Top, false, 0.75f, {true, false, true, true}},
        {RadialOrigin::Bottom, true, 0.25f, {false, false, false, true}},
        {RadialOrigin::Right, false, 0.75f, {true, true, false, true}},
    };
    const Color fill(1, 0.8f, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << int(c.origin) << (c.clockwise ? " cw " : " ccw ") << c.amount);
        Bitmap img = RenderUi(Device(),
                             [&](UiBatch &ui) { ui.DrawRadialFill(r, c.amount, c.origin, c.clockwise, fill); });
        for (int q = 0; q < 4; ++q) EXPECT_PIXEL_NEAR(img, qx[q], qy[q], c.filled[q] ? fill : Color::Black(), 2);
        EXPECT_PIXEL_NEAR(img, 50, 150, Color::Black(), 1); // outside the rect
    }
}

TEST_F(UiPixels, ScissorClipsAndNests) {
    const Color green(0, 1, 0);
    Bitmap img = RenderUi(Device(), [&](UiBatch &ui) {
        ui.PushScissor({100, 100, 50, 50});
        ui.DrawRect({0, 0, 400, 300}, green);
        // The inner scissor can only narrow the outer one. If it replaced it, red would reach to x
        // 240 and the probe at 151 would fail.
        ui.PushScissor({140, 0, 100, 300}); // narrows to x 140..150
        ui.DrawRect({0, 0, 400, 300}, Color(1, 0, 0));
        ui.PopScissor();
        ui.PopScissor();
        // Lies outside both scissors, so it shows only if the two pops have emptied the stack.
        ui.DrawRect({300, 250, 10, 10}, Color(0, 0, 1)); // unclipped again
    });
    EXPECT_PIXEL_NEAR(img, 120, 120, green, 1);
    EXPECT_PIXEL_NEAR(img, 145, 120, Color(1, 0, 0), 1);
    EXPECT_PIXEL_NEAR(img, 99, 120, Color::Black(), 1);
    EXPECT_PIXEL_NEAR(img, 151, 120, Color::Black(), 1);
    EXPECT_PIXEL_NEAR(img, 120, 99, Color::Black(), 1);
    EXPECT_PIXEL_NEAR(img, 120, 150, Color::Black(), 1);
    EXPECT_PIXEL_NEAR(img, 305, 255, Color(0, 0, 1), 1);
}

TEST_F(UiPixels, GlyphAtlasActsAsAnAlphaMaskAndTakesSubRectangleUpdates) {
    // 4x2 R8 atlas: left half opaque, right half empty.
    const uint8_t texels[8] = {255, 255, 0, 0, 255, 255, 0, 0};
    // Nearest filtering keeps the halves sharp; each texel covers 20x20 pixels of the 80x40 quad,
    // so pixel 10 reads texel 0 and pixel 70 reads texel 3. The channel scales the tint's opacity,
    // and an empty texel leaves the background as it was.
    TextureHandle atlas = Device().CreateTexture({4, 2, TextureFormat::R8, TextureFilter::Nearest}, texels);
    ASSERT_FALSE(atlas.IsNull());
    const Color tint(0.2f, 1, 0.4f);
    auto draw = [&](UiBatch &ui) { ui.DrawGlyph({0, 0, 80, 40}, atlas, {0, 0, 1, 1}, tint); };
    Bitmap img = RenderUi(Device(), draw);
    EXPECT_PIXEL_NEAR(img, 10, 20, tint, 2);
    EXPECT_PIXEL_NEAR(img, 70, 20, Color::Black(), 1);

    const uint8_t patch[4] = {255, 255, 255, 255};
    // The rectangle is in texels: two columns from column 2, both rows, one byte each. The handle
    // stays valid, so the same draw function shows the new content in the next frame.
    EXPECT_TRUE(Device().UpdateTexture(atlas, {2, 0, 2, 2}, patch));
    img = RenderUi(Device(), draw);
    EXPECT_PIXEL_NEAR(img, 70, 20, tint, 2);
    Device().DestroyTexture(atlas);
}

} // namespace
} // namespace eng::test
