// Labels lay their text out every time it changes and the UI may relayout every frame: once the
// atlas holds the glyphs and the result vector has grown, laying the same text out again must not
// touch the heap. Counted by replacing the global allocator in this test program.
#include "engine/text/ArabicFixer.h"
#include "engine/text/TextLayout.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include "AllocationCounter.h"

using eng::test::AllocationCounter;

using namespace eng;

namespace {

TEST(TextLayoutAllocation, SteadyStateLayoutDoesNotAllocate) {
    FontLibrary &fonts = test::SystemFonts();
    GlyphAtlas atlas(fonts);
    TextLayout layout(fonts, atlas);
    struct Case {
        const char *name;
        std::string text;
        TextLayoutDesc desc;
    };
    TextLayoutDesc wrapped{.pixelSize = 22, .box = Rect(0, 0, 240, 200), .horizontal = HorizontalAlign::Center};
    TextLayoutDesc clipped = wrapped;
    clipped.overflow = TextOverflow::Clip;
    clipped.box.height = 30;
    TextLayoutDesc fitted = wrapped;
    fitted.bestFit = true;
    fitted.box.height = 40;
    TextLayoutDesc rtl = wrapped;
    rtl.rightToLeft = true;
    const Case cases[] = {
        {"Latin", "Ride to the finish! Turkish: Bitiş çizgisine sür!", wrapped},
        {"Arabic", ArabicFixer::Fix("اركب حتى خط النهاية، ثم عد إلى البداية"), rtl},
        {"Cjk", "骑到终点！ゴールまで走れ！骑到终点！", wrapped},
        {"Clipped", "Доберись до финиша! Доберись до финиша!", clipped},
        {"BestFit", "Về đích nhanh nhất! Melaju ke garis akhir! ¡Llega a la meta!", fitted},
    };
    for (const Case &c : cases) {
        TextLayoutResult result;
        layout.Layout(c.text, c.desc, result); // warms the atlas and the buffers
        const size_t quads = result.quads.size();
        ASSERT_GT(quads, 0u) << c.name;
        AllocationCounter counter;
        for (int i = 0; i < 3; ++i) layout.Layout(c.text, c.desc, result);
        EXPECT_EQ(counter.Count(), 0u) << c.name;
        EXPECT_EQ(result.quads.size(), quads) << c.name;
    }
}

} // namespace
