// Cost of text on the frame: laying out a 100-character label with a warm atlas (what a label pays
// whenever its text or box changes), against rasterising glyphs cold (what the first frame of a
// new language or size pays), and shaping an Arabic sentence. Compare the figures within one run:
// glyphs_per_s of the cold benchmark against chars_per_s of the warm layouts.
#include "engine/text/ArabicFixer.h"
#include "engine/text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 100 characters each (code points), the length of a long menu label or a short hint.
const std::string kLatin =
    "Ride to the finish without falling off! Lean back on the ramps, keep the throttle open, land softly!";
const std::string kCjk =
    "骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！"
    "骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！骑到终点！";
const std::string kArabicLogical =
    "اركب حتى خط النهاية دون أن تسقط، وانحن إلى الخلف على المنحدرات، وأبق الوقود مفتوحا ثم اهبط بهدوء تام";

struct Fixture {
    eng::FontLibrary fonts;
    eng::GlyphAtlas atlas{fonts};
    eng::TextLayout layout{fonts, atlas};
};

Fixture &Shared() {
    static Fixture sFixture;
    return sFixture;
}

void LayoutWarm(benchmark::State &state, const std::string &inText, eng::TextLayoutDesc inDesc) {
    Fixture &f = Shared();
    eng::TextLayoutResult result;
    f.layout.Layout(inText, inDesc, result); // warm the atlas and the buffers
    for (auto _ : state) {
        f.layout.Layout(inText, inDesc, result);
        benchmark::DoNotOptimize(result.quads.data());
    }
    state.counters["chars_per_s"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["lines"] = result.lineCount;
}

eng::TextLayoutDesc Wrapped() {
    eng::TextLayoutDesc desc;
    desc.pixelSize = 28;
    desc.box = eng::Rect(0, 0, 480, 300);
    desc.horizontal = eng::HorizontalAlign::Center;
    desc.vertical = eng::VerticalAlign::Middle;
    return desc;
}

void BM_LayoutWarmLatin100(benchmark::State &state) { LayoutWarm(state, kLatin, Wrapped()); }
BENCHMARK(BM_LayoutWarmLatin100)->Unit(benchmark::kMicrosecond);

void BM_LayoutWarmCjk100(benchmark::State &state) { LayoutWarm(state, kCjk, Wrapped()); }
BENCHMARK(BM_LayoutWarmCjk100)->Unit(benchmark::kMicrosecond);

void BM_LayoutWarmArabic100(benchmark::State &state) {
    eng::TextLayoutDesc desc = Wrapped();
    desc.rightToLeft = true;
    desc.horizontal = eng::HorizontalAlign::Right;
    LayoutWarm(state, eng::ArabicFixer::Fix(kArabicLogical), desc);
}
BENCHMARK(BM_LayoutWarmArabic100)->Unit(benchmark::kMicrosecond);

// Best fit measures several sizes before laying out: the dearest steady-state label.
void BM_LayoutWarmBestFit100(benchmark::State &state) {
    eng::TextLayoutDesc desc = Wrapped();
    desc.pixelSize = 48;
    desc.box.height = 80;
    desc.bestFit = true;
    LayoutWarm(state, kLatin, desc);
}
BENCHMARK(BM_LayoutWarmBestFit100)->Unit(benchmark::kMicrosecond);

// Every glyph of the Latin label rasterised and packed from nothing, the atlas page included.
void BM_GlyphRasteriseCold(benchmark::State &state) {
    Fixture &f = Shared();
    eng::GlyphAtlas atlas(f.fonts);
    const auto size = static_cast<int>(state.range(0));
    std::u32string codes;
    for (char32_t c = U'!'; c <= U'~'; ++c) codes.push_back(c);
    std::vector<eng::GlyphRef> glyphs;
    for (char32_t c : codes) glyphs.push_back(f.fonts.Resolve(eng::FaceId{}, c));
    for (auto _ : state) {
        atlas.Clear();
        for (const eng::GlyphRef &g : glyphs) benchmark::DoNotOptimize(atlas.Get(g, size).uv);
    }
    state.counters["glyphs_per_s"] = benchmark::Counter(static_cast<double>(glyphs.size() * state.iterations()),
                                                        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlyphRasteriseCold)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_GlyphRasteriseColdCjk(benchmark::State &state) {
    Fixture &f = Shared();
    eng::GlyphAtlas atlas(f.fonts);
    std::vector<eng::GlyphRef> glyphs;
    for (char32_t c = 0x4E00; c < 0x4E00 + 100; ++c) glyphs.push_back(f.fonts.Resolve(eng::FaceId{}, c));
    for (auto _ : state) {
        atlas.Clear();
        for (const eng::GlyphRef &g : glyphs) benchmark::DoNotOptimize(atlas.Get(g, 32).uv);
    }
    state.counters["glyphs_per_s"] = benchmark::Counter(static_cast<double>(glyphs.size() * state.iterations()),
                                                        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlyphRasteriseColdCjk)->Unit(benchmark::kMicrosecond);

// The same glyphs looked up warm: the floor under the layout figures.
void BM_GlyphLookupWarm(benchmark::State &state) {
    Fixture &f = Shared();
    std::vector<eng::GlyphRef> glyphs;
    for (char32_t c = U'!'; c <= U'~'; ++c) glyphs.push_back(f.fonts.Resolve(eng::FaceId{}, c));
    for (const eng::GlyphRef &g : glyphs) f.atlas.Get(g, 32);
    for (auto _ : state)
        for (const eng::GlyphRef &g : glyphs) benchmark::DoNotOptimize(f.atlas.Get(g, 32).uv);
    state.counters["glyphs_per_s"] = benchmark::Counter(static_cast<double>(glyphs.size() * state.iterations()),
                                                        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlyphLookupWarm)->Unit(benchmark::kMicrosecond);

void BM_ArabicFix100(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::ArabicFixer::Fix(kArabicLogical));
    state.counters["chars_per_s"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArabicFix100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
