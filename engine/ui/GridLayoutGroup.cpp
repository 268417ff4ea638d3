/*
 * Places each active RectTransform child in a cell by its running index, overwriting its anchors,
 * pivot, size and position on every call.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_DEFINE_COMPONENT(GridLayoutGroup)

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup> &t) {
    t.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("padding", &GridLayoutGroup::padding)
        .Field("columns", &GridLayoutGroup::columns)
        .Op("Arrange", &GridLayoutGroup::Arrange);
}

void GridLayoutGroup::Arrange() {
    // Zero or negative columns become one, which keeps the division and remainder below defined.
    const int perRow = columns > 0 ? columns : 1;
    int index = 0;
    for (Transform *t : transform()->children()) {
        GameObject *g = t->gameObject();
        auto *rt = g->GetComponent<RectTransform>();
        // Skipped before index advances, so the next child takes the cell.
        if (!rt || !g->activeSelf()) continue;
        const int col = index % perRow, row = index / perRow;
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
        rt->sizeDelta = cellSize;
        // Y is negated because rows run down from the top. Example: index 5 with 4 columns,
        // default sizes, lands at (100, -100).
        rt->anchoredPosition = {padding.x + (float)col * (cellSize.x + spacing.x), -(padding.y + (float)row * (cellSize.y + spacing.y))};
        ++index;
    }
}

} // namespace eng
