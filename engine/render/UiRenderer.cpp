// Reads the widget tree. This file sees engine/ui's types and the painter only: the renderer's own
// pixel rectangle type shares a name with the UI's layout rectangle, so the two never meet in one
// translation unit.
#include "engine/render/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

// Alpha is multiplied too, but DrawImage and DrawText both replace that result with drawnAlpha()
// times the tint's alpha.
Color Multiply(const Color &a, const Color &b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The state of one DrawCanvases call. The painter and screenHeight hold for the whole call, the
// stats add up over all canvases, and pixelsPerUnit and tints must be set for a canvas before
// Visit starts on its root.
struct Walk {
    UiPainter &painter;
    UiRendererStats stats;
    float pixelsPerUnit = 1.0f;  // framebuffer pixels per canvas unit
    float screenHeight = 0.0f;   // framebuffer pixels
    // Graphics are compared by address only, never dereferenced. The list is rebuilt for each
    // canvas drawn.
    std::vector<std::pair<const Graphic *, Color>> tints;
    Canvas *canvas = nullptr;

    // The flip needs the rectangle's top edge, hence y + height. With a screenHeight of 1080 and 2
    // pixels per unit, y 10 and height 50 give a top of 1080 - 60 * 2 = 960 and a height of 100,
    // so the bottom lands at 1060, 20 pixels above the screen's edge.
    PixelBox ToPixels(const CanvasRect &r) const {
        return {r.x * pixelsPerUnit, screenHeight - (r.y + r.height) * pixelsPerUnit, r.width * pixelsPerUnit,
                r.height * pixelsPerUnit};
    }

    // A linear search in which the first entry wins when several selectables target the same
    // graphic. White is the neutral factor, so an untargeted graphic keeps its own colour.
    Color TintFor(const Graphic *inGraphic) const {
        for (auto &[g, c] : tints)
            if (g == inGraphic) return c;
        return Color::White();
    }

    void DrawImage(const Image &inImage, const RectTransform &inRect) {
        const CanvasRect r = inRect.ScaledRect();
        if (r.width <= 0 || r.height <= 0) return;
        Color c = Multiply(inImage.color, TintFor(&inImage));
        c.a = inImage.drawnAlpha() * TintFor(&inImage).a;
        if (c.a <= 0.0f) return;
        // Counted only past the early returns, so empty rectangles and fully transparent images
        // are not in the stats.
        ++stats.images;
        const PixelBox box = ToPixels(r);
        if (inImage.type == ImageType::Filled) {
            UiFill f;
            f.amount = inImage.fillAmount;
            f.origin = inImage.fillOrigin;
            f.clockwise = inImage.fillClockwise;
            f.kind = inImage.fillMethod == FillMethod::Horizontal ? UiFillKind::Horizontal
                     : inImage.fillMethod == FillMethod::Vertical ? UiFillKind::Vertical
                                                                  : UiFillKind::Radial;
            painter.FilledPicture(box, inImage.sprite.path, c, f);
        } else {
            painter.Picture(box, inImage.sprite.path, c, inImage.preserveAspect);
        }
    }

    void DrawText(const Text &inText, const RectTransform &inRect) {
        if (inText.text.empty()) return;
        const CanvasRect laid = inRect.rect();
        const CanvasRect r = inRect.ScaledRect();
        // The check on laid.height also protects the division that gives the text scale below.
        if (r.width <= 0 || r.height <= 0 || laid.height <= 0) return;
        Color c = Multiply(inText.color, TintFor(&inText));
        c.a = inText.drawnAlpha() * TintFor(&inText).a;
        if (c.a <= 0.0f) return;
        // A scaled-up label (a tween's pulse) grows its letters with its box.
        const float scale = pixelsPerUnit * (r.height / laid.height);
        UiTextStyle s;
        s.family = inText.font.path;
        // With fontSize 24, 1.5 pixels per unit and a box laid out 40 high but scaled to 50, scale
        // is 1.5 * 1.25 = 1.875 and the letters are 45 pixels. The floor of 1 keeps tiny labels
        // from rounding to size 0.
        s.pixelSize = std::max(1, int(std::lround(float(inText.fontSize) * scale)));
        // The alignment value is read as row * 3 + column, so the enum's order matters: 5 gives
        // column 2 (right) and row 1 (middle).
        const int a = int(inText.alignment);
        s.horizontal = a % 3;
        s.vertical = a / 3;
        s.wrap = inText.wrap;
        s.lineSpacing = inText.lineSpacing;
        s.bestFit = inText.bestFit;
        // Under best fit, maxSize takes the place of fontSize as the starting size; both limits
        // are scaled like an ordinary font size.
        if (inText.bestFit) {
            s.pixelSize = std::max(1, int(std::lround(float(inText.maxSize) * scale)));
            s.minPixelSize = std::max(1, int(std::lround(float(inText.minSize) * scale)));
        }
        s.alignByGeometry = inText.alignByGeometry;
        s.bold = inText.bold;
        s.color = c;
        ++stats.texts;
        painter.Text(ToPixels(r), inText.text, s);
    }

    // Draws the object's own graphics first, then its children on top. An inactive object ends the
    // walk for its whole subtree.
    void Visit(GameObject *inObject, bool inIsRoot) {
        if (!inObject->activeInHierarchy()) return;
        // The root carries a Canvas itself, so without inIsRoot the walk would stop here at once
        // and draw nothing.
        if (!inIsRoot && inObject->GetComponent<Canvas>()) return;  // drawn in its own turn
        auto *rt = inObject->GetComponent<RectTransform>();
        // An object without a RectTransform draws nothing and cannot clip, but its children are
        // still visited.
        if (rt) {
            for (const auto &comp : inObject->Components()) {
                if (!comp->isActiveAndEnabled()) continue;
                const TypeInfo &type = comp->GetType();
                if (type.IsA(Image::StaticType()))
                    DrawImage(static_cast<const Image &>(*comp), *rt);
                else if (type.IsA(Text::StaticType()))
                    DrawText(static_cast<const Text &>(*comp), *rt);
            }
        }
        // The clip is pushed after the object's own graphics, so a mask limits its children and
        // not its own image. The flag makes sure that PopClip matches a push made here.
        bool clipped = false;
        if (rt) {
            if (auto *mask = inObject->GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
                painter.PushClip(ToPixels(rt->ScaledRect()));
                clipped = true;
                ++stats.masks;
            }
        }
        for (Transform *child : inObject->transform()->children()) Visit(child->gameObject(), false);
        if (clipped) painter.PopClip();
    }
};

} // namespace

