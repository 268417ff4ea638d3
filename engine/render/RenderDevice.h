// The renderer the game drives: GPU resources, global shader values, and a
// per-frame draw list with a 3D pass followed by the UI pass.
//
// Backends: a GL one (gl/GlRenderDevice.h, real pixels) and a null one
// (NullRenderDevice.h, records what would be drawn; every test outside the
// renderer runs on it). Both share everything here: handle bookkeeping, input
// validation, culling, sorting and statistics, so a game that runs on the
// null device makes exactly the same calls the GL device would see.
//
// Frame lifecycle (main thread only):
//   BeginFrame(camera, clear)      clears the draw list and the UI batch
//   Draw(mesh, material, world)... queued, nothing is drawn yet
//   DrawBlobShadow(...)            a soft dark disc on the ground
//   Ui().DrawRect(...)...          2D overlay in pixels
//   EndFrame()                     culls, sorts and executes: sky, opaque
//                                  (grouped by shader, texture, material),
//                                  transparent (back to front), then UI
// A Material given to Draw must live, unchanged, until EndFrame. Resources
// may be created and destroyed at any time outside Begin/EndFrame; a mesh
// destroyed between Draw and EndFrame is simply not drawn.
//
// Failure modes: creation functions validate their input (index ranges, pixel
// buffer sizes, texture limits) and return a null handle with a log line when
// it is wrong. Using a null or stale handle is harmless: draws are skipped
// (counted in RenderStats::drawsSkipped), updates return false, destroys do
// nothing. A stale shader or texture on a material falls back to the built-in
// lit shader or white.
//
// Global shader values: SetGlobalFloat / SetGlobalVector by name, read by every
// shader that declares a uniform of that name. The lit and unlit shaders read
// "_CurvatureX", "_CurvatureY" and "_Dist" (see Shader.h for the bend).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SlotPool.h"
#include "engine/render/AntiAliasing.h"
#include "engine/render/CameraView.h"
#include "engine/render/Environment.h"
#include "engine/render/Bitmap.h"  // Bitmap, and its old name for older callers
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class MeshUsage : uint8_t {
    Static,  ///< uploaded once (tracks, props)
    Dynamic, ///< re-uploaded often (trails, deforming meshes)
};

enum class RenderBackend : uint8_t { Null, Gl };

struct ClearDesc {
    /// Fill the background with the environment's sky gradient; otherwise with color.
    bool sky = true;
    Color color{0.1f, 0.1f, 0.12f, 1.0f};
};

struct MeshInfo {
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    MeshUsage usage = MeshUsage::Static;
    Bounds bounds;
    float radius = 0; ///< bounding sphere around bounds.Center()
};

