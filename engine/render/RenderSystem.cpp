#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GroundProbe.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NoticeOverlay.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {
RenderSystem *sCurrent = nullptr;

uint64_t MaterialKey(const Color &inColor, bool inUnlit) {
    const Color32 c = Color32::From(inColor);
    return (uint64_t(c.r) << 32) | (uint64_t(c.g) << 24) | (uint64_t(c.b) << 16) | (uint64_t(c.a) << 8) | (inUnlit ? 1u : 0u);
}

/// A list of enabled components, kept in the order a walk over all objects visits them: objects in
/// creation order, components in their object's order. Sorted only after it changed.
template <class T> struct Registered {
    std::vector<T *> items;
    bool sorted = true;

    void Add(T *inItem) {
        if (std::find(items.begin(), items.end(), inItem) != items.end()) return;
        items.push_back(inItem);
        sorted = false;
    }
    void Remove(T *inItem) { items.erase(std::remove(items.begin(), items.end(), inItem), items.end()); }
    const std::vector<T *> &InOrder() {
        if (!sorted) {
            auto indexOf = [](const Component *c) {
                const auto &list = c->gameObject()->Components();
                for (size_t i = 0; i < list.size(); ++i)
                    if (list[i].get() == c) return i;
                return list.size();
            };
            std::sort(items.begin(), items.end(), [&](const T *a, const T *b) {
                const uint64_t oa = a->gameObject()->creationOrder(), ob = b->gameObject()->creationOrder();
                return oa != ob ? oa < ob : indexOf(a) < indexOf(b);
            });
            sorted = true;
        }
        return items;
    }
};
} // namespace

struct RenderSystem::Impl {
    struct GpuMesh {
        std::shared_ptr<const MeshData> data;  // held so the address cannot be reused by another mesh
        MeshHandle handle;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const MeshData *, GpuMesh> meshes;
    /// Meshes renderers make (SetMeshMaker), by renderer: only their GPU copy is kept. The stamp tells
    /// a renderer's maker from a later one's (or from another renderer made at the same address).
    struct MadeMesh {
        uint64_t stamp = 0;
        std::vector<MeshHandle> pieces;  ///< the made mesh in stretches (SplitIntoPieces)
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const MeshRenderer *, MadeMesh> made;
    /// Library meshes (MeshRenderer::DrawsLibraryMesh), by name: only their GPU copy is kept. The
    /// library's copy is released after the upload and built again if the GPU copy was freed.
    struct NamedMesh {
        MeshHandle handle;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, NamedMesh> named;
    struct CachedMaterial {
        std::unique_ptr<Material> material;  // stable address: the device keeps it until EndFrame
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, CachedMaterial> materials;
    /// This frame's pose corrections of the bodies being drawn: a handful, kept in a list that is
    /// cleared, never freed, so a steady frame allocates nothing.
    std::vector<std::pair<const Rigidbody *, Mat4>> corrections;
    Registered<MeshRenderer> renderers;

    /// Frees (inFree) and forgets every entry of a cache not used for kEvictFrames frames.
    template <class Cache, class Free> void DropUnused(Cache &ioCache, Free &&inFree) {
        std::erase_if(ioCache, [&](const auto &inEntry) {
            if (frame - inEntry.second.lastUsed <= kEvictFrames) return false;
            inFree(inEntry.second);
            return true;
        });
    }
    Registered<Light> lights;
    Registered<RenderSettings> settings;
    uint64_t frame = 0;

    const Material &MaterialFor(RenderDevice &inDevice, const Color &inColor, bool inUnlit) {
        CachedMaterial &slot = materials[MaterialKey(inColor, inUnlit)];
        if (!slot.material) {
            slot.material = std::make_unique<Material>(inColor);
            if (inUnlit) slot.material->shader = inDevice.Builtin(BuiltinShader::Unlit);
            if (inColor.a < 0.999f) slot.material->blend = BlendMode::Alpha;
        }
        slot.lastUsed = frame;
        return *slot.material;
    }

    MeshHandle MeshFor(RenderDevice &inDevice, const std::shared_ptr<const MeshData> &inData, uint32_t &ioUploads) {
        auto [it, added] = meshes.try_emplace(inData.get());
        GpuMesh &m = it->second;
        if (added) {
            m.data = inData;
            m.handle = inDevice.CreateMesh(*inData);
            ++ioUploads;
            if (m.handle.IsNull()) Log::Warning("Render: a mesh of {} triangles could not be uploaded", inData->TriangleCount());
        }
        m.lastUsed = frame;
        return m.handle;
    }

