/*
 * Stands in for a GPU by counting live meshes and textures and by turning each frame packet into
 * draw records and UI totals. The create and update hooks accept everything, and the results of a
 * frame replace those of the one before, except the running frame count.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/core/Log.h"

namespace eng {

std::unique_ptr<NullRenderDevice> NullRenderDevice::Create(int inWidth, int inHeight) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<NullRenderDevice> device(new NullRenderDevice(inWidth, inHeight));
    std::string why;
    // Nothing here can fail short of memory; keep the check so both backends read alike.
    if (!device->CreateBuiltins(&why)) {
        Log::Error("Render: null device: {}", why);
        return nullptr;
    }
    return device;
}

NullRenderDevice::NullRenderDevice(int inWidth, int inHeight) : RenderDevice(inWidth, inHeight) {}

// Resources go here rather than in the base destructor, where virtual calls would no longer reach
// this class's OnDestroy hooks.
NullRenderDevice::~NullRenderDevice() { DestroyAllResources(); }

bool NullRenderDevice::ReadPixels(Bitmap &outImage) {
    // Clears the image so a caller does not go on with old pixels.
    outImage = {};
    return false;
}

bool NullRenderDevice::OnCreateMesh(uint32_t, const MeshData &, MeshUsage) {
    ++mLiveMeshes;
    return true;
}
bool NullRenderDevice::OnUpdateMesh(uint32_t, const MeshData &) { return true; }
void NullRenderDevice::OnDestroyMesh(uint32_t) { --mLiveMeshes; }

bool NullRenderDevice::OnCreateTexture(uint32_t, const TextureDesc &, const uint8_t *) {
    ++mLiveTextures;
    return true;
}
bool NullRenderDevice::OnUpdateTexture(uint32_t, const TextureDesc &, const IntRect &, const uint8_t *) { return true; }
void NullRenderDevice::OnDestroyTexture(uint32_t) { --mLiveTextures; }

bool NullRenderDevice::OnCreateShader(uint32_t, const ShaderDesc &, std::string *) { return true; }
void NullRenderDevice::OnDestroyShader(uint32_t) {}

void NullRenderDevice::OnExecuteFrame(const FramePacket &inFrame) {
    mDraws.clear();
    // Opaque draws are recorded before transparent ones, each list in its own order.
    for (const auto *list : {&inFrame.opaque, &inFrame.transparent})
        for (const DrawItem &d : *list) {
            const Color &m = d.material->color;
            mDraws.push_back({d.meshHandle, d.material->Id(),
                              Color(m.r * d.tint.r, m.g * d.tint.g, m.b * d.tint.b, m.a * d.tint.a), d.world,
                              d.material->IsTransparent()});
        }
    mUiCommands = 0;
    // Commands without indices draw nothing and are not counted.
    for (const UiDrawCommand &c : inFrame.ui->Commands())
        if (c.indexCount > 0) ++mUiCommands;
    mUiVertices = inFrame.ui->Vertices().size();
    ++mFrames;
}

} // namespace eng