class RenderDevice {
public:
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice &) = delete;
    RenderDevice &operator=(const RenderDevice &) = delete;

    virtual RenderBackend Backend() const = 0;

    // ---- meshes
    MeshHandle CreateMesh(const MeshData &inData, MeshUsage inUsage = MeshUsage::Static);
    /// Replaces the contents (any size). False for a stale handle or invalid data.
    bool UpdateMesh(MeshHandle inMesh, const MeshData &inData);
    void DestroyMesh(MeshHandle inMesh);
    bool IsValid(MeshHandle inMesh) const { return mMeshes.IsValid(inMesh); }
    const MeshInfo *GetMeshInfo(MeshHandle inMesh) const { return mMeshes.Get(inMesh); }

    // ---- textures
    /// inPixels holds width × height × BytesPerTexel bytes, rows top first, or is
    /// empty for a zero-filled texture (to be filled by UpdateTexture).
    TextureHandle CreateTexture(const TextureDesc &inDesc, std::span<const uint8_t> inPixels = {});
    /// A picture that is white everywhere (a shape in its alpha) is kept as one channel (R8, which
    /// samples as white with the texel as alpha): the same picture at a quarter of the memory.
    TextureHandle CreateTexture(const Bitmap &inImage, TextureFilter inFilter = TextureFilter::Linear,
                                TextureWrap inWrap = TextureWrap::Clamp, bool inMipmaps = false);
    /// Decodes PNG or JPEG bytes (e.g. a downloaded picture) into an Rgba8 texture.
    TextureHandle CreateTextureFromEncoded(std::span<const uint8_t> inBytes, std::string *outError = nullptr);
    /// Replaces a sub-rectangle (tightly packed rows, top first). False when the
    /// region leaves the texture or the buffer size does not match.
    bool UpdateTexture(TextureHandle inTexture, const IntRect &inRegion, std::span<const uint8_t> inPixels);
    void DestroyTexture(TextureHandle inTexture);
    bool IsValid(TextureHandle inTexture) const { return mTextures.IsValid(inTexture); }
    const TextureDesc *GetTextureDesc(TextureHandle inTexture) const { return mTextures.Get(inTexture); }
    TextureHandle WhiteTexture() const { return mWhite; }
    virtual int MaxTextureSize() const = 0;

    // ---- shaders
    ShaderHandle CreateShader(const ShaderDesc &inDesc, std::string *outError = nullptr);
    void DestroyShader(ShaderHandle inShader);
    bool IsValid(ShaderHandle inShader) const { return mShaders.IsValid(inShader); }
    ShaderHandle Builtin(BuiltinShader inShader) const { return mBuiltins[size_t(inShader)]; }

    // ---- global values and environment
    void SetGlobalFloat(std::string_view inName, float inValue);
    void SetGlobalVector(std::string_view inName, const Vec4 &inValue);
    float GetGlobalFloat(std::string_view inName, float inFallback = 0.0f) const;
    Vec4 GetGlobalVector(std::string_view inName, const Vec4 &inFallback = {}) const;
    void SetEnvironment(const Environment &inEnvironment) { mEnvironment = inEnvironment; }
    const Environment &GetEnvironment() const { return mEnvironment; }

    /// Edge smoothing of the 3D picture (AntiAliasing.h); Auto lets the device choose by its GPU. Takes
    /// effect from the next frame.
    void SetAntiAliasing(AntiAliasing inMode) { mAntiAliasing = OnSetAntiAliasing(inMode); }
    /// The mode in use (never Auto).
    AntiAliasing antiAliasing() const { return mAntiAliasing; }
    /// The GPU's name as the driver gives it (GL_RENDERER), e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    virtual std::string RendererName() const { return "null"; }

    /// The framebuffer size in pixels; call when the window is resized.
    void SetFramebufferSize(int inWidth, int inHeight);
    int FramebufferWidth() const { return mWidth; }
    int FramebufferHeight() const { return mHeight; }

    // ---- frame
    void BeginFrame(const CameraView &inCamera, const ClearDesc &inClear = {});
    void Draw(MeshHandle inMesh, const Material &inMaterial, const Mat4 &inWorld);
    /// A soft dark disc lying on the ground at inGroundPoint, facing inGroundNormal.
    void DrawBlobShadow(const Vec3 &inGroundPoint, const Vec3 &inGroundNormal, float inRadius,
                        float inOpacity = 0.45f);
    UiBatch &Ui() { return mUi; }
    void EndFrame();
    bool InFrame() const { return mInFrame; }
    const RenderStats &LastFrameStats() const { return mStats; }
    uint64_t FrameCount() const { return mFrameIndex; }

    /// Reads the pixels EndFrame drew (before the window swaps) as RGBA8, top row
    /// first. False on backends without pixels.
    virtual bool ReadPixels(Bitmap &outImage) = 0;
    /// The same pixels, inCount rows from row inFirst on (top row first), into outRows
    /// (FramebufferWidth() * 4 bytes a row). False on backends without pixels.
    virtual bool ReadPixelRows(int /*inFirst*/, int /*inCount*/, uint8_t * /*outRows*/) { return false; }
    /// Writes those pixels as a PNG, read and encoded a band of rows at a time.
    bool SaveScreenshot(const std::string &inPath, std::string *outError = nullptr);

    /// The three curved-world global names, for code that wants to spell them once.
    static constexpr std::string_view kCurvatureX = "_CurvatureX";
    static constexpr std::string_view kCurvatureY = "_CurvatureY";
    static constexpr std::string_view kCurveDistance = "_Dist";

