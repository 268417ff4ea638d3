// Camera, MeshRenderer, Light and RenderSettings: the scene's side of drawing.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

namespace eng {

ENG_DEFINE_COMPONENT(Camera)
void Camera::Reflect(TypeBuilder<Camera> &t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("followTag", &Camera::followTag);
}

namespace {

// The enabled cameras, in the order they were enabled. Only the main thread enables and disables
// components, so only it touches the list (a camera destroyed elsewhere was never enabled). Never
// freed: a world torn down at exit may destroy its cameras after function statics are gone.
std::vector<Camera *> &EnabledCameras() {
    static auto *sCameras = new std::vector<Camera *>;
    return *sCameras;
}

void Unlist(Camera *inCamera) {
    auto &list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), inCamera), list.end());
}

} // namespace

Camera::~Camera() {
    if (mListed) Unlist(this);
}

void Camera::OnEnable() {
    if (!mListed) EnabledCameras().push_back(this);
    mListed = true;
}

void Camera::OnDisable() {
    if (mListed) Unlist(this);
    mListed = false;
}

Camera *Camera::main() {
    Camera *found = nullptr;
    int matches = 0;
    for (Camera *c : EnabledCameras()) {
        if (!c->isActiveAndEnabled() || !c->gameObject()->CompareTag("MainCamera")) continue;
        if (!found) found = c;
        ++matches;
    }
    if (matches <= 1) return found;
    // Two or more: the first in the world's order, as a walk of the objects finds it. Kept list, so
    // even this allocates nothing once it has grown.
    static std::vector<GameObject *> tagged;
    tagged.clear();
    World::Get().FindGameObjectsWithTag("MainCamera", tagged);
    for (GameObject *g : tagged)
        if (auto *c = g->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return found;
}

CameraView Camera::View() const {
    CameraView v;
    v.position = transform()->position();
    v.rotation = transform()->rotation();
    v.fieldOfView = fieldOfView;
    v.nearPlane = nearClipPlane;
    v.farPlane = farClipPlane;
    return v;
}

// Only the name is checked: the mesh is built when it is first drawn (meshData), so a run that never
// draws never builds it.
bool MeshRef::Resolve(std::string *outError) { return MeshLibrary::Check(path, outError); }

ENG_DEFINE_COMPONENT(MeshRenderer)
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer> &t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("castShadow", &MeshRenderer::castShadow)
        .Field("shadowRadius", &MeshRenderer::shadowRadius)
        .Field("unlit", &MeshRenderer::unlit);
}

void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> inMesh) {
    mData = std::move(inMesh);
    mMake = nullptr;
    mResolvedPath = mesh.path;
    mFromLibrary = false;
    ++mVersion;
}

void MeshRenderer::SetMeshMaker(std::function<MeshData()> inMake) {
    static uint64_t sMakers = 0;
    mData = nullptr;
    mMake = std::move(inMake);
    mMakerStamp = ++sMakers;
    mResolvedPath = mesh.path;
    mFromLibrary = false;
    ++mVersion;
}

const std::shared_ptr<const MeshData> &MeshRenderer::meshData() const {
    if (mMake && mResolvedPath == mesh.path) {
        // Moved out first: the maker runs once even if it asks for this mesh itself.
        auto make = std::move(mMake);
        mMake = nullptr;
        mData = std::make_shared<const MeshData>(make());
    }
    if (mResolvedPath != mesh.path) {
        mMake = nullptr;
        // The name changed (data, or code setting `mesh.path`): look it up again.
        mData = mesh.path.empty() ? nullptr : MeshLibrary::Get(mesh.path);
        mResolvedPath = mesh.path;
        mFromLibrary = true;
        const_cast<MeshRenderer *>(this)->mVersion++;
    }
    return mData;
}

// The renderer draws what is enabled: each drawable joins its lists while enabled, as bodies join the
// physics system's.
void MeshRenderer::OnEnable() {
    if (RenderSystem *r = RenderSystem::Current()) r->Add(this);
}
void MeshRenderer::OnDisable() {
    if (RenderSystem *r = RenderSystem::Current()) r->Remove(this);
}

ENG_DEFINE_COMPONENT(Light)
void Light::Reflect(TypeBuilder<Light> &t) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); }
void Light::OnEnable() {
    if (RenderSystem *r = RenderSystem::Current()) r->Add(this);
}
void Light::OnDisable() {
    if (RenderSystem *r = RenderSystem::Current()) r->Remove(this);
}

ENG_DEFINE_COMPONENT(RenderSettings)
void RenderSettings::Reflect(TypeBuilder<RenderSettings> &t) {
    t.Field("skyTop", &RenderSettings::skyTop)
        .Field("skyHorizon", &RenderSettings::skyHorizon)
        .Field("skyBottom", &RenderSettings::skyBottom)
        .Field("ambientSky", &RenderSettings::ambientSky)
        .Field("ambientGround", &RenderSettings::ambientGround)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("sunGlow", &RenderSettings::sunGlow);
}
void RenderSettings::OnEnable() {
    if (RenderSystem *r = RenderSystem::Current()) r->Add(this);
}
void RenderSettings::OnDisable() {
    if (RenderSystem *r = RenderSystem::Current()) r->Remove(this);
}

} // namespace eng
