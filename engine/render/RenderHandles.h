// Handles to GPU resources owned by a RenderDevice.
//
// Each is a Handle (engine/core/Handle.h): zero is null, and a handle whose resource has been
// destroyed goes stale rather than dangling (RenderDevice::IsValid tells, and every operation on a
// stale handle does nothing). The generation it carries keeps a recycled slot from answering to an
// old handle.
#pragma once

#include "engine/core/Handle.h"

namespace eng {

using MeshHandle = Handle<struct MeshTag>;
using TextureHandle = Handle<struct TextureTag>;
using ShaderHandle = Handle<struct ShaderTag>;

} // namespace eng