UiRendererStats UiRenderer::DrawCanvases(UiPainter &ioPainter) {
    // The walk's lists live across frames so a steady frame allocates nothing (main thread only).
    static std::vector<std::pair<const Graphic *, Color>> sTints;
    static std::vector<Canvas *> sCanvases;
    static std::vector<Selectable *> sSelectables;
    // Moving the list in carries its capacity along; both exits move it back, or the next frame
    // would have to allocate again.
    Walk w{ioPainter, {}, 1.0f, ioPainter.Height(), std::move(sTints), nullptr};
    UiSystem *ui = UiSystem::Current();
    if (!ui) {
        sTints = std::move(w.tints);
        return w.stats;
    }
    // Canvas units are laid out against the input's screen size; the framebuffer may differ (a
    // screenshot of another size), so scale by the ratio too.
    const float screenH = float(std::max(1, Screen::height()));
    std::vector<Selectable *> &selectables = sSelectables;
    ui->SortedCanvases(sCanvases);
    for (Canvas *c : sCanvases) {
        if (!c->isActiveAndEnabled()) continue;
        ++w.stats.canvases;
        w.canvas = c;
        // With a scaleFactor of 1.5, a framebuffer 2160 high and a screen 1080 high, one canvas
        // unit covers 1.5 * 2 = 3 pixels.
        w.pixelsPerUnit = c->scaleFactor() * (ioPainter.Height() / screenH);
        // The tints must be complete before Visit, because a selectable may target a graphic that
        // is drawn earlier than itself.
        w.tints.clear();
        selectables.clear();
        c->gameObject()->GetComponentsInChildren(selectables);
        for (Selectable *s : selectables)
            if (const Graphic *g = s->targetGraphic.Get()) w.tints.emplace_back(g, s->CurrentTint());
        w.Visit(c->gameObject(), true);
    }
    sTints = std::move(w.tints);
    return w.stats;
}

// Commands are drawn in list order, so later ones cover earlier ones. Rectangles are only scaled
// by k, with no y flip. The result is the length of the command list.
uint32_t UiRenderer::DrawImmediate(UiPainter &ioPainter) {
    const auto &commands = GUI::Commands();
    const float screenH = float(std::max(1, Screen::height()));
    const float k = ioPainter.Height() / screenH;
    for (const GuiCommand &cmd : commands) {
        const PixelBox box{cmd.rect.x * k, cmd.rect.y * k, cmd.rect.width * k, cmd.rect.height * k};
        UiTextStyle s;
        s.pixelSize = std::max(1, int(std::lround(float(cmd.fontSize) * k)));
        s.color = cmd.color;
        s.wrap = true;
        // The corner radius follows the shorter side: a 200 by 50 box gets 9 pixels.
        const float radius = std::min(box.width, box.height) * 0.18f;
        switch (cmd.kind) {
        case GuiCommand::Kind::Box:
            // The panel takes only the alpha of cmd.color; its red, green and blue go to the text
            // alone.
            ioPainter.RoundedBox(box, radius, {0.05f, 0.06f, 0.09f, 0.72f * cmd.color.a});
            s.horizontal = 1;
            s.vertical = 0;
            // The inset is in framebuffer pixels: a 100 by 30 box leaves 88 by 22 for the text.
            ioPainter.Text({box.x + 6, box.y + 4, box.width - 12, box.height - 8}, cmd.text, s);
            break;
        case GuiCommand::Kind::Label:
            ioPainter.Text(box, cmd.text, s);
            break;
        case GuiCommand::Kind::Button: {
            const Color face = cmd.pressed ? Color{0.32f, 0.36f, 0.44f, 0.95f * cmd.color.a}
                                           : Color{0.14f, 0.16f, 0.22f, 0.88f * cmd.color.a};
            ioPainter.RoundedBox(box, radius, face);
            s.horizontal = 1;
            s.vertical = 1;
            ioPainter.Text(box, cmd.text, s);
            break;
        }
        case GuiCommand::Kind::Texture:
            ioPainter.Picture(box, cmd.sprite, cmd.color);
            break;
        }
    }
    return uint32_t(commands.size());
}

} // namespace eng
