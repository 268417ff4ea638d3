// What the last frame cost: filled by RenderDevice::EndFrame for every backend.
#pragma once

#include <cstdint>

namespace eng {

struct RenderStats {
    uint32_t drawsSubmitted = 0; ///< Draw calls made by the game this frame
    uint32_t drawsCulled = 0;    ///< outside the view (curvature taken into account)
    uint32_t drawsSkipped = 0;   ///< null or destroyed mesh, empty mesh
    uint32_t drawCalls = 0;      ///< 3D draw calls issued to the backend (sky included)
    uint32_t triangles = 0;      ///< 3D triangles issued
    uint32_t shaderChanges = 0;
    uint32_t materialChanges = 0;
    uint32_t uiDrawCalls = 0;
    uint32_t uiTriangles = 0;
};

} // namespace eng
