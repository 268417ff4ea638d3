// Graphics: the drawable UI widgets (Image, Text) and what they share.
//
// A Graphic has a colour and takes part in pointer hit testing when `raycastTarget` is set. Its drawn
// alpha is colour alpha times a cross-fade multiplier that CrossFadeAlpha animates over time (scaled
// or unscaled), the way UI faders work. Widgets work without a renderer: drawing is a backend that
// reads these fields.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace eng {

/// A picture for an Image: a PNG in content ("ui/coin.png") or a generated one ("builtin:circle").
struct SpriteRef {
    static constexpr const char *kAssetKind = "sprite";
    std::string path;
    bool Resolve(std::string *outError);
    bool IsSet() const { return !path.empty(); }
};

/// A font family name ("Noto Sans"); missing glyphs fall back per script when drawn.
struct FontRef {
    static constexpr const char *kAssetKind = "font";
    std::string path;
    bool Resolve(std::string *) { return true; }
};

class Graphic : public Behaviour {
    ENG_COMPONENT(Graphic, Behaviour)
public:
    static void Reflect(TypeBuilder<Graphic> &t);

    Color color = Color::White();
    bool raycastTarget = true;

    /// Fades the drawn alpha multiplier to `inAlpha` over `inDuration` seconds.
    void CrossFadeAlpha(float inAlpha, float inDuration, bool inIgnoreTimeScale);
    /// Colour alpha times the cross-fade multiplier: what is drawn.
    float drawnAlpha() const { return color.a * mFadeAlpha; }
    float crossFadeAlpha() const { return mFadeAlpha; }

    void Update() override;

private:
    float mFadeAlpha = 1.0f;
    float mFadeFrom = 1.0f, mFadeTo = 1.0f;
    float mFadeDuration = 0.0f, mFadeElapsed = 0.0f;
    bool mFadeUnscaled = true;
    bool mFading = false;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
    ENG_COMPONENT(Image, Graphic)
public:
    static void Reflect(TypeBuilder<Image> &t);

    SpriteRef sprite;
    ImageType type = ImageType::Simple;  ///< "imageType" in scene data
    FillMethod fillMethod = FillMethod::Radial360;
    /// For Radial360: 0 bottom, 1 right, 2 top, 3 left. For Horizontal: 0 left, 1 right.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float inAmount) { fillAmount = Clamp01(inAmount); }
};

/// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
    ENG_COMPONENT(Text, Graphic)
public:
    static void Reflect(TypeBuilder<Text> &t);
    Text() { raycastTarget = false; }

    std::string text;
    FontRef font{"Noto Sans"};
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    bool bold = false;
    /// Vertical placement by the glyphs' actual extents instead of the font's line metrics.
    bool alignByGeometry = false;

    void SetText(std::string_view inText) { text = inText; }
};

} // namespace eng
