// Writes the script sheet to a PNG: text_script_sheet <out.png>
#include "ScriptSheet.h"

#include <cstdio>

// The exit status tells a calling script what happened: 2 for a wrong argument count, 1 when the
// PNG could not be written, 0 on success.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
        return 2;
    }
    eng::FontLibrary fonts;
    // The atlas is built on the library, so fonts is declared first and outlives it.
    eng::GlyphAtlas atlas(fonts);
    std::vector<eng::test::SheetLine> lines;
    const eng::test::GrayImage image = eng::test::RenderScriptSheet(fonts, atlas, lines);
    if (!eng::test::WritePng(argv[1], image)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %s (%dx%d, %zu glyphs on %d atlas page(s))\n", argv[1], image.width, image.height,
                atlas.GlyphCount(), atlas.PageCount());
    return 0;
}
