// FreeType and fontconfig, loaded when the first font library is made, not when the process starts.
//
// Only drawn text needs them, and they bring libpng, expat, brotli and zlib along: linked directly,
// every start mapped and relocated all of them, headless rides and the level checker included, which
// never draw a letter (about 1.5 ms of a 30 ms start). So FontLibrary.cpp calls the few entry points it
// uses through this table, filled by dlopen on first use, as the platform layer does SDL's.
//
// FontLibrary.cpp includes FreeType's and fontconfig's headers, then FontSystemCalls.h, which routes
// each FT_/Fc call to the table; it calls LoadFreeType() / LoadFontconfig() and checks them before its
// first call to either library.
//
// Failure: the loaders return null with the reason (the library is not installed, or lacks an entry
// point) and log nothing themselves; FontLibrary says what that means for text. Threading: main thread.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <string>

namespace eng::fontlibs {

#define THROTTLE_FREETYPE_FUNCTIONS(X)                                                                               \
    X(FT_Init_FreeType) X(FT_Done_FreeType) X(FT_Bitmap_Init) X(FT_Bitmap_Done) X(FT_Bitmap_Convert) X(FT_New_Face)   \
    X(FT_Done_Face) X(FT_Set_Pixel_Sizes) X(FT_Get_Char_Index) X(FT_Get_Kerning) X(FT_Load_Glyph) X(FT_Render_Glyph)

#define THROTTLE_FONTCONFIG_FUNCTIONS(X)                                                                              \
    X(FcInit) X(FcPatternCreate) X(FcPatternAddString) X(FcPatternAddInteger) X(FcConfigSubstitute)                  \
    X(FcDefaultSubstitute) X(FcFontMatch) X(FcPatternDestroy) X(FcPatternGetString) X(FcPatternGetInteger)           \
    X(FcStrCmpIgnoreCase)

struct FreeType {
#define THROTTLE_FONTLIBS_DECLARE(name) decltype(&::name) name = nullptr;
    THROTTLE_FREETYPE_FUNCTIONS(THROTTLE_FONTLIBS_DECLARE)
#undef THROTTLE_FONTLIBS_DECLARE
};

struct Fontconfig {
#define THROTTLE_FONTLIBS_DECLARE(name) decltype(&::name) name = nullptr;
    THROTTLE_FONTCONFIG_FUNCTIONS(THROTTLE_FONTLIBS_DECLARE)
#undef THROTTLE_FONTLIBS_DECLARE
};

/// FreeType, loaded on the first call (and kept for the process); null with outError when it cannot be.
const FreeType *LoadFreeType(std::string *outError = nullptr);
/// fontconfig, likewise.
const Fontconfig *LoadFontconfig(std::string *outError = nullptr);
/// The loaded tables (the matching Load must have succeeded).
const FreeType &FreeTypeApi();
const Fontconfig &FontconfigApi();

} // namespace eng::fontlibs
