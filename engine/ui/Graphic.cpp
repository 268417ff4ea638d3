/*
 * Checks sprite references, names enum values for reflection and runs the alpha cross-fade that
 * Image and Text inherit. CrossFadeAlpha records the start, target and duration, then Update moves
 * the multiplier a step per call until the target is reached. The EnumNames specialisations stand
 * ahead of the Reflect functions that register fields of those types, since C++ requires a
 * specialisation to be declared before its first use.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <array>
#include <span>

namespace eng {

bool SpriteRef::Resolve(std::string *outError) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Generated sprites have no content file to look up.
    if (path.rfind("builtin:", 0) == 0) return true;
    if (Content::Exists(path)) return true;
    // The message is optional: a null outError still gets the false result.
    if (outError) *outError = "file not found";
    return false;
}

template <> struct EnumNames<ImageType> {
    static std::span<const std::pair<const char *, ImageType>> Get() {
        // Static storage keeps the table alive after the return; the span only points at it.
        static const std::pair<const char *, ImageType> k[] = {
            {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}};
        return k;
    }
};
template <> struct EnumNames<FillMethod> {
    static std::span<const std::pair<const char *, FillMethod>> Get() {
        static const std::pair<const char *, FillMethod> k[] = {{"Horizontal", FillMethod::Horizontal},
                                                                {"Vertical", FillMethod::Vertical},
                                                                {"Radial90", FillMethod::Radial90},
                                                                {"Radial180", FillMethod::Radial180},
                                                                {"Radial360", FillMethod::Radial360}};
        return k;
    }
};
template <> struct EnumNames<TextAnchor> {
    static std::span<const std::pair<const char *, TextAnchor>> Get() {
        static const std::pair<const char *, TextAnchor> k[] = {
            {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},   {"UpperRight", TextAnchor::UpperRight},
            {"MiddleLeft", TextAnchor::MiddleLeft},   {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},   {"LowerRight", TextAnchor::LowerRight}};
        return k;
    }
};

ENG_DEFINE_COMPONENT(Graphic)
void Graphic::Reflect(TypeBuilder<Graphic> &t) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

// Starts from the current multiplier, so a fade that interrupts another carries on from the alpha
// now drawn instead of jumping.
void Graphic::CrossFadeAlpha(float inAlpha, float inDuration, bool inIgnoreTimeScale) {
    mFadeFrom = mFadeAlpha;
    mFadeTo = Clamp01(inAlpha);
    mFadeDuration = std::max(0.0f, inDuration);
    mFadeElapsed = 0.0f;
    mFadeUnscaled = inIgnoreTimeScale;
    mFading = true;
    // A zero or negative duration finishes here. Left to Update, it would divide by zero.
    if (mFadeDuration <= 0.0f) {
        mFadeAlpha = mFadeTo;
        mFading = false;
    }
}

void Graphic::Update() {
    if (!mFading) return;
    mFadeElapsed += mFadeUnscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Example: fading from 1 to 0 over 0.5 s, after 0.125 s t is 0.25 and the multiplier 0.75. The
    // clamp stops a long frame from overshooting the target.
    float t = Clamp01(mFadeElapsed / mFadeDuration);
    mFadeAlpha = Lerp(mFadeFrom, mFadeTo, t);
    if (t >= 1.0f) mFading = false;
}

ENG_DEFINE_COMPONENT(Image)
void Image::Reflect(TypeBuilder<Image> &t) {
    // Scene data refers to these strings, so renaming one breaks data that uses the old name.
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in data
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

ENG_DEFINE_COMPONENT(Text)
void Text::Reflect(TypeBuilder<Text> &t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("bold", &Text::bold)
        .Field("alignByGeometry", &Text::alignByGeometry);
}

} // namespace eng
