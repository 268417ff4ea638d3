/*
 * Adds the core types and then the UI component types to the TypeRegistry, one explicit Add for
 * each type, so a new UI component needs its own line here.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace eng {

void RegisterUiTypes() {
    RegisterCoreTypes();
    TypeRegistry::Add<RectTransform>();
    TypeRegistry::Add<Canvas>();
    TypeRegistry::Add<Graphic>();
    TypeRegistry::Add<Image>();
    TypeRegistry::Add<Text>();
    // Selectable goes in ahead of Slider and Toggle, which derive from it.
    TypeRegistry::Add<Selectable>();
    TypeRegistry::Add<Button>();
    TypeRegistry::Add<Slider>();
    TypeRegistry::Add<Toggle>();
    TypeRegistry::Add<ScrollRect>();
    TypeRegistry::Add<RectMask>();
    TypeRegistry::Add<PointerEvents>();
    TypeRegistry::Add<GridLayoutGroup>();
}

} // namespace eng
