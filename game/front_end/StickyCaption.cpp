#include "game/front_end/StickyCaption.h"

#include "engine/core/Reflection.h"

#include <algorithm>

using namespace eng;

ENG_DEFINE_COMPONENT(StickyCaption)
void StickyCaption::Reflect(TypeBuilder<StickyCaption> &t) {
    t.Field("section", &StickyCaption::section).Field("viewport", &StickyCaption::viewport);
}

float StickyCaption::Shift(float inAuthoredLeft, float inCaptionWidth, float inSectionRight, float inViewLeft) {
    // A caption wider than what is left of its section stays authored: it is pushed out, not in.
    const float left = std::min(inViewLeft, inSectionRight - inCaptionWidth);
    return std::max(0.0f, left - inAuthoredLeft);
}

void StickyCaption::OnEnable() {
    if (mHaveAuthored) return;
    if (auto *rt = GetComponent<RectTransform>()) {
        mAuthoredX = rt->anchoredPosition.x;
        mHaveAuthored = true;
    }
}

void StickyCaption::LateUpdate() {
    auto *rt = GetComponent<RectTransform>();
    const RectTransform *band = section.Get(), *view = viewport.Get();
    if (!rt || !band || !view || !mHaveAuthored) return;
    // Rectangles are laid out on every read, so these see this frame's strip position.
    const CanvasRect sr = band->rect(), vr = view->rect();
    const CanvasRect cr = rt->rect();
    const float authoredLeft = cr.x - (rt->anchoredPosition.x - mAuthoredX);
    rt->anchoredPosition.x = mAuthoredX + Shift(authoredLeft, cr.width, sr.x + sr.width, vr.x);
}

void StickyCaption::OnDisable() {
    // The strip goes back to its start when the panel closes; so does the caption.
    if (auto *rt = GetComponent<RectTransform>(); rt && mHaveAuthored) rt->anchoredPosition.x = mAuthoredX;
}
