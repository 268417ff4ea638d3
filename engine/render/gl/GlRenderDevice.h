// Creates the OpenGL (ES 3.0 / desktop 3.3 core) renderer.
//
// Needs a current GL context (Window::Create makes one) and that context's
// proc-address lookup. The device must be destroyed before the context.
// Returns nullptr with the reason in outError when the context lacks an
// entry point or a built-in shader fails to compile.
#pragma once

#include "engine/render/RenderDevice.h"

#include <memory>
#include <string>

namespace eng {

struct GlDeviceDesc {
    /// e.g. Window::GetGlProcAddress.
    void *(*getProcAddress)(const char *) = nullptr;
    /// True for an OpenGL ES context (GLSL `300 es`), false for desktop core (`330 core`).
    bool es = true;
    int width = 1280;
    int height = 720;
    /// Edge smoothing; Auto chooses by the GPU (AntiAliasing.h). RenderDevice::SetAntiAliasing changes it.
    AntiAliasing antiAliasing = AntiAliasing::Auto;
};

std::unique_ptr<RenderDevice> CreateGlRenderDevice(const GlDeviceDesc &inDesc, std::string *outError = nullptr);

} // namespace eng
