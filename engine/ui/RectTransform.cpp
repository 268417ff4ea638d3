/*
 * Computes UI rectangles from anchors, pivot, offset and size, working up the parent chain to a
 * canvas. rect() gives the unscaled layout, and ScaledRect applies the local scales on top of it.
 * Nothing needs invalidating after a field changes, since each read computes afresh.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"

namespace eng {

ENG_DEFINE_COMPONENT(RectTransform)
void RectTransform::Reflect(TypeBuilder<RectTransform> &t) {
    t.Unique()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

// The search starts at this object, so a canvas finds itself.
Canvas *RectTransform::canvas() const {
    for (Transform *t = transform(); t; t = t->parent())
        if (Canvas *c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

static CanvasRect ParentRect(const RectTransform *inSelf) {
    Transform *p = inSelf->transform()->parent();
    if (p)
        if (auto *prt = p->gameObject()->GetComponent<RectTransform>()) return prt->rect();
    // Without a RectTransform parent, layout falls back to a 1280 x 720 area at the origin.
    return {0, 0, 1280, 720};
}

const CanvasRect &RectTransform::rect() const {
    // Layout is recomputed on every read: trees are small and values change mid-frame (tweens).
    if (auto *c = gameObject()->GetComponent<Canvas>()) {
        // An object with a canvas fills it from the origin; its own anchors and size are ignored.
        Vec2 s = c->size();
        mRect = {0, 0, s.x, s.y};
        return mRect;
    }
    CanvasRect p = ParentRect(this);
    float minX = p.x + anchorMin.x * p.width, maxX = p.x + anchorMax.x * p.width;
    float minY = p.y + anchorMin.y * p.height, maxY = p.y + anchorMax.y * p.height;
    // Example on x: parent width 1000, anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5,
    // anchoredPosition 10. The anchors span 250 to 750, w is 520, px is 510 and the left edge is
    // 250.
    float w = (maxX - minX) + sizeDelta.x;
    float h = (maxY - minY) + sizeDelta.y;
    float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    mRect = {px - pivot.x * w, py - pivot.y * h, w, h};
    // The reference is to a member that the next call on this object overwrites; copy it to keep a
    // value.
    return mRect;
}

void RectTransform::ForceLayout() const { (void)rect(); }

Vec2 RectTransform::PivotPosition() const {
    const CanvasRect &r = rect();
    return {r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

CanvasRect RectTransform::ScaledRect() const {
    CanvasRect r = rect();
    // Scale about each level's pivot, innermost first, as nested transforms do.
    for (Transform *t = transform(); t; t = t->parent()) {
        auto *rt = t->gameObject()->GetComponent<RectTransform>();
        // Scales above the first object without a RectTransform are not applied.
        if (!rt) break;
        Vec3 s = t->localScale();
        if (s.x == 1.0f && s.y == 1.0f) continue;
        Vec2 pv = rt->PivotPosition();
        r = {pv.x + (r.x - pv.x) * s.x, pv.y + (r.y - pv.y) * s.y, r.width * s.x, r.height * s.y};
        // A negative scale mirrors the rectangle; x 100 with width -50 becomes x 50 with width 50.
        if (r.width < 0) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0) {
            r.y += r.height;
            r.height = -r.height;
        }
    }
    return r;
}

// Inverts the size formula in rect(): for 300 wide with anchors 0 and 0.5 in a 1000 wide parent,
// sizeDelta.x becomes -200.
void RectTransform::SetSizeWithCurrentAnchors(bool inHorizontal, float inSize) {
    CanvasRect p = ParentRect(this);
    if (inHorizontal)
        sizeDelta.x = inSize - (anchorMax.x - anchorMin.x) * p.width;
    else
        sizeDelta.y = inSize - (anchorMax.y - anchorMin.y) * p.height;
}

} // namespace eng