    /// The GPU pieces of a renderer whose mesh comes from a maker, made and uploaded when first drawn
    /// (or when its maker changed, or after they were dropped); the made mesh itself is freed at once.
    /// A made mesh is large (a level's track): cut into stretches, it is drawn only where it is seen.
    const std::vector<MeshHandle> &MadeMeshFor(RenderDevice &inDevice, const MeshRenderer &inRenderer,
                                               uint32_t &ioUploads) {
        MadeMesh &m = made[&inRenderer];
        if (m.stamp != inRenderer.makerStamp()) {
            for (MeshHandle h : m.pieces) inDevice.DestroyMesh(h);
            m = {};
            m.stamp = inRenderer.makerStamp();
            MeshData data = inRenderer.MakeMesh();
            std::string why;
            if (!data.Validate(&why)) {
                Log::Warning("Render: a made mesh of {} triangles is not drawn: {}", data.TriangleCount(), why);
            } else if (!data.IsEmpty()) {
                for (const MeshData &piece : SplitIntoPieces(std::move(data), kMadePieceTriangles)) {
                    const MeshHandle h = inDevice.CreateMesh(piece);
                    ++ioUploads;
                    if (h.IsNull()) Log::Warning("Render: a mesh of {} triangles could not be uploaded", piece.TriangleCount());
                    else m.pieces.push_back(h);
                }
            }
        }
        m.lastUsed = frame;
        return m.pieces;
    }

    /// The GPU mesh of a library name, built and uploaded when first drawn (or after it was dropped);
    /// the library's copy is released at once, so the mesh lives on the GPU only.
    MeshHandle NamedMeshFor(RenderDevice &inDevice, const std::string &inName, uint32_t &ioUploads) {
        auto it = named.find(inName);
        if (it == named.end()) {
            NamedMesh n;
            std::string why;
            if (std::shared_ptr<const MeshData> data = MeshLibrary::Get(inName, &why)) {
                if (!data->IsEmpty()) {
                    n.handle = inDevice.CreateMesh(*data);
                    ++ioUploads;
                    if (n.handle.IsNull())
                        Log::Warning("Render: mesh \"{}\" ({} triangles) could not be uploaded", inName,
                                     data->TriangleCount());
                }
                // On the GPU now (or never to be): the library need not keep it.
                MeshLibrary::Release(inName);
            } else {
                Log::Warning("Render: mesh \"{}\" not drawn: {}", inName, why);
            }
            it = named.emplace(inName, n).first;  // a name that gave nothing is not tried every frame
        }
        it->second.lastUsed = frame;
        return it->second.handle;
    }

