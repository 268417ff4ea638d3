// RegisterUiTypes: adds the UI widgets (RectTransform, Canvas, Image, Text, the selectables,
// ScrollRect, RectMask, PointerEvents) and the core types to the TypeRegistry. Call it at start-up;
// safe to call more than once.
#pragma once

namespace eng {
void RegisterUiTypes();
} // namespace eng