protected:
    struct GlobalValue {
        std::string name;
        Vec4 value;
        uint8_t components = 1;
    };

    /// One draw after culling, with every handle resolved to a live slot.
    struct DrawItem {
        MeshHandle meshHandle;
        uint32_t mesh = 0;
        uint32_t shader = 0;
        uint32_t texture = 0;
        uint32_t indexCount = 0;
        const Material *material = nullptr;
        Mat4 world;
        Color tint = Color::White(); ///< multiplies the material colour (blob shadows)
        float depth = 0;             ///< view-space depth of the bounds centre
        uint32_t order = 0;          ///< place in its list when submitted (ties in the sort keep it)
    };

    struct FramePacket {
        uint64_t frameIndex = 0;
        int width = 0, height = 0;
        CameraView camera;
        ClearDesc clear;
        Mat4 view, projection;
        const Environment *environment = nullptr;
        std::span<const GlobalValue> globals;
        uint32_t globalsVersion = 0;
        std::span<const DrawItem> opaque;
        std::span<const DrawItem> transparent;
        const UiBatch *ui = nullptr;
        uint32_t skyShader = 0;
        uint32_t uiShader = 0;
        uint32_t whiteTexture = 0;
    };

    RenderDevice(int inWidth, int inHeight);
    /// Creates the built-in shaders, white texture and shadow disc. Derived
    /// constructors call it once their backend is ready; false when the
    /// backend could not build them.
    bool CreateBuiltins(std::string *outError);
    /// Derived destructors call it before tearing down their backend.
    void DestroyAllResources();

    virtual bool OnCreateMesh(uint32_t inSlot, const MeshData &inData, MeshUsage inUsage) = 0;
    virtual bool OnUpdateMesh(uint32_t inSlot, const MeshData &inData) = 0;
    virtual void OnDestroyMesh(uint32_t inSlot) = 0;
    virtual bool OnCreateTexture(uint32_t inSlot, const TextureDesc &inDesc, const uint8_t *inPixels) = 0;
    virtual bool OnUpdateTexture(uint32_t inSlot, const TextureDesc &inDesc, const IntRect &inRegion,
                                 const uint8_t *inPixels) = 0;
    virtual void OnDestroyTexture(uint32_t inSlot) = 0;
    virtual bool OnCreateShader(uint32_t inSlot, const ShaderDesc &inDesc, std::string *outError) = 0;
    virtual void OnDestroyShader(uint32_t inSlot) = 0;
    /// Draws one finished frame.
    virtual void OnExecuteFrame(const FramePacket &inFrame) = 0;
    /// The built-in shaders are made (the device's start): a backend may let go of what compiling
    /// them needed before the first scene loads.
    virtual void OnBuiltinsMade() {}
    /// The mode the backend will use for a wanted one (never Auto). Without pixels: Off, unless asked.
    virtual AntiAliasing OnSetAntiAliasing(AntiAliasing inWanted) {
        return inWanted == AntiAliasing::Auto ? AntiAliasing::Off : inWanted;
    }

    /// Slot of a live shader, or of the built-in lit shader.
    uint32_t ResolveShader(ShaderHandle inShader) const;
    uint32_t ResolveTexture(TextureHandle inTexture) const;

private:
    struct Pending {
        MeshHandle mesh;
        const Material *material = nullptr;
        Mat4 world;
        Color tint = Color::White();
    };

    void SetGlobal(std::string_view inName, const Vec4 &inValue, uint8_t inComponents);
    GlobalValue *FindGlobal(std::string_view inName);
    const GlobalValue *FindGlobal(std::string_view inName) const;
    bool IsVisible(const MeshInfo &inInfo, const Mat4 &inWorld, const Mat4 &inViewProj, float &outDepth) const;

    SlotPool<MeshInfo, MeshHandle> mMeshes;
    SlotPool<TextureDesc, TextureHandle> mTextures;
    SlotPool<uint8_t, ShaderHandle> mShaders;
    std::array<ShaderHandle, size_t(BuiltinShader::Count)> mBuiltins{};
    ShaderHandle mSkyShader, mUiShader;
    TextureHandle mWhite;
    MeshHandle mShadowDisc;
    Material mShadowMaterial;

    std::vector<GlobalValue> mGlobals;
    uint32_t mGlobalsVersion = 1;
    Environment mEnvironment;
    int mWidth = 0, mHeight = 0;
    AntiAliasing mAntiAliasing = AntiAliasing::Off;

    bool mInFrame = false;
    uint64_t mFrameIndex = 0;
    CameraView mCamera;
    ClearDesc mClear;
    std::vector<Pending> mPending;
    std::vector<DrawItem> mOpaque, mTransparent;
    UiBatch mUi;
    RenderStats mStats;
};

} // namespace eng
