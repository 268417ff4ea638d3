// RectTransform: the layout rectangle of a UI object, relative to its parent's rectangle.
//
// Anchors (0..1 of the parent's size) pin the rectangle's corners to the parent; `anchoredPosition`
// moves the pivot away from the anchor reference point; `sizeDelta` is the size beyond the anchors'
// span. UI coordinates are canvas units (the canvas reference resolution, 1280 x 720 unless set),
// origin at the bottom left, y up, like pointer positions. The object's Transform still carries the
// local scale and z rotation the drawing applies about the pivot (tweens scale UI that way).
//
// `rect()` is the laid-out rectangle in canvas units, refreshed by the UI system each frame and on
// demand (ForceLayout) after changes in the same frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool Contains(Vec2 inPoint) const {
        return inPoint.x >= x && inPoint.x <= x + width && inPoint.y >= y && inPoint.y <= y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const CanvasRect &) const = default;
};

class Canvas;

class RectTransform : public Component {
    ENG_COMPONENT(RectTransform, Component)
public:
    static void Reflect(TypeBuilder<RectTransform> &t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    /// The laid-out rectangle in canvas units (see the header notes).
    const CanvasRect &rect() const;
    /// The rectangle after this object's and its ancestors' Transform scale (what is drawn and hit).
    CanvasRect ScaledRect() const;
    /// Pivot point in canvas units.
    Vec2 PivotPosition() const;
    /// Recomputes this rectangle from the parent chain now.
    void ForceLayout() const;
    /// The canvas this rectangle is drawn on (nearest Canvas up the hierarchy), or null.
    Canvas *canvas() const;

    void SetSizeWithCurrentAnchors(bool inHorizontal, float inSize);

private:
    friend class UiSystem;
    mutable CanvasRect mRect;
    mutable uint64_t mLayoutFrame = ~0ull;
};

} // namespace eng
