// UiSystem: turns the frame's pointer, touch and submit input into UI events, and runs the immediate
// GUI frame. Add it to the Engine in every run that has UI (the headless fixture does too).
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

#include <vector>

namespace eng {

class Canvas;
class Graphic;

class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;
    void AfterInput() override;
    void LateFrame() override;
    void EndFrame() override;

    static UiSystem *Current();
    GameObject *RaycastTopmost(Vec2 inScreenPixels) const;
    /// Every canvas, bottom first (the order they are drawn in).
    std::vector<Canvas *> SortedCanvases() const;
    /// The same into a list the caller keeps (no allocation once it has grown to the canvas count).
    void SortedCanvases(std::vector<Canvas *> &outList) const;
    bool IsPointerOverUi(int inPointerId) const;

    GameObject *selected() const { return mSelected.Get(); }
    void SetSelected(GameObject *inObject) { mSelected = inObject; }

private:
    struct PointerState {
        int id = -1;
        bool down = false;
        PointerEventData data;
        Ref<GameObject> dragTarget;
        Ref<GameObject> hover;
        Vec2 hoverPos;
        bool hoverValid = false;
        bool eligibleForClick = false;
    };
    PointerState &StateFor(int inId);
    void Press(PointerState &ioState, Vec2 inPos);
    void Move(PointerState &ioState, Vec2 inPos);
    void Release(PointerState &ioState, Vec2 inPos);
    void Hover(PointerState &ioState, Vec2 inPos);

    std::vector<PointerState> mPointers;
    mutable std::vector<Canvas *> mCanvasScratch;
    Ref<GameObject> mSelected;
};

} // namespace eng
