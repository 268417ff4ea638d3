// The old name of Bitmap, kept for code written before the rename (tools/render_demo).
//
// The renderer's picture type was called Image, the same name as the UI widget eng::Image in
// engine/ui/Graphic.h. Two classes of one name break the one-definition rule: their implicitly
// defined destructors share a mangled name, and the linker may keep either one for both. An alias
// does not enter mangled names, so this spelling is safe; new code says Bitmap.
#pragma once

#include "engine/render/Bitmap.h"

namespace eng {
using Image = Bitmap;
} // namespace eng
