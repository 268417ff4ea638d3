// LevelSelectionScroll: when the level panel is shown, slides its strip of level buttons so that the
// highest unlocked level of the chosen mode comes to the reference point `Com1`, over `frames` frame
// updates (not time). A drag on the strip (StartDrag, bound to its scroll view's drag start) stops the
// slide; hiding the panel puts the strip back where it was.
//
// It sits on the same object as level_selection_locking, after it, and takes that component's unlocked
// level objects. A count above 24 slides to level 1. Positions of UI objects are their rectangles'
// pivots in canvas units and the strip moves by its anchored position; other objects use their world
// positions. When the strip is the content of a scroll view, the slide stops where the view would stop
// a drag, so the strip never leaves an empty gap at its end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
}

enum class selectType { HORIZONTAL = 0, VERTICAL = 1 };

class LevelSelectionScroll : public eng::Behaviour {
    ENG_COMPONENT(LevelSelectionScroll, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<LevelSelectionScroll> &t);

    selectType Scroll_Type = selectType::HORIZONTAL;
    float frames = 20.0f;
    eng::Ref<eng::GameObject> Com1;
    eng::Ref<eng::GameObject> panel;
    bool start = false;
    int UnLocked_Level = 0;
    float distance = 0.0f;
    float time_Fac = 0.1f;
    std::vector<eng::Ref<eng::GameObject>> Levels_Unlocked;
    eng::Vec3 OriginalPos_PanelObj, InitalPos, DestPos;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void StartDrag();
    float DistanceX(eng::GameObject *A, eng::GameObject *B) const;

private:
    eng::Vec3 PositionOf(eng::GameObject *inObject) const;
    void PlaceStrip(const eng::Vec3 &inPosition);
    /// Keeps a destination of the strip within what its scroll view allows (when it is one's content).
    eng::Vec3 WithinScrollView(const eng::Vec3 &inDestination) const;
};
