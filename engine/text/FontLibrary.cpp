/*
 * Turns a family name, file path or code point into a loaded FreeType face and a glyph index, then
 * measures or rasterises that glyph. FindFamily asks fontconfig for a file, LoadFile opens it and
 * appends it to one face list, and a FaceId is a position in that list plus one. Resolve walks
 * from the requested face through the fallbacks, and LoadGlyph takes the GlyphRef it returns.
 * Faces, their current sizes, the caches and a conversion bitmap are shared through Impl, so even
 * a measuring call can change state. The constructor must fill the library tables before FreeType
 * or fontconfig is called.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/text/CharClass.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include "engine/text/FontSystemCalls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few hundred bytes while parsing its configuration files in FcInit (inside
// its expat callbacks, nothing we hold). Every program that draws text would fail a leak-checked
// run over it, so LeakSanitizer is told to ignore allocations made inside fontconfig.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace eng {

namespace {

// Indexed by the value of FallbackFont, so the names must stay in the order of that enum.
constexpr std::array<const char *, static_cast<size_t>(FallbackFont::Count)> kFallbackFamilies = {
    "Noto Sans", "Noto Sans Arabic", "Noto Sans CJK SC", "Noto Sans CJK JP", "DejaVu Sans"};

// Light hinting keeps the outlines' proportions (it only snaps vertically), which suits text that is
// scaled with the UI; embedded bitmaps are skipped so every glyph comes out as 8-bit coverage.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// The lower bound also keeps 0 free to mean "no size set yet" in Face::currentSize.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 1024;

const char *ScriptName(Script inScript) {
    switch (inScript) {
    case Script::Common: return "Common";
    case Script::Latin: return "Latin";
    case Script::Greek: return "Greek";
    case Script::Cyrillic: return "Cyrillic";
    case Script::Arabic: return "Arabic";
    case Script::Han: return "Han";
    case Script::Kana: return "Kana";
    case Script::Hangul: return "Hangul";
    }
    return "?";
}

// These names are aliases that a matched font does not list among its own families, so MatchFamily
// skips its name check for them. The comparison is case-sensitive: "Serif" counts as an ordinary
// family.
bool IsGenericFamily(std::string_view inFamily) {
    return inFamily == "sans-serif" || inFamily == "sans" || inFamily == "serif" || inFamily == "monospace";
}

} // namespace

// Faces are only ever appended, never removed or reordered, which is what keeps a FaceId valid.
// Pointers into the vector are weaker: loading another face can move its elements.
struct FontLibrary::Impl {
    struct Face {
        FT_Face ft = nullptr;
        std::string family;
        std::string path;
        int index = 0;
        int currentSize = 0;
    };

    FT_Library ft = nullptr;
    bool useSystemFonts = true;
    std::vector<Face> faces;
    std::array<FaceId, static_cast<size_t>(FallbackFont::Count)> fallbacks{};
    // Tells "not looked up yet" from "looked up and not found", since both leave an invalid id in
    // fallbacks.
    std::array<bool, static_cast<size_t>(FallbackFont::Count)> fallbackLooked{};
    std::unordered_map<uint64_t, GlyphRef> resolved;
    std::unordered_map<std::string, FaceId> families; // every family asked for, found or not
    std::unordered_set<std::string> loggedFamilies;
    uint32_t loggedScripts = 0;
    // Scratch target for LoadGlyph's pixel conversion, reused by every face, so each conversion
    // overwrites the one before.
    FT_Bitmap converted{};

    // Maps the 1-based id to its slot: id 1 is faces[0], and 0 or an id past the end gives null.
    // Fetch the pointer again after anything that may load a face.
    Face *Get(FaceId inId) {
        if (!inId.IsValid() || inId.value > faces.size()) return nullptr;
        return &faces[inId.value - 1];
    }
    const Face *Get(FaceId inId) const {
        if (!inId.IsValid() || inId.value > faces.size()) return nullptr;
        return &faces[inId.value - 1];
    }

    // FreeType keeps one active size per face, and metrics, kerning and glyph loads all use it, so
    // callers set it first. Repeated requests for the same size skip the FreeType call. Sizes are
    // clamped: a request for 0 becomes 1, and 5000 becomes 1024.
    bool SetSize(Face &ioFace, int inPixelSize) {
        const int size = std::clamp(inPixelSize, kMinPixelSize, kMaxPixelSize);
        if (ioFace.currentSize == size) return true;
        if (FT_Set_Pixel_Sizes(ioFace.ft, 0, static_cast<FT_UInt>(size)) != 0) return false;
        ioFace.currentSize = size;
        return true;
    }

    // The set holds family names and file paths alike, and the reason is not part of the key: a
    // second failure of the same name stays silent even if its cause differs.
    void LogFamilyOnce(std::string_view inFamily, std::string_view inWhy) {
        if (loggedFamilies.emplace(inFamily).second) Log::Warning("Font '{}' {}", inFamily, inWhy);
    }
};

FontLibrary::FontLibrary(const FontLibraryDesc &inDesc) : mImpl(std::make_unique<Impl>()) {
    mImpl->useSystemFonts = inDesc.useSystemFonts;
    std::string why;
    if (!fontlibs::LoadFreeType(&why)) {
        // No call into FreeType below this: every face look-up checks `ft` first.
        Log::Error("{}: text will be drawn as boxes", why);
        // Stops FindFamily before it reaches fontconfig, whose table has not been loaded on this
        // path.
        mImpl->useSystemFonts = false;
        return;
    }
    if (FT_Init_FreeType(&mImpl->ft) != 0) {
        mImpl->ft = nullptr;
        Log::Error("FreeType failed to start: text will be drawn as boxes");
    }
    // Only resets the struct and needs no library handle, so it may run even when FreeType failed
    // to start.
    FT_Bitmap_Init(&mImpl->converted);
    // FcInit reads the configuration once per process; later calls are cheap. FcFini is never called:
    // other parts of the process may share fontconfig's global state.
    if (mImpl->useSystemFonts && !fontlibs::LoadFontconfig(&why)) {
        Log::Error("{}: only fonts loaded from files are available", why);
        mImpl->useSystemFonts = false;
    } else if (mImpl->useSystemFonts && !FcInit()) {
        // FcInit is called only after its table was filled, because a failed load takes the branch
        // above.
        Log::Error("Font configuration failed to load: only fonts loaded from files are available");
        mImpl->useSystemFonts = false;
    }
}

FontLibrary::~FontLibrary() {
    // A null handle means no face was ever opened. Otherwise the bitmap and the faces go before
    // the library, which they need to release their memory.
    if (mImpl->ft) {
        FT_Bitmap_Done(mImpl->ft, &mImpl->converted);
        for (auto &face : mImpl->faces) FT_Done_Face(face.ft);
        FT_Done_FreeType(mImpl->ft);
    }
}

FaceId FontLibrary::LoadFile(const std::string &inPath, int inFaceIndex) {
    // The path is compared as text, so two spellings of one file count as two faces.
    for (size_t i = 0; i < mImpl->faces.size(); ++i)
        if (mImpl->faces[i].path == inPath && mImpl->faces[i].index == inFaceIndex)
            return FaceId{static_cast<uint16_t>(i + 1)};
    // Ids are 16-bit and start at 1, so 0xFFFF faces is the most that can be numbered.
    if (!mImpl->ft || mImpl->faces.size() >= 0xFFFF) return {};
    FT_Face ft = nullptr;
    if (FT_New_Face(mImpl->ft, inPath.c_str(), inFaceIndex, &ft) != 0) {
        mImpl->LogFamilyOnce(inPath, fmt::format("(face {}) could not be opened as a font", inFaceIndex));
        return {};
    }
    if (!ft->charmap) {
        // No Unicode map: nothing could be looked up in it.
        FT_Done_Face(ft);
        mImpl->LogFamilyOnce(inPath, "has no Unicode character map");
        return {};
    }
    Impl::Face face;
    face.ft = ft;
    face.family = ft->family_name ? ft->family_name : "";
    face.path = inPath;
    face.index = inFaceIndex;
    mImpl->faces.push_back(std::move(face));
    // The size after the push is the index of the new face plus one, which is its id.
    return FaceId{static_cast<uint16_t>(mImpl->faces.size())};
}

FaceId FontLibrary::FindFamily(std::string_view inFamily) {
    if (!mImpl->useSystemFonts) {
        mImpl->LogFamilyOnce(inFamily, "is not available: system fonts are off");
        return {};
    }
    const std::string family(inFamily);
    // Misses are stored as invalid ids too, so fontconfig is searched once per family name
    // whatever the outcome.
    if (auto it = mImpl->families.find(family); it != mImpl->families.end()) return it->second;
    FaceId id = MatchFamily(family);
    mImpl->families.emplace(family, id);
    return id;
}

FaceId FontLibrary::MatchFamily(const std::string &inFamily) {
    const std::string &family = inFamily;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects a pattern that has been through both substitutions: first the
    // configuration's rules and aliases, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        mImpl->LogFamilyOnce(inFamily, "is not installed");
        return {};
    }

    // fontconfig always answers with its nearest font (DejaVu Sans for anything unknown), so check
    // that the family asked for is among the names of the match.
    bool familyMatches = IsGenericFamily(inFamily);
    FcChar8 *name = nullptr;
    // A font can carry several family names, for instance in different languages, so each is
    // compared, ignoring case, until one fits or the list ends.
    for (int n = 0; !familyMatches && FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n)
        familyMatches = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8 *>(family.c_str())) == 0;

    FcChar8 *file = nullptr;
    int index = 0;
    FaceId id;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The index picks the face within a collection file; it stays 0 if the pattern has none.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        id = LoadFile(reinterpret_cast<const char *>(file), index);
        // The face takes the name it was asked for by. LoadFile returns the same face for the same
        // file and index, so a later request under another name replaces this one.
        if (auto *face = mImpl->Get(id)) face->family = family;
    } else {
        mImpl->LogFamilyOnce(inFamily, "is not installed");
    }
    // The file and name strings belong to the match, so it is released only after LoadFile has
    // copied the path.
    FcPatternDestroy(match);
    return id;
}

FaceId FontLibrary::Fallback(FallbackFont inWhich) {
    const auto slot = static_cast<size_t>(inWhich);
    if (slot >= kFallbackFamilies.size()) return {};
    if (!mImpl->fallbackLooked[slot]) {
        // Marked before the search, so a missing font is not searched for again. With system fonts
        // off the slot just stays invalid, without a log line.
        mImpl->fallbackLooked[slot] = true;
        if (mImpl->useSystemFonts) mImpl->fallbacks[slot] = FindFamily(kFallbackFamilies[slot]);
    }
    return mImpl->fallbacks[slot];
}

bool FontLibrary::HasGlyph(FaceId inFace, char32_t inCode) {
    auto *face = mImpl->Get(inFace);
    return face && FT_Get_Char_Index(face->ft, inCode) != 0;
}

GlyphRef FontLibrary::Resolve(FaceId inRequested, char32_t inCode, HanVariant inHan) {
    // Packs the three inputs into separate bits: face in 0-15, variant in 16, code point in 17-37.
    // Face 1, Japanese, U+4E00 gives 0x9C010001.
    const uint64_t key = uint64_t(inRequested.value) | (uint64_t(inHan) << 16) | (uint64_t(inCode & 0x1FFFFF) << 17);
    if (auto it = mImpl->resolved.find(key); it != mImpl->resolved.end()) return it->second;

    using F = FallbackFont;
    const Script script = CharClass::ScriptOf(inCode);
    // Kana takes the Japanese face first even when the variant asked for is Chinese.
    const bool japanese = inHan == HanVariant::Japanese || script == Script::Kana;
    const F cjkFirst = japanese ? F::NotoSansCjkJp : F::NotoSansCjkSc;
    const F cjkSecond = japanese ? F::NotoSansCjkSc : F::NotoSansCjkJp;

    // Script fonts first, then everything else, so a stray symbol still finds some face.
    std::array<F, 8> chain{};
    size_t count = 0;
    // Adds a font only if it is not in the chain yet, so the general list below can name all five
    // without trying one twice. Chinese Han gives CJK SC, CJK JP, Noto Sans, DejaVu Sans, Noto
    // Sans Arabic. At most five entries result, within the array's eight.
    auto add = [&](F f) {
        if (std::find(chain.begin(), chain.begin() + count, f) == chain.begin() + count) chain[count++] = f;
    };
    switch (script) {
    case Script::Arabic: add(F::NotoSansArabic); break;
    case Script::Han:
    case Script::Kana:
    case Script::Hangul: add(cjkFirst); add(cjkSecond); break;
    default: add(F::NotoSans); break;
    }
    add(F::NotoSans);
    add(F::DejaVuSans);
    add(F::NotoSansArabic);
    add(cjkFirst);
    add(cjkSecond);

    GlyphRef found;
    FaceId firstFace;
    // Also remembers the first usable face, whether or not it has the glyph; that is the requested
    // face when its id is valid. FreeType returns index 0 for a code point the face does not map.
    auto tryFace = [&](FaceId inFace) {
        auto *face = mImpl->Get(inFace);
        if (!face) return false;
        if (!firstFace.IsValid()) firstFace = inFace;
        if (const FT_UInt glyph = FT_Get_Char_Index(face->ft, inCode)) {
            found = GlyphRef{inFace, glyph};
            return true;
        }
        return false;
    };
    bool ok = tryFace(inRequested);
    // Fallback runs only when its turn comes, so a glyph found early never loads the fonts further
    // down the chain.
    for (size_t i = 0; !ok && i < count; ++i) ok = tryFace(Fallback(chain[i]));
    if (!ok) {
        // Glyph 0 of a real face is its missing-glyph box, drawn in the style of the text.
        found = GlyphRef{firstFace, 0};
        // One bit per script: Han has the value 5, so its bit is 0x20.
        const uint32_t bit = 1u << static_cast<uint32_t>(script);
        if (!(mImpl->loggedScripts & bit)) {
            mImpl->loggedScripts |= bit;
            Log::Warning("No font has U+{:04X} ({} script); drawing a box", static_cast<uint32_t>(inCode),
                         ScriptName(script));
        }
    }
    // Boxes are cached as well, which skips the whole chain for a character that no face has.
    mImpl->resolved.emplace(key, found);
    return found;
}

// The view points into the face's own string, so copy it if it must outlive a later face load.
std::string_view FontLibrary::FamilyName(FaceId inFace) const {
    const auto *face = mImpl->Get(inFace);
    return face ? std::string_view(face->family) : std::string_view();
}

std::string_view FontLibrary::FilePath(FaceId inFace) const {
    const auto *face = mImpl->Get(inFace);
    return face ? std::string_view(face->path) : std::string_view();
}

int FontLibrary::FaceIndex(FaceId inFace) const {
    const auto *face = mImpl->Get(inFace);
    return face ? face->index : 0;
}

FaceMetrics FontLibrary::Metrics(FaceId inFace, int inPixelSize) {
    auto *face = mImpl->Get(inFace);
    if (!face || !mImpl->SetSize(*face, inPixelSize)) {
        // The box glyph's proportions: a line as tall as the size, three quarters above the baseline.
        const float size = static_cast<float>(std::clamp(inPixelSize, kMinPixelSize, kMaxPixelSize));
        return {size * 0.75f, size * 0.25f, size * 1.2f};
    }
    // FreeType gives these in 1/64 pixel, with the descender negative below the baseline: 960 and
    // -320 become 15 and 5.
    const FT_Size_Metrics &m = face->ft->size->metrics;
    FaceMetrics out;
    out.ascender = static_cast<float>(m.ascender) / 64.0f;
    out.descender = static_cast<float>(-m.descender) / 64.0f;
    // Some fonts state a height smaller than their extents; with 15 up, 5 down and a height of 18,
    // the line is 20, so neighbouring lines do not overlap.
    out.lineHeight = std::max(static_cast<float>(m.height) / 64.0f, out.ascender + out.descender);
    return out;
}

bool FontLibrary::HasKerning(FaceId inFace) const {
    const auto *face = mImpl->Get(inFace);
    return face && FT_HAS_KERNING(face->ft);
}

float FontLibrary::Kerning(FaceId inFace, int inPixelSize, uint32_t inLeftGlyph, uint32_t inRightGlyph) {
    auto *face = mImpl->Get(inFace);
    // Kerning is scaled to the active size, so the size is set first; faces without a kern table
    // skip that.
    if (!face || !FT_HAS_KERNING(face->ft) || !mImpl->SetSize(*face, inPixelSize)) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(face->ft, inLeftGlyph, inRightGlyph, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

bool FontLibrary::LoadGlyph(GlyphRef inGlyph, int inPixelSize, bool inRender, RasterGlyph &outGlyph) {
    outGlyph = RasterGlyph{};
    auto *face = mImpl->Get(inGlyph.face);
    if (!face || !mImpl->SetSize(*face, inPixelSize)) return false;
    if (FT_Load_Glyph(face->ft, inGlyph.glyph, kLoadFlags) != 0) return false;
    FT_GlyphSlot slot = face->ft->glyph;
    outGlyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (!inRender) {
        // The outline's pixel box, as the renderer will round it (to within a pixel).
        const FT_Glyph_Metrics &m = slot->metrics;
        // Rounds outwards so the box covers every touched pixel. A bearing of -20 and a width of
        // 700 (in 1/64 pixel) run from -0.31 to 10.63, giving left -1, right 11 and a width of 12.
        const auto left = static_cast<int>(std::floor(static_cast<float>(m.horiBearingX) / 64.0f));
        const auto right = static_cast<int>(std::ceil(static_cast<float>(m.horiBearingX + m.width) / 64.0f));
        const auto top = static_cast<int>(std::ceil(static_cast<float>(m.horiBearingY) / 64.0f));
        const auto bottom = static_cast<int>(std::floor(static_cast<float>(m.horiBearingY - m.height) / 64.0f));
        outGlyph.bearingX = left;
        outGlyph.bearingY = top;
        // An empty glyph such as a space must stay 0 wide: rounding a bearing of 32 outwards would
        // otherwise give one pixel.
        outGlyph.width = m.width > 0 ? right - left : 0;
        outGlyph.height = m.height > 0 ? top - bottom : 0;
        return true;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;

    const FT_Bitmap *bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY || bitmap->pitch < 0) {
        // Anything but top-down 8-bit coverage is converted (1-bit fonts, bottom-up bitmaps).
        if (FT_Bitmap_Convert(mImpl->ft, bitmap, &mImpl->converted, 1) != 0) return false;
        FT_Bitmap &conv = mImpl->converted;
        if (conv.num_grays > 1 && conv.num_grays < 256) {
            // Converted pixels hold grey levels rather than full coverage, so they are stretched
            // to 0-255: 2 levels scale by 255, 4 by 85, 16 by 17. The check above also rules out a
            // division by zero.
            const unsigned scale = 255u / (conv.num_grays - 1);
            for (unsigned y = 0; y < conv.rows; ++y)
                for (unsigned x = 0; x < conv.width; ++x) {
                    uint8_t &v = conv.buffer[y * static_cast<unsigned>(conv.pitch) + x];
                    v = static_cast<uint8_t>(std::min(255u, v * scale));
                }
            conv.num_grays = 256;
        }
        bitmap = &conv;
    }
    outGlyph.width = static_cast<int>(bitmap->width);
    outGlyph.height = static_cast<int>(bitmap->rows);
    outGlyph.pitch = bitmap->pitch;
    // Not a copy: this points into the face's glyph slot or the shared conversion bitmap, and a
    // later load reuses both.
    outGlyph.pixels = bitmap->buffer;
    outGlyph.bearingX = slot->bitmap_left;
    outGlyph.bearingY = slot->bitmap_top;
    return true;
}

} // namespace eng
