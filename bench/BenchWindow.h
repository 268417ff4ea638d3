#pragma once
// The off-screen GL window the rendering benchmarks draw into: no vsync (we time the GPU, not the
// display), no game controllers opened, and glFinish so a measured frame includes the GPU's work.

#include "engine/platform/Window.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace bench {

using GlFinishFn = void (*)();

inline std::unique_ptr<eng::Window> OpenBenchWindow(std::string *outError) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::WindowDesc wd;
    wd.vsync = false;
    wd.controllers = false;
    return eng::Window::Create(wd, outError);
}

/// glFinish from the current context, or null when the driver does not give it.
inline GlFinishFn GlFinish() { return reinterpret_cast<GlFinishFn>(eng::Window::GetGlProcAddress("glFinish")); }

} // namespace bench
