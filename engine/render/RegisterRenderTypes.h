// RegisterRenderTypes: adds the scene's drawing components (Camera, MeshRenderer, Light,
// RenderSettings) and those of the libraries the renderer reads (UI, physics, core) to the
// TypeRegistry. Call it at start-up; safe to call more than once.
#pragma once

namespace eng {
void RegisterRenderTypes();
} // namespace eng
