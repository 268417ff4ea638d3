// RenderSystem: draws the scene each frame — the 3D view from Camera::main(), then the UI canvases,
// then the immediate-mode GUI — on whichever RenderDevice it was given (GL in the game, null in tests).
//
// What it draws registers itself: MeshRenderer, Light and RenderSettings join the running system's
// lists when enabled and leave when disabled (a system made after objects exist picks up the enabled
// ones), so no frame walks every object. The lists are kept in object creation order, the order a
// walk of all objects would give.
//
// Per frame (Render, after the immediate GUI ran):
// - camera: Camera::main(); the aspect comes from the framebuffer. Without a camera only UI is drawn.
// - environment: the first enabled RenderSettings (sky, fog, ambient) and Light (direction = the
//   light object's forward, colour × intensity); engine defaults otherwise.
// - global shader values: everything set through Shader::SetGlobal* is handed to the device.
// - meshes: every active, enabled MeshRenderer with a mesh. Meshes are uploaded on first use and
//   cached per MeshData (a renderer that swaps its mesh uploads the new one); a cached mesh no
//   renderer used for kEvictFrames frames is freed. A mesh a renderer makes (SetMeshMaker: the
//   track) is cached per renderer and maker instead, and only on the GPU: the made copy is freed
//   after the upload, and made again if the GPU copy was freed. A mesh named in data (a MeshLibrary
//   name) is cached per name the same way: the library's copy is released once it is on the GPU.
//   Materials are shared per colour and lighting and
//   dropped the same way, so an animated colour leaves nothing behind.
// - interpolation: an object under a Rigidbody (itself or the nearest ancestor) is drawn where the
//   body is between its last two physics steps: its world matrix is moved by the body's
//   InterpolatedPose(alpha) × inverse(LastStepPose), so motion is smooth at any frame rate.
// - the camera: a camera that follows a body reads the body's last step pose, so when the body is
//   drawn interpolated the camera must move with it or the body would shake on screen. The camera
//   is shifted by the interpolation offset of the body on the object tagged with the camera's
//   `followTag` (scene data; empty: none), unless the camera sits under a body of its own.
// - castShadow: a blob shadow on the ground below, as the engine's GroundProbe finds it (the physics
//   system; no probe, no shadows).
// - UI: UiRenderer (canvases, then the GUI command list), glyph pages uploaded before the frame ends.
// After the device's EndFrame a requested screenshot is written, then `present` runs (the window's
// buffer swap) if set.
//
// Failure modes: a mesh that fails to upload (invalid data) is logged once and skipped; a screenshot
// that cannot be written is logged and reported by ScreenshotSucceeded().
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/UiRenderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Light;
class MeshRenderer;
class RenderDevice;
class RenderSettings;
class UiPainter;

struct RenderFrameStats {
    uint32_t renderers = 0;      ///< MeshRenderers drawn (before the device's culling)
    uint32_t interpolated = 0;   ///< of those, drawn at an interpolated pose
    uint32_t shadows = 0;
    uint32_t uploads = 0;        ///< meshes uploaded this frame
    uint32_t cachedMeshes = 0;   ///< GPU meshes held after the frame
    uint32_t cachedMaterials = 0;
    bool hasCamera = false;
    Vec3 cameraPosition;         ///< where the frame was drawn from (after the follow shift)
    UiRendererStats ui;
    uint32_t guiCommands = 0;
    uint32_t uiVertices = 0;     ///< what the UI batch held at the end of the frame
    uint32_t uiCommands = 0;
    uint32_t uiClippedCommands = 0;
    double cpuMs = 0;            ///< time spent in Render, device submission included
};

class RenderSystem : public EngineSystem {
public:
    static constexpr uint64_t kEvictFrames = 300;
    /// A made mesh is drawn in pieces of about this many triangles (16-bit indices, culled apart).
    static constexpr size_t kMadePieceTriangles = 4096;

    explicit RenderSystem(std::unique_ptr<RenderDevice> inDevice);
    /// On a null device of that framebuffer size (headless runs and tests).
    static std::unique_ptr<RenderSystem> CreateNull(int inWidth = 1280, int inHeight = 720);
    /// On the GL device of the current context (see GlRenderDevice.h); null with outError on failure.
    static std::unique_ptr<RenderSystem> CreateGl(void *(*inGetProcAddress)(const char *), bool inEs, int inWidth,
                                                  int inHeight, std::string *outError = nullptr);
    ~RenderSystem() override;
    static RenderSystem *Current();

    RenderDevice &device() { return *mDevice; }
    UiPainter &painter() { return *mPainter; }

    void Render(float inAlpha) override;
    void Shutdown() override;

    /// Runs after each frame has been drawn (the window's swap).
    std::function<void()> present;
    /// Writes the next drawn frame to a PNG file before it is presented.
    void RequestScreenshot(std::string inPath);
    bool ScreenshotPending() const { return !mScreenshotPath.empty(); }
    /// Whether the last requested screenshot was written.
    bool ScreenshotSucceeded() const { return mScreenshotOk; }

    const RenderFrameStats &LastFrame() const { return mStats; }
    /// The pixels of the last frame (GL only; false on the null device). With `present` set the
    /// buffer has been swapped by then: use RequestScreenshot for a windowed run.
    bool ReadFrame(Bitmap &outPixels);

    // Registration by the components while they are enabled.
    void Add(MeshRenderer *inRenderer);
    void Remove(MeshRenderer *inRenderer);
    void Add(Light *inLight);
    void Remove(Light *inLight);
    void Add(RenderSettings *inSettings);
    void Remove(RenderSettings *inSettings);

private:
    struct Impl;
    std::unique_ptr<RenderDevice> mDevice;
    std::unique_ptr<UiPainter> mPainter;
    std::unique_ptr<Impl> mImpl;
    RenderFrameStats mStats;
    std::string mScreenshotPath;
    bool mScreenshotOk = false;
};

} // namespace eng