    /// world' = interpolated body pose × inverse(last step pose) × world.
    const Mat4 *CorrectionFor(const Rigidbody *inBody, float inAlpha) {
        for (auto &[body, m] : corrections)
            if (body == inBody) return &m;
        Vec3 p, lp;
        Quat q, lq;
        inBody->InterpolatedPose(inAlpha, p, q);
        inBody->LastStepPose(lp, lq);
        corrections.emplace_back(inBody, Mat4::TRS(p, q, Vec3::One()) * Mat4::TRS(lp, lq, Vec3::One()).Inverse());
        return &corrections.back().second;
    }
};

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> inDevice)
    : mDevice(std::move(inDevice)), mPainter(std::make_unique<UiPainter>(*mDevice)), mImpl(std::make_unique<Impl>()) {
    sCurrent = this;
    // What was enabled before this system existed registered with nobody: pick it up once.
    if (World *world = World::Current()) {
        for (MeshRenderer *r : world->FindObjectsOfType<MeshRenderer>())
            if (r->isActiveAndEnabled()) Add(r);
        for (Light *l : world->FindObjectsOfType<Light>())
            if (l->isActiveAndEnabled()) Add(l);
        for (RenderSettings *s : world->FindObjectsOfType<RenderSettings>())
            if (s->isActiveAndEnabled()) Add(s);
    }
}

void RenderSystem::Add(MeshRenderer *inRenderer) { mImpl->renderers.Add(inRenderer); }
void RenderSystem::Remove(MeshRenderer *inRenderer) { mImpl->renderers.Remove(inRenderer); }
void RenderSystem::Add(Light *inLight) { mImpl->lights.Add(inLight); }
void RenderSystem::Remove(Light *inLight) { mImpl->lights.Remove(inLight); }
void RenderSystem::Add(RenderSettings *inSettings) { mImpl->settings.Add(inSettings); }
void RenderSystem::Remove(RenderSettings *inSettings) { mImpl->settings.Remove(inSettings); }

RenderSystem::~RenderSystem() {
    Shutdown();
    mPainter.reset();
    mDevice.reset();
    if (sCurrent == this) sCurrent = nullptr;
}

RenderSystem *RenderSystem::Current() { return sCurrent; }

std::unique_ptr<RenderSystem> RenderSystem::CreateNull(int inWidth, int inHeight) {
    return std::make_unique<RenderSystem>(NullRenderDevice::Create(inWidth, inHeight));
}

std::unique_ptr<RenderSystem> RenderSystem::CreateGl(void *(*inGetProcAddress)(const char *), bool inEs, int inWidth,
                                                     int inHeight, std::string *outError) {
    auto device = CreateGlRenderDevice({inGetProcAddress, inEs, inWidth, inHeight}, outError);
    if (!device) return nullptr;
    return std::make_unique<RenderSystem>(std::move(device));
}

bool RenderSystem::ReadFrame(Bitmap &outPixels) { return mDevice->ReadPixels(outPixels); }

void RenderSystem::Shutdown() {
    if (!mImpl) return;
    for (auto &[ptr, m] : mImpl->meshes) mDevice->DestroyMesh(m.handle);
    mImpl->meshes.clear();
    for (auto &[renderer, m] : mImpl->made)
        for (MeshHandle h : m.pieces) mDevice->DestroyMesh(h);
    mImpl->made.clear();
    for (auto &[name, m] : mImpl->named)
        if (!m.handle.IsNull()) mDevice->DestroyMesh(m.handle);
    mImpl->named.clear();
}

void RenderSystem::RequestScreenshot(std::string inPath) { mScreenshotPath = std::move(inPath); }

void RenderSystem::Render(float inAlpha) {
    const auto t0 = std::chrono::steady_clock::now();
    Impl &m = *mImpl;
    RenderDevice &d = *mDevice;
    ++m.frame;
    mStats = {};
    World *world = World::Current();

    // Environment: the first enabled settings and light.
    Environment env;
    if (world) {
        for (RenderSettings *s : m.settings.InOrder()) {
            if (!s->isActiveAndEnabled()) continue;
            env.skyTop = s->skyTop;
            env.skyHorizon = s->skyHorizon;
            env.skyBottom = s->skyBottom;
            env.ambientSky = s->ambientSky;
            env.ambientGround = s->ambientGround;
            env.fog = s->fog;
            env.fogColor = s->fogColor;
            env.fogStart = s->fogStart;
            env.fogEnd = s->fogEnd;
            env.sunGlow = s->sunGlow;
            break;
        }
        for (Light *l : m.lights.InOrder()) {
            if (!l->isActiveAndEnabled()) continue;
            env.lightDirection = l->transform()->forward().Normalized();
            env.lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1.0f};
            break;
        }
    }
    d.SetEnvironment(env);
    const auto &globals = Shader::Globals();
    for (size_t i = 0; i < globals.size(); ++i) {
        if (Shader::GlobalIsFloat(i))
            d.SetGlobalFloat(globals[i].first, globals[i].second.x);
        else
            d.SetGlobalVector(globals[i].first, globals[i].second);
    }

    Camera *cam = world ? Camera::main() : nullptr;
    mStats.hasCamera = cam != nullptr;
    ClearDesc clear;
    CameraView view;
    if (cam) {
        view = cam->View();
        if (!cam->followTag.empty() && !cam->gameObject()->GetComponentInParent<Rigidbody>())
            if (GameObject *player = world->FindWithTag(cam->followTag))
                if (auto *body = player->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled() && body->bodyId()) {
                    Vec3 p, lp;
                    Quat q, lq;
                    body->InterpolatedPose(inAlpha, p, q);
                    body->LastStepPose(lp, lq);
                    view.position = view.position + (p - lp);
                }
    } else {
        clear.sky = false;
        clear.color = {0.06f, 0.07f, 0.09f, 1.0f};
    }
    mStats.cameraPosition = view.position;
    d.BeginFrame(view, clear);

