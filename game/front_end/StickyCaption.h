// StickyCaption: the caption of one section of a scrolled strip (a world's "AIRPORT  ·  LEVELS 1-8"
// over its levels), kept readable as a list's sticky section header. The caption is a child of the
// strip, authored at its section's start. While the section starts left of the `viewport`, the caption
// is drawn at the viewport's left edge instead, but never past the end of its `section`: near that end
// it leaves with it, so it never covers the next section's caption. With the section's start in view
// the caption is where it was authored.
//
// The caption's own rectangle is its width here: it must be about as wide as its text, or it leaves
// too early (wider) or overlaps the next section (narrower). It runs in LateUpdate, after the strip
// was moved by a drag, its inertia or the level selection's slide (the scroll view is the strip's
// parent, so its LateUpdate comes first).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class StickyCaption : public eng::Behaviour {
    ENG_COMPONENT(StickyCaption, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<StickyCaption> &t);

    /// The section the caption heads (its colour band): its left and right ends in the strip.
    eng::Ref<eng::RectTransform> section;
    /// The scroll view's rectangle, which masks the strip.
    eng::Ref<eng::RectTransform> viewport;

    /// How far right of where it was authored a caption goes, in canvas units: to the view's left
    /// edge while its section starts left of it, at most to its section's right end less its width.
    static float Shift(float inAuthoredLeft, float inCaptionWidth, float inSectionRight, float inViewLeft);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    /// The caption's authored anchored x, taken when first enabled.
    float mAuthoredX = 0.0f;
    bool mHaveAuthored = false;
};
