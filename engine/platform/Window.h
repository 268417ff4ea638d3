// The game's window and its OpenGL context, plus the platform event pump.
//
// Lifecycle: Window::Create opens the window (1280x720 by default, landscape)
// and a GL context, trying OpenGL ES 3.0 first and desktop GL 3.3 core after
// it; shaders are written once and get the `#version` line of whichever
// profile won (see GlProfile). Destroying the Window destroys the context, so
// every GPU resource must be released before it (destroy the RenderDevice
// first). Only one Window should exist at a time.
//
// Headless mode opens no window and no GL context at all (Profile() is None):
// the event pump still works (tests push synthetic events through it) and
// drawable sizes report the requested size. Use it with the null renderer.
//
// Failure: Create never aborts. When no window or no context can be made it
// returns nullptr and the reason in outError (also logged).
//
// Threading: everything here runs on the main thread.
#pragma once

#include "engine/platform/PlatformEvent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class GlProfile : uint8_t {
    None,   ///< headless: no context
    Es30,   ///< OpenGL ES 3.0 or later (shaders start with `#version 300 es`)
    Core33, ///< desktop OpenGL 3.3 core or later (`#version 330 core`)
};

/// Which context kinds Create may try, in order.
enum class GlRequest : uint8_t { EsThenCore, EsOnly, CoreOnly };

struct WindowDesc {
    std::string title;
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false; ///< desktop-sized borderless full screen
    bool vsync = true;
    bool headless = false;
    /// Multisample anti-aliasing samples of the window's own framebuffer; falls back to none when
    /// refused. The game leaves it at 0: its renderer chooses its smoothing by GPU and multisamples
    /// off-screen when it does (RenderDevice::SetAntiAliasing).
    int msaaSamples = 0;
    GlRequest gl = GlRequest::EsThenCore;
    /// Open game controllers as they are connected and report their input.
    bool controllers = true;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize &) const = default;
};

class Window {
public:
    static std::unique_ptr<Window> Create(const WindowDesc &inDesc, std::string *outError = nullptr);
    ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    bool IsHeadless() const;
    GlProfile Profile() const;
    /// The driver's version string (e.g. "OpenGL ES 3.2 Mesa ..."), empty when headless.
    const std::string &GlVersion() const;
    /// Looks up a GL entry point of the current context (nullptr when headless or missing).
    static void *GetGlProcAddress(const char *inName);

    /// Size of the GL drawable in pixels (what the renderer draws into).
    PixelSize DrawableSize() const;
    /// Size of the window in the platform's logical units (points on high-DPI desktops).
    PixelSize Size() const;
    int MsaaSamples() const;

    /// Returns false when the driver refuses the change (the previous setting stays).
    bool SetVsync(bool inOn);
    bool Vsync() const;
    bool SetFullscreen(bool inOn);
    bool IsFullscreen() const;
    void SetTitle(std::string_view inTitle);
    /// Puts a text on the desktop's clipboard; false when there is none (headless) or it refused.
    bool SetClipboardText(const std::string &inText);
    /// The clipboard's text (empty when there is none).
    std::string ClipboardText() const;

    /// Presents the frame drawn since the last swap (nothing when headless).
    void Swap();

    /// Appends the events that arrived since the last call. Controllers are
    /// opened and closed here as they come and go.
    void PollEvents(std::vector<PlatformEvent> &ioEvents);

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> inImpl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace eng
