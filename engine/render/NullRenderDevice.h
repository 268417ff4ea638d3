// A renderer without a GPU: keeps every resource's bookkeeping and records
// what each frame would have drawn, so tests of the game and the engine can
// run headless and still check what reached the screen.
//
// It validates exactly as the GL device does (same base class) and reports
// the same RenderStats. ReadPixels returns false: there are no pixels.
#pragma once

#include "engine/render/RenderDevice.h"

#include <memory>
#include <vector>

namespace eng {

class NullRenderDevice final : public RenderDevice {
public:
    /// One draw of the last frame, after culling, in execution order.
    struct DrawRecord {
        MeshHandle mesh;
        uint32_t materialId = 0;
        Color color;  ///< material colour × tint
        Mat4 world;
        bool transparent = false;
    };

    static std::unique_ptr<NullRenderDevice> Create(int inWidth = 1280, int inHeight = 720);
    ~NullRenderDevice() override;

    RenderBackend Backend() const override { return RenderBackend::Null; }
    int MaxTextureSize() const override { return 8192; }
    bool ReadPixels(Bitmap &outImage) override;

    const std::vector<DrawRecord> &LastFrameDraws() const { return mDraws; }
    size_t LastFrameUiCommands() const { return mUiCommands; }
    size_t LastFrameUiVertices() const { return mUiVertices; }
    uint64_t FramesExecuted() const { return mFrames; }
    uint32_t LiveMeshes() const { return mLiveMeshes; }
    uint32_t LiveTextures() const { return mLiveTextures; }

private:
    NullRenderDevice(int inWidth, int inHeight);
    bool OnCreateMesh(uint32_t inSlot, const MeshData &inData, MeshUsage inUsage) override;
    bool OnUpdateMesh(uint32_t inSlot, const MeshData &inData) override;
    void OnDestroyMesh(uint32_t inSlot) override;
    bool OnCreateTexture(uint32_t inSlot, const TextureDesc &inDesc, const uint8_t *inPixels) override;
    bool OnUpdateTexture(uint32_t inSlot, const TextureDesc &inDesc, const IntRect &inRegion,
                         const uint8_t *inPixels) override;
    void OnDestroyTexture(uint32_t inSlot) override;
    bool OnCreateShader(uint32_t inSlot, const ShaderDesc &inDesc, std::string *outError) override;
    void OnDestroyShader(uint32_t inSlot) override;
    void OnExecuteFrame(const FramePacket &inFrame) override;

    std::vector<DrawRecord> mDraws;
    size_t mUiCommands = 0;
    size_t mUiVertices = 0;
    uint64_t mFrames = 0;
    uint32_t mLiveMeshes = 0;
    uint32_t mLiveTextures = 0;
};

} // namespace eng
