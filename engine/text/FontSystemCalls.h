// Routes the FreeType and fontconfig calls of the file that includes it to the tables of
// FontSystemLibraries.h (include it after the libraries' own headers, in .cpp files only).
#pragma once

#include "engine/text/FontSystemLibraries.h"

// Each FT_/Fc name used as a call becomes a call through the loaded table.
#define FT_Init_FreeType (::eng::fontlibs::FreeTypeApi().FT_Init_FreeType)
#define FT_Done_FreeType (::eng::fontlibs::FreeTypeApi().FT_Done_FreeType)
#define FT_Bitmap_Init (::eng::fontlibs::FreeTypeApi().FT_Bitmap_Init)
#define FT_Bitmap_Done (::eng::fontlibs::FreeTypeApi().FT_Bitmap_Done)
#define FT_Bitmap_Convert (::eng::fontlibs::FreeTypeApi().FT_Bitmap_Convert)
#define FT_New_Face (::eng::fontlibs::FreeTypeApi().FT_New_Face)
#define FT_Done_Face (::eng::fontlibs::FreeTypeApi().FT_Done_Face)
#define FT_Set_Pixel_Sizes (::eng::fontlibs::FreeTypeApi().FT_Set_Pixel_Sizes)
#define FT_Get_Char_Index (::eng::fontlibs::FreeTypeApi().FT_Get_Char_Index)
#define FT_Get_Kerning (::eng::fontlibs::FreeTypeApi().FT_Get_Kerning)
#define FT_Load_Glyph (::eng::fontlibs::FreeTypeApi().FT_Load_Glyph)
#define FT_Render_Glyph (::eng::fontlibs::FreeTypeApi().FT_Render_Glyph)
#define FcInit (::eng::fontlibs::FontconfigApi().FcInit)
#define FcPatternCreate (::eng::fontlibs::FontconfigApi().FcPatternCreate)
#define FcPatternAddString (::eng::fontlibs::FontconfigApi().FcPatternAddString)
#define FcPatternAddInteger (::eng::fontlibs::FontconfigApi().FcPatternAddInteger)
#define FcConfigSubstitute (::eng::fontlibs::FontconfigApi().FcConfigSubstitute)
#define FcDefaultSubstitute (::eng::fontlibs::FontconfigApi().FcDefaultSubstitute)
#define FcFontMatch (::eng::fontlibs::FontconfigApi().FcFontMatch)
#define FcPatternDestroy (::eng::fontlibs::FontconfigApi().FcPatternDestroy)
#define FcPatternGetString (::eng::fontlibs::FontconfigApi().FcPatternGetString)
#define FcPatternGetInteger (::eng::fontlibs::FontconfigApi().FcPatternGetInteger)
#define FcStrCmpIgnoreCase (::eng::fontlibs::FontconfigApi().FcStrCmpIgnoreCase)