    if (cam && world) {
        m.corrections.clear();
        Engine *engine = Engine::Current();
        const GroundProbe *ground = engine ? engine->GetSystem<GroundProbe>() : nullptr;
        for (MeshRenderer *r : m.renderers.InOrder()) {
            if (!r->isActiveAndEnabled()) continue;
            MeshHandle single;
            std::span<const MeshHandle> handles;
            if (r->HasMeshMaker()) {
                handles = m.MadeMeshFor(d, *r, mStats.uploads);
            } else {
                if (r->DrawsLibraryMesh()) {
                    single = m.NamedMeshFor(d, r->mesh.path, mStats.uploads);
                } else {
                    const std::shared_ptr<const MeshData> &data = r->meshData();
                    if (!data || data->IsEmpty()) continue;
                    single = m.MeshFor(d, data, mStats.uploads);
                }
                if (!single.IsNull()) handles = {&single, 1};
            }
            if (handles.empty()) continue;
            Transform *t = r->transform();
            Mat4 world = t->localToWorldMatrix();
            Vec3 anchor = t->position();
            if (auto *body = r->gameObject()->GetComponentInParent<Rigidbody>(); body && body->isActiveAndEnabled() && body->bodyId()) {
                const Mat4 &c = *m.CorrectionFor(body, inAlpha);
                world = c * world;
                anchor = c.TransformPoint(anchor);
                ++mStats.interpolated;
            }
            const Material &material = m.MaterialFor(d, r->color, r->unlit);
            for (MeshHandle h : handles) d.Draw(h, material, world);
            ++mStats.renderers;
            if (r->castShadow && ground) {
                GroundHit hit;
                const float kReach = 12.0f;
                if (ground->FindGround(anchor + Vec3(0, 0.2f, 0), kReach, hit)) {
                    // Fades as the object rises, so a jump lifts away from its shadow.
                    const float fade = 1.0f - hit.distance / kReach;
                    d.DrawBlobShadow(hit.point + hit.normal * 0.02f, hit.normal, r->shadowRadius * (0.6f + 0.4f * fade),
                                     0.45f * fade * fade);
                    ++mStats.shadows;
                }
            }
        }
    }

    mPainter->BeginFrame();
    mStats.ui = UiRenderer::DrawCanvases(*mPainter);
    mStats.guiCommands = UiRenderer::DrawImmediate(*mPainter);
    DrawNotices(*mPainter);  // last: nothing a scene draws may hide what the player must read
    mPainter->Flush();
    mStats.uiVertices = uint32_t(d.Ui().Vertices().size());
    mStats.uiCommands = uint32_t(d.Ui().Commands().size());
    for (const UiDrawCommand &c : d.Ui().Commands()) mStats.uiClippedCommands += c.scissorEnabled ? 1u : 0u;
    d.EndFrame();

    // Meshes nobody drew for a while (a scene unloaded) give their GPU memory back.
    m.DropUnused(m.meshes, [&](const Impl::GpuMesh &g) { d.DestroyMesh(g.handle); });
    m.DropUnused(m.made, [&](const Impl::MadeMesh &g) {
        for (MeshHandle h : g.pieces) d.DestroyMesh(h);
    });
    m.DropUnused(m.named, [&](const Impl::NamedMesh &g) {
        if (!g.handle.IsNull()) d.DestroyMesh(g.handle);
    });
    mStats.cachedMeshes = uint32_t(m.meshes.size() + m.made.size() + m.named.size());
    // A colour animated every frame would otherwise leave one material per shade behind.
    m.DropUnused(m.materials, [](const Impl::CachedMaterial &) {});
    mStats.cachedMaterials = uint32_t(m.materials.size());

    if (!mScreenshotPath.empty()) {
        std::string err;
        mScreenshotOk = d.SaveScreenshot(mScreenshotPath, &err);
        if (mScreenshotOk)
            Log::Info("screenshot written to {}", mScreenshotPath);
        else
            Log::Error("screenshot {} not written: {}", mScreenshotPath, err);
        mScreenshotPath.clear();
    }
    mStats.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (present) present();
}

} // namespace eng
