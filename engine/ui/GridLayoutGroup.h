// GridLayoutGroup: lays its active children out in a grid of equal cells, in child order, row by
// row from the top left of its own rectangle: `columns` cells per row, each `cellSize`, `spacing`
// apart, inset by `padding` (left, top). Children are made top-left anchored and sized to the cell;
// what else they hold (their children, their components) is untouched. A child switched off leaves
// no gap. The arrangement is refreshed when the group is enabled and in every late update (so
// children added at run time, such as generated buttons, take their cells before the UI is laid out).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class GridLayoutGroup : public Behaviour {
    ENG_COMPONENT(GridLayoutGroup, Behaviour)
public:
    static void Reflect(TypeBuilder<GridLayoutGroup> &t);

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    /// Left and top inset.
    Vec2 padding{0, 0};
    int columns = 4;

    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    /// Places the children now.
    void Arrange();
};

} // namespace eng
