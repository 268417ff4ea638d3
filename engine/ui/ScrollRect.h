// ScrollRect: drags its content inside a viewport (this object's rectangle when none is set), clamped
// to the content's bounds, with inertia after the drag ends. `onBeginDrag` runs when a drag starts
// (something else sliding the content stops then).
#pragma once

#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class ScrollRect : public Behaviour, public IDragHandler {
    ENG_COMPONENT(ScrollRect, Behaviour)
public:
    static void Reflect(TypeBuilder<ScrollRect> &t);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    BoundAction onBeginDrag;

    /// 0..1 across the scrollable range (0 = left / bottom).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 inPosition);

    void OnBeginDrag(const PointerEventData &inEvent) override;
    void OnDrag(const PointerEventData &inEvent) override;
    void OnEndDrag(const PointerEventData &inEvent) override;
    void LateUpdate() override;

private:
    void Clamp();
    Vec2 mVelocity;
    bool mDragging = false;
};

} // namespace eng
